// The built add-on files as the host meets them: exactly the two entry symbols exported; loaded and
// started through the host's loader with their resources beside them; and after unloading, nothing
// of theirs left in the process: no block of their allocation, no host handle, no resource module.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "ACAPI/AddOnEntryTable.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "GS/Handle.hpp"
#include "GS/Memory.hpp"
#include "IO/Location.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "endtoend/EndToEnd.hpp"
#include "loader/AddOnLoader.hpp"
#include "loader/HostLoading.hpp"

namespace {

using endtoend::AddOnFile;
using endtoend::AddOnName;

class AddOnFileTest : public ::testing::TestWithParam<int> {};

std::string VersionName(const ::testing::TestParamInfo<int>& info) { return "Interface" + std::to_string(info.param); }

TEST_P(AddOnFileTest, ExportsExactlyTheTwoEntrySymbols)
{
    const endtoend::CommandResult nm =
        endtoend::RunCommand("nm -D --defined-only " + endtoend::Quoted(AddOnFile(GetParam())));
    ASSERT_EQ(nm.status, 0) << nm.output;
    std::set<std::string> exported;
    std::istringstream lines(nm.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            exported.insert(name);
    }
    EXPECT_EQ(exported, (std::set<std::string>{"GetExportedFuncAddrs", "SetImportedFuncAddrs"})) << nm.output;
}

TEST_P(AddOnFileTest, ItsResourcesAndObjectLibraryLieBesideIt)
{
    const IO::Location file(AddOnFile(GetParam()));
    const GSResModule module = RSOpenResourceFile(RSResourceFileOf(file));
    ASSERT_NE(module, InvalidResModule) << RSGetLastError();
    GS::UniString name;
    EXPECT_TRUE(RSGetIndString_ParamAdapter(&name, 32000, 1, module));
    EXPECT_EQ(name.ToUtf8(), "Ornavo");
    GS::Array<GS::UniString> carried;
    EXPECT_TRUE(RSGetFolderResource(128, module, &carried));
    EXPECT_FALSE(carried.IsEmpty());
    RSCloseResourceModule(module);
    const endtoend::CommandResult parts = endtoend::RunCommand(
        "ls " + endtoend::Quoted(std::string(ORNAVO_ADDON_DIR) + "/kavrin_Ornavo") + " | grep -c '\\.part$'");
    EXPECT_EQ(parts.output, "2\n");
}

// Load, start, use, unload: the entry table as the loader read it, the add-on's name from its
// resources, its registrations, its allocations routed to the platform under its own name, and
// nothing left once it is gone.
TEST_P(AddOnFileTest, LoadsStartsAndLeavesNothingBehindWhenUnloaded)
{
    const int version = GetParam();
    const std::string file = AddOnFile(version);
    const UInt32 handlesBefore = GS::GetLiveHandleCount();
    {
        host::Host session(version);
        host::CurrentHostScope current(session);
        std::string error;
        std::unique_ptr<host::LoadedAddOn> addOn = host::LoadAddOnInto(session, file, &error);
        ASSERT_NE(addOn, nullptr) << error;

        unsigned char bytes[sizeof(AddOnEntryTable)];
        std::memcpy(bytes, &addOn->EntryTable(), sizeof bytes);
        EXPECT_EQ(addOn->EntryTable().versionWord, ACAPI::EntryTableVersionWord(version));
        EXPECT_EQ(addOn->Release(), ACAPI::EntryTableRelease(version));
        for (std::size_t i = 4; i < 8; ++i)
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        for (std::size_t i = 44; i < sizeof bytes; ++i)
            EXPECT_EQ(bytes[i], 0) << "byte " << i;

        EXPECT_EQ(addOn->Name().ToUtf8(), "Ornavo");
        EXPECT_EQ(addOn->Description().ToUtf8(), "KavrinOrnavo");
        EXPECT_TRUE(session.GetShell().keepInMemory);
        EXPECT_EQ(session.GetShell().Menus().size(), 2u);
        EXPECT_EQ(session.GetShell().Palettes().size(), 1u);
        EXPECT_NE(session.GetEvents().SelectionChangeHandler(), nullptr);
        EXPECT_NE(RSFindModuleOf(IO::Location(file)), InvalidResModule);

        // The add-on's handlers at work: a project event, new walls of an L corner, a selection
        // change without a palette.
        EXPECT_EQ(session.SendProjectEvent(API_ProjectOpened), NoError);
        for (const auto& [begin, end] : {std::pair<host::Vec2, host::Vec2>{{0, 0}, {5, 0}}, {{5, 0}, {5, 4}}}) {
            host::Wall wall;
            wall.begin = begin;
            wall.end = end;
            const host::EditResult added = session.UserAdd(wall);
            ASSERT_TRUE(added.Ok()) << added.message;
            EXPECT_TRUE(session.GetEvents().IsObserved(added.guid));
        }
        session.UserSelect({});
        // The palette made on the host's request, and left to the unload to go.
        ASSERT_EQ(session.GetShell().Palettes().size(), 1u);
        EXPECT_EQ(session.SendPaletteMessage(session.GetShell().Palettes().begin()->first, API_PaletteOpen, nullptr),
                  NoError);
        EXPECT_GT(BMGetAllocatedBlockCount(BMRegisterOwner(AddOnName(version).c_str())), 0u)
            << "the add-on's allocations do not reach the platform's allocator";

        EXPECT_EQ(addOn->Unload(), NoError);
        EXPECT_TRUE(session.GetShell().Palettes().empty());
        EXPECT_TRUE(session.LeakReport().empty()) << session.LeakReportText();
    }
    EXPECT_EQ(BMGetLiveBlockCount(AddOnName(version).c_str()), 0u);
    EXPECT_EQ(RSFindModuleOf(IO::Location(file)), InvalidResModule);
    EXPECT_EQ(GS::GetLiveHandleCount(), handlesBefore);
}

TEST_P(AddOnFileTest, ShutdownAnswersZeroWhenThePaletteCannotBeUnregistered)
{
    const int version = GetParam();
    host::Host session(version);
    host::CurrentHostScope current(session);
    std::string error;
    std::unique_ptr<host::LoadedAddOn> addOn = host::LoadAddOnInto(session, AddOnFile(version), &error);
    ASSERT_NE(addOn, nullptr) << error;
    session.GetFaults().FailFrom(ACAPI::HostOperation::HostUnregisterPalette, 1, APIERR_BADID);
    EXPECT_EQ(addOn->Unload(), NoError);
    EXPECT_EQ(session.GetFaults().InjectedCount(), 1u);
    EXPECT_EQ(BMGetLiveBlockCount(AddOnName(version).c_str()), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothInterfaces, AddOnFileTest, ::testing::ValuesIn(endtoend::HostInterfaces()),
                         VersionName);

}  // namespace
