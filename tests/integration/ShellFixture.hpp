// A host of this build's interface version set up as the add-on finds it when it is loaded: its
// table installed, its own file in a fresh temporary folder with a copy of the object library
// kavrin_Ornavo beside it, and the add-on's real resources as its own module. Shared by the tests
// of the object library, the texture folder and the menu commands.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"

namespace shelltest {

// A file or folder of the source tree, by its path relative to the tree's root.
inline std::filesystem::path SourcePath(const std::string& relative)
{
    // This header sits in tests/integration; the include path may hold ".." on the way here.
    return std::filesystem::path(__FILE__).lexically_normal().parent_path().parent_path().parent_path() / relative;
}

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
    }
    ~ShellFixture() override
    {
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void SetUp() override
    {
        static int serial = 0;
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("ornavo_shell_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy(SourcePath("Library/kavrin_Ornavo"), folder_ / "kavrin_Ornavo",
                              std::filesystem::copy_options::recursive);
        // The add-on file itself is never read: only its location counts.
        host_.GetLibraries().SetOwnLocation(Location(folder_ / "Ornavo_x64_int.so"));
        module_ = RSOpenResourceFile(Location(SourcePath("Resources/Ornavo.rsrc")));
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        host_.GetLibraries().SetOwnResModule(module_);
    }
    void TearDown() override { EXPECT_TRUE(host_.LeakReport().empty()) << host_.LeakReportText(); }

    static IO::Location Location(const std::filesystem::path& path) { return IO::Location(path.string()); }
    // A new empty folder inside the test's folder.
    IO::Location MakeFolder(const std::string& name) const
    {
        std::filesystem::create_directories(folder_ / name);
        return Location(folder_ / name);
    }
    IO::Location LibraryFolder() const { return Location(folder_ / "kavrin_Ornavo"); }
    IO::Location DefaultTextures() const { return Location(folder_ / "kavrin_Ornavo" / "textures"); }

    host::Host host_;
    std::filesystem::path folder_;
    GSResModule module_ = InvalidResModule;
};

}  // namespace shelltest
