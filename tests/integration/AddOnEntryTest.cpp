// The add-on's entries against the simulated host, in process: what each registers, in which order
// (every call of the add-on recorded through a wrapped table), which result it answers, and that a
// failing registration is passed over except where it is the entry's answer. The add-on's own
// resource module is the shipped resource file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACAPI/AddOnEntryTable.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "GS/Guid.hpp"
#include "IO/Location.hpp"
#include "Ornavo/AddOnMain.hpp"
#include "Ornavo/HostOperations.hpp"
#include "Ornavo/MenuCommands.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "integration/RecordingTable.hpp"
#include "library/Libraries.hpp"
#include "operation/ElementEventHandler.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/OrnavoPalette.hpp"

namespace {

using ACAPI::HostOperation;
using Calls = std::vector<std::string>;

// Builds the path from this source file's own location: the file name is dropped, then two steps
// up from tests/integration lead to Resources. The source tree therefore has to be present when
// the tests run, at the path the compiler saw.
IO::Location ShippedResources()
{
    IO::Location here(__FILE__);
    here.DeleteLastLocalName();
    return IO::Location(here.ToUtf8() + "/../../Resources/Ornavo.rsrc");
}

// Tests compare this list as a whole with the recorded calls, so an extra, missing or swapped call
// fails them. HostCatchNewElements stands twice because the handler is installed for two element
// types, 1 and 72.
const Calls kInitializeCalls = {
    "HostKeepInMemory",        "HostInstallMenuHandler", "HostInstallElementObserver", "HostCatchProjectEvents",
    "HostCatchNewElements",    "HostCatchNewElements",   "HostCatchSelectionChange",   "HostRegisterPalette",
};

// A host whose table, wrapped for recording, the add-on has taken over through its load export.
class AddOnEntryTest : public ::testing::Test {
protected:
    // Prepares the host's side only: the resource module is opened and handed to the host as the
    // add-on's own, and the host's table is wrapped so that calls are recorded by name. The add-on
    // gets the wrapped table in SetUp, where a failure can still stop the test.
    AddOnEntryTest() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        module_ = RSOpenResourceFile(ShippedResources());
        host_.GetLibraries().SetOwnResModule(module_);
        table_ = recording::MakeRecordingTable<HostInterfaceVersion>(host_.FunctionTable());
    }
    // The body runs before the members are destroyed, so the add-on lets go of the function table
    // while table_ and host_ still exist. It also runs after a failed SetUp, hence the check
    // before the module is closed.
    ~AddOnEntryTest() override
    {
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
    }
    // These checks are here and not in the constructor because an ASSERT macro returns from its
    // function, which a constructor doesn't permit. When one fails here, gtest skips the test
    // body.
    void SetUp() override
    {
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        ASSERT_EQ(SetImportedFuncAddrs(table_.data()), NoError);
    }
    // Runs after each test body while the host is still alive, so a handle the add-on has not
    // given back fails the test that left it, also in tests that inject faults.
    void TearDown() override { EXPECT_TRUE(host_.LeakReport().empty()) << host_.LeakReportText(); }

    // For tests about what follows initialization: the calls it makes are wiped from the record,
    // so a later comparison sees only the calls of the step under test. The caller has to check
    // the result.
    GSErrCode Initialize()
    {
        const GSErrCode result = InitializeEntry(host_.Context(), nullptr);
        recording::Calls().clear();
        return result;
    }

    // Declared before table_, and so destroyed after it: the wrapped table forwards to this host's
    // functions.
    host::Host host_;
    GSResModule module_ = InvalidResModule;
    std::vector<ACAPI::HostEntry> table_;
};

TEST_F(AddOnEntryTest, DescribeNamesTheAddOnFromItsOwnResources)
{
    API_EnvironmentRecord environment{};
    EXPECT_EQ(DescribeEntry(&environment), API_AddOnReady);
    EXPECT_EQ(environment.addOnName.ToUtf8(), "Ornavo");
    EXPECT_EQ(environment.addOnDescription.ToUtf8(), "KavrinOrnavo");
    // Exactly one call: both texts come out of a single lookup of the own resource module.
    EXPECT_EQ(recording::Calls(), Calls{"HostGetOwnResModule"});
}

TEST_F(AddOnEntryTest, DescribeWithoutResourcesLeavesTheTextsEmptyAndIsReady)
{
    // Only the host's notion of the own module changes; module_ stays open and is still closed by
    // the destructor.
    host_.GetLibraries().SetOwnResModule(InvalidResModule);
    API_EnvironmentRecord environment{};
    // The old value makes the check on the name meaningful: it can be empty afterwards only if the
    // entry overwrote it.
    environment.addOnName = "stale";
    EXPECT_EQ(DescribeEntry(&environment), API_AddOnReady);
    EXPECT_TRUE(environment.addOnName.IsEmpty());
    EXPECT_TRUE(environment.addOnDescription.IsEmpty());
}

