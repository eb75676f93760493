// What belongs to the add-on file being loaded: its own resource module, opened when the file is
// loaded from the resource file beside it (RS/ResourceModule.hpp: "Ornavo_28_x64_int.so" ->
// "Ornavo_28_x64_int.rsrc") and closed when it is unloaded; and the palette, which the shut-down
// entry leaves alone but which cannot outlive the code it runs: it goes when the file is unloaded.
// The host finds the same module by the file's location (RSFindModuleOf) and answers it to
// HostGetOwnResModule. Compiled only into the add-on files; tests that link the add-on's code
// directly hand the host a module themselves.
#include "GS/DebugPrint.hpp"
#include "GS/ResModule.hpp"
#include "RS/ResourceModule.hpp"
#include "palette/OrnavoPalette.hpp"

namespace {

// An address inside this file's code module: the module handle the resource cache goes by.
const char gModuleAnchor = 0;

class LoadedLibrary {
public:
    LoadedLibrary() : module_(RSInitModuleImageCache(&gModuleAnchor))
    {
        if (module_ == InvalidResModule)
            DBPrintf("Ornavo: the add-on's resources could not be opened: %s\n", RSGetLastError().c_str());
    }
    ~LoadedLibrary()
    {
        // The palette's items and observers point into this file's code, which is about to go.
        DestroyOrnavoPalette();
        if (module_ != InvalidResModule)
            RSRemoveModuleImageCache(&gModuleAnchor);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

private:
    GSResModule module_;
};

const LoadedLibrary gLoadedLibrary;

}  // namespace
