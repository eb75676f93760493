// Where the library tests find their part and resource files (tests/host/data), and the unique ids
// of the parts there. Shared by the host's tests and the integration tests.
#pragma once

#include <string>

#include "IO/Location.hpp"

namespace testdata {

// A file or folder under tests/host/data, by its path relative to that folder.
inline IO::Location DataLocation(const std::string& relative)
{
    IO::Location here(__FILE__);
    here.DeleteLastLocalName();
    return IO::Location(here.ToUtf8() + "/data/" + relative);
}

// The folder of the wall and slab tile parts (the slab tile in its subfolder "slabs").
inline IO::Location LibraryFolder() { return DataLocation("library"); }
// The resource file of a test add-on that carries the library-global part.
inline IO::Location AddOnResources() { return DataLocation("addon/Addon.rsrc"); }

constexpr const char* WallTileId = "{6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31}-{00000000 0000-0000-0000-000000000000}";
constexpr const char* SlabTileId = "{A3D41C07-5B2E-4F69-8E10-2C7B9D3E4F52}-{00000000 0000-0000-0000-000000000000}";
constexpr const char* GlobalPartGuid = "{3C9E5A12-8D4F-4B7A-A1E6-0F2D7C8B9A63}";

}  // namespace testdata
