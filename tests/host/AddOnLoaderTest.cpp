// The add-on loader against fixture add-on files: the host's order of calls, the table handed over
// for each interface version, and refusals that name the file and the value, with the library closed
// on every failure path.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"
#include "loader/AddOnLoader.hpp"
#include "loader/HostLoading.hpp"

namespace host::test {
namespace {

using ACAPI::HostOperation;

// What the fixture did through the table it was given.
struct Record {
    std::vector<std::string> calls;
    std::vector<API_HostContext> contexts;  // of the context-taking calls, in order
    // Results that the matching host entries will answer. A test sets them before Start to make
    // one step of the add-on fail.
    GSErrCode embeddedLibraryResult = NoError;
    GSErrCode paletteResult = NoError;
};
// Global because the table entries are plain function pointers and carry no state of their own.
// Each test must begin with a fresh one, or it would see the calls of the test before.
Record gRecord;

void Note(const char* call, API_HostContext context = nullptr)
{
    gRecord.calls.push_back(call);
    // A null context is not recorded. An add-on that passes null to a call that needs a context
    // therefore leaves the list too short, and comparing it with the expected contexts fails.
    if (context != nullptr)
        gRecord.contexts.push_back(context);
}

GSErrCode OwnResModule(GSResModule* module)
{
    Note("HostGetOwnResModule");
    *module = 1;
    return NoError;
}
GSErrCode RegisterMenu(Int32 menu, Int32, UInt32, Int32)
{
    // Any other menu id is noted under a different name, so a wrong argument shows up as a
    // mismatch in the list of calls. KeepInMemory treats its flag the same way.
    Note(menu == 32700 ? "HostRegisterMenu" : "HostRegisterMenu(other)");
    return NoError;
}
GSErrCode RegisterEmbeddedLibrary()
{
    Note("HostRegisterEmbeddedLibrary");
    return gRecord.embeddedLibraryResult;
}
GSErrCode KeepInMemory(API_HostContext context, bool keep)
{
    Note(keep ? "HostKeepInMemory" : "HostKeepInMemory(false)", context);
    return NoError;
}
GSErrCode LastEntry(API_HostContext context)
{
    Note("last entry", context);
    return NoError;
}
GSErrCode RegisterPalette(API_HostContext context, const API_PaletteRegistration*)
{
    Note("HostRegisterPalette", context);
    return gRecord.paletteResult;
}
GSErrCode UnregisterPalette(API_HostContext context, UInt32)
{
    Note("HostUnregisterPalette", context);
    return NoError;
}

// A function table for one interface version with the entries the fixtures call, and a sentinel in
// the table's last slot, which a fixture reaches only when it copied the whole table.
template <int V>
std::vector<ACAPI::HostEntry> MakeTable()
{
    // Sized for exactly this version, because the loader compares the size in bytes. Slots without
    // an entry stay null, so a fixture that calls something unexpected crashes instead of passing
    // quietly.
    std::vector<ACAPI::HostEntry> table(ACAPI::GetHostEntryCount(V), nullptr);
    const auto put = [&table](HostOperation op, ACAPI::HostEntry entry) {
        // The slot of an operation is looked up for version V and not assumed to be the same in
        // both versions.
        table[static_cast<std::size_t>(ACAPI::GetEntrySlot(op, V))] = entry;
    };
    put(HostOperation::HostGetOwnResModule, ACAPI::ToHostEntry<HostOperation::HostGetOwnResModule, V>(&OwnResModule));
    put(HostOperation::HostRegisterMenu, ACAPI::ToHostEntry<HostOperation::HostRegisterMenu, V>(&RegisterMenu));
    put(HostOperation::HostRegisterEmbeddedLibrary,
        ACAPI::ToHostEntry<HostOperation::HostRegisterEmbeddedLibrary, V>(&RegisterEmbeddedLibrary));
    put(HostOperation::HostKeepInMemory, ACAPI::ToHostEntry<HostOperation::HostKeepInMemory, V>(&KeepInMemory));
    put(HostOperation::HostRegisterPalette,
        ACAPI::ToHostEntry<HostOperation::HostRegisterPalette, V>(&RegisterPalette));
    put(HostOperation::HostUnregisterPalette,
        ACAPI::ToHostEntry<HostOperation::HostUnregisterPalette, V>(&UnregisterPalette));
    // Stored after the other entries, so nothing above can replace the sentinel. The cast is
    // needed because LastEntry belongs to no host operation and cannot go through ToHostEntry.
    table.back() = reinterpret_cast<ACAPI::HostEntry>(&LastEntry);
    return table;
}

// Any version other than 26 gets the table for 28, so a further fixture version needs its own
// branch here.
std::vector<ACAPI::HostEntry> MakeTable(int version) { return version == 26 ? MakeTable<26>() : MakeTable<28>(); }

// Whether the file is mapped in the process now (without loading it).
bool IsLoaded(const std::string& file)
{
    // RTLD_NOLOAD returns a handle only for a library that is already mapped, but that handle adds
    // a reference. Without the dlclose below, the check itself would keep the library loaded and
    // later calls would go on reporting it.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// Only its address matters: it gives the tests a context that is not null and can be recognised
// when the add-on hands it back.
char gContextTarget;
API_HostContext TestContext() { return reinterpret_cast<API_HostContext>(&gContextTarget); }

class AddOnLoaderTest : public ::testing::Test {
protected:
    // Clears what the previous test recorded, including the failures it asked for.
    void SetUp() override { gRecord = Record{}; }

    // The host side for a table, with a forget callback that notes when it runs.
    AddOnHostSide HostSide(const std::vector<ACAPI::HostEntry>& table)
    {
        AddOnHostSide side;
        // Points into the caller's vector without copying it, so the vector must outlive the
        // returned value and its use. The tests keep the table in a local variable instead of
        // passing a temporary.
        side.functionTable = table.data();
        // In bytes, not entries: this is the figure that the loader names when it refuses a table.
        side.functionTableBytes = table.size() * sizeof(ACAPI::HostEntry);
        side.context = TestContext();
        side.forgetAddOn = [] { Note("forget"); };
        return side;
    }
};

// The sequence of a complete start. The sentinel comes between keeping the add-on in memory and
// registering the palette, so it also proves that the whole table had been copied by then.
const std::vector<std::string> kStartCalls = {"HostGetOwnResModule", "HostRegisterMenu", "HostRegisterEmbeddedLibrary",
                                              "HostKeepInMemory",    "last entry",       "HostRegisterPalette"};

struct GoodCase {
    const char* name;
    const char* file;
    int version;
    // The upper 16 bits equal the interface version: 0x001A is 26 and 0x001C is 28.
    UInt32 versionWord;
    UInt32 release;
    // With 8-byte pointers, 5000 bytes are 625 entries and 5144 are 643.
    std::size_t tableBytes;
};

// Adds the parameter to the existing fixture instead of using TestWithParam, which keeps its SetUp
// and HostSide available.
class GoodAddOnTest : public AddOnLoaderTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodAddOnTest, IsStartedInTheHostsOrderAndUnloadedCleanly)
{
    const GoodCase& c = GetParam();
    // If the library were already mapped, the checks after unloading could not tell whether this
    // add-on had released it.
    ASSERT_FALSE(IsLoaded(c.file));
    std::string error;
    std::unique_ptr<LoadedAddOn> addOn = LoadedAddOn::Open(c.file, &error);
    ASSERT_NE(addOn, nullptr) << error;
    EXPECT_EQ(addOn->HostInterface(), c.version);
    EXPECT_EQ(addOn->EntryTable().versionWord, c.versionWord);
    EXPECT_EQ(addOn->Release(), c.release);
    EXPECT_TRUE(gRecord.calls.empty()) << "opening calls no entry";