TEST_F(AddOnEntryTest, RegisterMenusRegistersBothMenusThenTheEmbeddedLibrary)
{
    EXPECT_EQ(RegisterMenusEntry(nullptr), NoError);
    EXPECT_EQ(recording::Calls(), (Calls{"HostRegisterMenu", "HostRegisterMenu", "HostRegisterEmbeddedLibrary"}));
    const auto& menus = host_.GetShell().Menus();
    // Stops here if a menu is missing, since the lines below index both entries. Their order is
    // the order of registration.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].menuResId, 32700);
    EXPECT_EQ(menus[0].promptResId, 0);
    EXPECT_EQ(menus[0].position, UInt32{API_MenuInAddOns});
    EXPECT_EQ(menus[1].menuResId, 32710);
    EXPECT_EQ(menus[1].promptResId, 32710);
    EXPECT_EQ(menus[1].position, UInt32{API_MenuInPalettes});
}

// Only the embedded library's registration decides the entry's answer.
TEST_F(AddOnEntryTest, RegisterMenusAnswersTheEmbeddedLibrarysResult)
{
    struct Case {
        const char* name;
        HostOperation failing;
        GSErrCode code;
        GSErrCode expected;
    };
    // Two different codes for the library show that its result is handed on unchanged, not turned
    // into one fixed error.
    const std::vector<Case> cases = {
        {"menus refused", HostOperation::HostRegisterMenu, APIERR_REFERENCEEXIST, NoError},
        {"library refused", HostOperation::HostRegisterEmbeddedLibrary, APIERR_BADNAME, APIERR_BADNAME},
        {"library not supported", HostOperation::HostRegisterEmbeddedLibrary, APIERR_NOTSUPPORTED,
         APIERR_NOTSUPPORTED},
    };
    // With an empty table the loop would pass without having checked anything.
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one host, so the menus and fault rules of the previous round are removed
        // first. FailFrom with 1 refuses every call of the operation, so in the first case both
        // menus fail.
        host_.GetShell().Clear();
        host_.GetFaults().ClearRules();
        host_.GetFaults().FailFrom(c.failing, 1, c.code);
        EXPECT_EQ(RegisterMenusEntry(nullptr), c.expected);
    }
}

TEST_F(AddOnEntryTest, RegisterMenusWithoutOwnResourcesAnswersTheHostsRefusal)
{
    // With neither a module nor a location the host has nothing to register the library from. The
    // two menus are still registered, so the refusal is the library's alone.
    host_.GetLibraries().SetOwnResModule(InvalidResModule);
    host_.GetLibraries().SetOwnLocation(IO::Location());
    EXPECT_EQ(RegisterMenusEntry(nullptr), APIERR_NOTINIT);
    EXPECT_EQ(host_.GetShell().Menus().size(), 2u);
}

TEST_F(AddOnEntryTest, InitializeInstallsEverythingInOrderAndRegistersThePalette)
{
    // Starts from the opposite value, so the later check can hold only if the entry itself resets
    // the flag.
    SetTextureFolderChosen(true);
    EXPECT_EQ(InitializeEntry(host_.Context(), nullptr), NoError);
    EXPECT_EQ(recording::Calls(), kInitializeCalls);
    EXPECT_EQ(GetHostContext(), host_.Context());
    EXPECT_FALSE(IsTextureFolderChosen());

    const host::Shell& shell = host_.GetShell();
    EXPECT_TRUE(shell.keepInMemory);
    const host::Events& events = host_.GetEvents();
    EXPECT_EQ(events.Observer(), &ElementEventHandler);
    // Types 1 and 72 account for the two HostCatchNewElements calls; type 8 below stands for those
    // that must stay without a handler.
    EXPECT_EQ(events.NewElementHandler(1, 0), &ElementEventHandler);
    EXPECT_EQ(events.NewElementHandler(72, 0), &ElementEventHandler);
    EXPECT_EQ(events.NewElementHandler(8, 0), nullptr);
    EXPECT_EQ(events.ProjectEventMask(), API_AllProjectEvents);
    EXPECT_EQ(events.ProjectEventHandler(), &ProjectEventHandler);
    EXPECT_EQ(events.SelectionChangeHandler(), &SelectionChangeHandler);

    const API_PaletteRegistration* palette = shell.Palette(PaletteReferenceId);
    // The lines below dereference the registration, so the test ends here if the host doesn't know
    // the palette.
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->callback, &PaletteControlCallback);
    EXPECT_EQ(palette->flags, 0x97u);
    EXPECT_EQ(palette->guid, GSGuid2APIGuid(PaletteGuid));
    // The palette object is made on first use, not here.
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
}