    const std::vector<ACAPI::HostEntry> table = MakeTable(c.version);
    ASSERT_EQ(table.size() * sizeof(ACAPI::HostEntry), c.tableBytes);
    ASSERT_TRUE(addOn->Start(HostSide(table), &error)) << error;
    EXPECT_TRUE(addOn->IsStarted());
    EXPECT_EQ(gRecord.calls, kStartCalls);
    // Three of the start calls pass a context: keeping in memory, the sentinel and registering the
    // palette. Each must carry the one given in the host side.
    EXPECT_EQ(gRecord.contexts, std::vector<API_HostContext>(3, TestContext()));
    EXPECT_EQ(addOn->Name().ToUtf8(), "Fixture " + std::to_string(c.version));
    EXPECT_EQ(addOn->Description().ToUtf8(), "Loader test add-on");
    EXPECT_TRUE(IsLoaded(c.file));

    // Drops the start calls, so the comparison below covers unloading alone.
    gRecord.calls.clear();
    EXPECT_EQ(addOn->Unload(), NoError);
    // Shut down first, then the host forgets the add-on's pointers, then its code goes.
    EXPECT_EQ(gRecord.calls, (std::vector<std::string>{"HostUnregisterPalette", "forget"}));
    EXPECT_FALSE(addOn->IsOpen());
    EXPECT_FALSE(IsLoaded(c.file));
    // Unloading again must succeed without running the shut-down entry or the forget callback a
    // second time, since the add-on's code is gone by now.
    EXPECT_EQ(addOn->Unload(), NoError);
    EXPECT_EQ(gRecord.calls.size(), 2u) << "a second unload calls nothing";
}

TEST_P(GoodAddOnTest, LoadAddOnAsksForTheTableOfTheAddOnsVersionAndTheDestructorUnloads)
{
    const GoodCase& c = GetParam();
    const std::vector<ACAPI::HostEntry> table = MakeTable(c.version);
    // Zero is no fixture's version, so the check below also fails if the callback was never asked.
    int asked = 0;
    std::string error;
    {
        // The inner scope ends the add-on's life before the last two checks, with no call to
        // Unload, so they observe what the destructor does.
        std::unique_ptr<LoadedAddOn> addOn = LoadAddOn(
            c.file,
            [&](int version, AddOnHostSide* side, std::string*) {
                // The version is read from the opened file and reaches the callback before any
                // table exists, which is how a host can choose the table that fits.
                asked = version;
                *side = HostSide(table);
                return true;
            },
            &error);
        ASSERT_NE(addOn, nullptr) << error;
        EXPECT_EQ(asked, c.version);
        EXPECT_EQ(gRecord.calls, kStartCalls);
    }
    EXPECT_EQ(gRecord.calls.back(), "forget");
    EXPECT_FALSE(IsLoaded(c.file));
}

const GoodCase kGoodCases[] = {
    {"Interface26", ORNAVO_FIXTURE_GOOD26, 26, 0x001A0001u, 26000, 5000},
    {"Interface28", ORNAVO_FIXTURE_GOOD28, 28, 0x001C0001u, 28000, 5144},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, GoodAddOnTest, ::testing::ValuesIn(kGoodCases),
                         [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

TEST_F(AddOnLoaderTest, FilesThatCannotBeOpenedAreRefusedNamingFileAndValue)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> named;  // what the message must name besides the file
    };
    // The last two rows fail in the system loader itself: a path that does not exist, and this
    // source file, which exists but is no library. The others can be mapped and are refused for
    // what they contain, so they also show that the library is closed again. The message must
    // carry the offending values, such as both release numbers, 28000 and 26000.
    const std::vector<Case> cases = {
        {"unknown version word", ORNAVO_FIXTURE_UNKNOWN_VERSION, {"version word", "0x00190001"}},
        {"release of another interface", ORNAVO_FIXTURE_WRONG_RELEASE, {"release number", "28000", "26000"}},
        {"missing export", ORNAVO_FIXTURE_MISSING_EXPORT, {"missing export", "SetImportedFuncAddrs"}},
        {"no shut-down entry", ORNAVO_FIXTURE_NO_SHUTDOWN, {"shut-down entry"}},
        {"no such file", std::string(ORNAVO_FIXTURE_GOOD26) + ".absent", {"cannot be loaded"}},
        {"not a shared library", __FILE__, {"cannot be loaded"}},
    };
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(LoadedAddOn::Open(c.file, &error), nullptr);
        // rfind with start position 0 can match only at the beginning, so this tests that the
        // message starts with the file name.
        EXPECT_EQ(error.rfind(c.file + ": ", 0), 0u) << error;
        for (const std::string& part : c.named)
            EXPECT_NE(error.find(part), std::string::npos) << error << "\nshould name: " << part;
        EXPECT_FALSE(IsLoaded(c.file));
        EXPECT_TRUE(gRecord.calls.empty()) << "no entry of a refused file runs";
    }
}

TEST_F(AddOnLoaderTest, FailuresWhileStartingCloseTheLibraryAndShutDownOnlyAfterInitialise)
{
    struct Case {
        const char* name;
        GSErrCode embeddedLibraryResult;
        GSErrCode paletteResult;
        std::vector<std::string> named;
        // The complete list, not just the calls after the failure. It must match exactly, so an
        // entry that runs after the failing one breaks the test.
        std::vector<std::string> calls;  // after the start calls up to the failure
    };
    // The two failures differ in whether the shut-down entry runs. Failing to register menus stops
    // before initialise, so only the forget callback follows. A refused palette fails initialise
    // after it has begun, so the shut-down entry runs first, seen as HostUnregisterPalette, and
    // then forget. Forget runs in both cases, because the add-on had already given the host
    // pointers that die with its library.
    const std::vector<Case> cases = {
        {"register menus fails",
         APIERR_GENERAL,
         NoError,
         {"register-menus entry", "0x81060001"},
         {"HostGetOwnResModule", "HostRegisterMenu", "HostRegisterEmbeddedLibrary", "forget"}},
        {"initialise fails",
         NoError,
         APIERR_NOTSUPPORTED,
         {"initialise entry", "0x81060387"},
         {"HostGetOwnResModule", "HostRegisterMenu", "HostRegisterEmbeddedLibrary", "HostKeepInMemory", "last entry",
          "HostRegisterPalette", "HostUnregisterPalette", "forget"}},
    };
    ASSERT_FALSE(cases.empty());
    const std::string file = ORNAVO_FIXTURE_GOOD28;
    const std::vector<ACAPI::HostEntry> table = MakeTable(28);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test and not once per row, so the record is cleared here, before
        // this row's results are set.
        gRecord = Record{};
        gRecord.embeddedLibraryResult = c.embeddedLibraryResult;
        gRecord.paletteResult = c.paletteResult;
        std::string error;
        std::unique_ptr<LoadedAddOn> addOn = LoadedAddOn::Open(file, &error);
        // Opening has to succeed for each row; the failures are meant to come from Start, which is
        // what the row describes.
        ASSERT_NE(addOn, nullptr) << error;
        EXPECT_FALSE(addOn->Start(HostSide(table), &error));
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        for (const std::string& part : c.named)
            EXPECT_NE(error.find(part), std::string::npos) << error << "\nshould name: " << part;
        EXPECT_EQ(gRecord.calls, c.calls);
        // The object outlives its library: after a failed Start it still exists but is closed,
        // without a call to Unload.
        EXPECT_FALSE(addOn->IsOpen());
        EXPECT_FALSE(IsLoaded(file));
    }
}

TEST_F(AddOnLoaderTest, ATableOfTheWrongSizeIsNotHandedOver)
{
    const std::string file = ORNAVO_FIXTURE_GOOD26;
    // A table for 28 offered to an add-on for 26. It is larger than needed, which shows that the
    // sizes must be equal and that having enough entries is not sufficient.
    const std::vector<ACAPI::HostEntry> table28 = MakeTable(28);
    std::string error;
    std::unique_ptr<LoadedAddOn> addOn = LoadedAddOn::Open(file, &error);
    ASSERT_NE(addOn, nullptr) << error;
    EXPECT_FALSE(addOn->Start(HostSide(table28), &error));
    // Both sizes have to be named, the 5144 bytes offered and the 5000 required.
    EXPECT_NE(error.find("5144"), std::string::npos) << error;
    EXPECT_NE(error.find("5000"), std::string::npos) << error;
    EXPECT_TRUE(gRecord.calls.empty()) << "nothing of the add-on ran, so there is nothing to forget";
    EXPECT_FALSE(IsLoaded(file));
}

TEST_F(AddOnLoaderTest, AHostThatDoesNotServeTheVersionRefusesIt)
{
    const std::string file = ORNAVO_FIXTURE_GOOD28;
    std::string error;
    // The callback declines without writing a message, so the text checked below has to come from
    // the loader. It is compared in full, including the file name in front.
    EXPECT_EQ(LoadAddOn(file, [](int, AddOnHostSide*, std::string*) { return false; }, &error), nullptr);
    EXPECT_EQ(error, file + ": this host does not serve interface version 28");
    EXPECT_TRUE(gRecord.calls.empty());
    EXPECT_FALSE(IsLoaded(file));
}