// A failed registration before the palette's is passed over: the rest is still registered and the
// entry answers the palette's result, which alone decides it.
TEST_F(AddOnEntryTest, InitializeAnswersOnlyThePalettesRegistration)
{
    struct Case {
        const char* name;
        HostOperation failing;
        GSErrCode expected;
    };
    // Every row injects the same error code. The first six expect it to be dropped, and only the
    // palette's row expects it back as the entry's answer.
    const std::vector<Case> cases = {
        {"keep in memory", HostOperation::HostKeepInMemory, NoError},
        {"menu handler", HostOperation::HostInstallMenuHandler, NoError},
        {"element observer", HostOperation::HostInstallElementObserver, NoError},
        {"project events", HostOperation::HostCatchProjectEvents, NoError},
        {"new elements", HostOperation::HostCatchNewElements, NoError},
        {"selection change", HostOperation::HostCatchSelectionChange, NoError},
        {"palette", HostOperation::HostRegisterPalette, APIERR_REFERENCEEXIST},
    };
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.GetShell().Clear();
        host_.GetEvents().Clear();
        host_.GetFaults().ClearRules();
        host_.GetFaults().FailFrom(c.failing, 1, APIERR_REFERENCEEXIST);
        recording::Calls().clear();
        EXPECT_EQ(InitializeEntry(host_.Context(), nullptr), c.expected);
        // The full list is expected in every row, including the one whose operation fails, so a
        // refusal must not end the sequence early.
        EXPECT_EQ(recording::Calls(), kInitializeCalls);
        EXPECT_EQ(host_.GetShell().Palette(PaletteReferenceId) != nullptr, c.expected == NoError);
        // The selection handler is the last registration before the palette's. It must be missing
        // only in its own row, so earlier failures don't hinder it and a failing palette doesn't
        // take it back.
        EXPECT_EQ(host_.GetEvents().SelectionChangeHandler() != nullptr,
                  c.failing != HostOperation::HostCatchSelectionChange);
    }
}

TEST_F(AddOnEntryTest, ShutdownUnregistersThePaletteAndClearsTheContext)
{
    ASSERT_EQ(Initialize(), NoError);
    EXPECT_EQ(ShutdownEntry(nullptr), NoError);
    // The palette is the only thing shutdown takes back through the host; another unregistering
    // call would fail this comparison.
    EXPECT_EQ(recording::Calls(), Calls{"HostUnregisterPalette"});
    EXPECT_EQ(host_.GetShell().Palette(PaletteReferenceId), nullptr);
    EXPECT_EQ(GetHostContext(), nullptr);
}

TEST_F(AddOnEntryTest, ShutdownAnswersZeroWhenThePaletteCannotBeUnregistered)
{
    ASSERT_EQ(Initialize(), NoError);
    // Set after initialization, so the fault meets only the call made by the shutdown.
    host_.GetFaults().FailAt(HostOperation::HostUnregisterPalette, 1, APIERR_BADID);
    EXPECT_EQ(ShutdownEntry(nullptr), NoError);
    // Proves that the fault was really hit. Without this check the zero answer could also come
    // from a shutdown that never tried to unregister.
    EXPECT_EQ(host_.GetFaults().InjectedCount(), 1u);
    // The refused palette stays known to the host, yet the context is cleared all the same.
    EXPECT_NE(host_.GetShell().Palette(PaletteReferenceId), nullptr);
    EXPECT_EQ(GetHostContext(), nullptr);
}

TEST_F(AddOnEntryTest, ASelectionChangeWithoutAPaletteDoesNothing)
{
    ASSERT_EQ(Initialize(), NoError);
    // The palette object is reached through a global function, so this confirms that no earlier
    // test has left one behind.
    ASSERT_EQ(GetOrnavoPalette(), nullptr);
    // The handler is called directly first, then through the host with an empty selection and
    // finally with a real element.
    EXPECT_EQ(SelectionChangeHandler(nullptr), NoError);
    host_.UserSelect({});
    host::Wall wall;
    wall.begin = {0, 0};
    wall.end = {4, 0};
    const host::EditResult added = host_.UserAdd(wall);
    ASSERT_TRUE(added.Ok()) << added.message;
    // Adding the wall makes the add-on's new-element handler call the host, so the record is
    // emptied to leave only the selection's effect.
    recording::Calls().clear();
    host_.UserSelect({added.guid});
    EXPECT_TRUE(recording::Calls().empty());
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
}

// The project information the host makes for the handler is released (the sanitizer build's leak
// check sees every object), whether or not the request succeeds.
TEST_F(AddOnEntryTest, AProjectEventReadsTheProjectInformationAndReleasesIt)
{
    ASSERT_EQ(Initialize(), NoError);
    // A saved project with a path gives the information record some content to be released.
    host_.GetShell().untitled = false;
    host_.GetShell().projectPath = "/projects/house.pln";
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing request" : "plain request");
        host_.GetFaults().ClearRules();
        if (failing)
            host_.GetFaults().FailAt(HostOperation::HostGetProjectInfo, 1, APIERR_GENERAL);
        // The counts start again for each round, so that the single expected call is this round's
        // and not a sum over both.
        host_.GetFaults().ResetCounts();
        recording::Calls().clear();
        EXPECT_EQ(host_.SendProjectEvent(API_ProjectOpened), NoError);
        EXPECT_EQ(host_.GetFaults().CallCount(HostOperation::HostGetProjectInfo), 1u);
        // The recording table sees the entry that was called, while the fault counter sees the
        // operation behind it: the project information is requested through
        // HostEnvironmentDispatch.
        EXPECT_EQ(recording::Calls(), Calls{"HostEnvironmentDispatch"});
    }
}

}  // namespace