TEST_F(AddOnLoaderTest, AHostSessionServesOnlyAddOnsOfItsOwnVersion)
{
    // A real host session in place of the hand-made table, so the checks below read the host's own
    // state and not gRecord.
    Host host(26);
    const std::string file = ORNAVO_FIXTURE_GOOD28;
    std::string error;
    EXPECT_EQ(LoadAddOnInto(host, file, &error), nullptr);
    EXPECT_NE(error.find("fixture_addon_good28"), std::string::npos) << error;
    EXPECT_NE(error.find("interface version 28; this host serves 26"), std::string::npos) << error;
    // The session counts the calls made into it; none may arrive from an add-on that was refused
    // for its version.
    EXPECT_EQ(host.GetFaults().TotalCallCount(), 0u);
    EXPECT_FALSE(IsLoaded(file));
    EXPECT_TRUE(host.GetLibraries().OwnLocation().IsEmpty()) << "a refused add-on leaves no location behind";
}

TEST_F(AddOnLoaderTest, AnAddOnRefusedWhileStartingLeavesNoRegistrationInTheHost)
{
    // The fixture carries no resources, so the host cannot register its embedded library and its
    // register-menus entry answers that failure: the menu it registered before must go with it.
    Host host(26);
    const std::string file = ORNAVO_FIXTURE_GOOD26;
    std::string error;
    EXPECT_EQ(LoadAddOnInto(host, file, &error), nullptr);
    EXPECT_NE(error.find("register-menus entry"), std::string::npos) << error;
    const Faults& faults = host.GetFaults();
    // One call each shows that the start got as far as the embedded library, so a menu really had
    // been registered. Without this, the empty menu list below would prove nothing.
    EXPECT_EQ(faults.CallCount(HostOperation::HostGetOwnResModule), 1u);
    EXPECT_EQ(faults.CallCount(HostOperation::HostRegisterMenu), 1u);
    EXPECT_EQ(faults.CallCount(HostOperation::HostRegisterEmbeddedLibrary), 1u);
    EXPECT_EQ(faults.CallCount(HostOperation::HostKeepInMemory), 0u) << "initialise never ran";
    EXPECT_TRUE(host.GetShell().Menus().empty());
    EXPECT_FALSE(IsLoaded(file));
}

}  // namespace
}  // namespace host::test
