// The host's libraries: folders and parts, search, the embedded library, library-global settings,
// tool defaults, parameter sessions and the parameter script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ACAPI/ElementMask.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "IO/Folder.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "host/LibraryTestData.hpp"
#include "library/Libraries.hpp"

namespace {

using host::LibraryPart;
using host::LoadResult;
using host::Param;
using host::ParamList;

// A scratch folder, removed with everything in it at the end.
class TempFolder {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid())))
    {
        // A folder of the same name may be left from an earlier process with this id; stale parts
        // in it would be loaded along with the new ones.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }

    // Creates the missing parent folders, so the relative path may name subfolders. An existing
    // file is overwritten, which lets a test correct a part in place.
    void Write(const std::string& relative, const std::string& text) const
    {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    IO::Location Location() const { return IO::Location(path_.string()); }
    std::string Path(const std::string& relative) const { return (path_ / relative).string(); }

private:
    std::filesystem::path path_;
};

std::string PartText(const std::string& guid, const std::string& name, const std::string& more = "")
{
    return "uniqueId = {" + guid + "}-{00000000 0000-0000-0000-000000000000}\nname = " + name + "\na = 1\nb = 1\n" + more;
}

class LibrariesTest : public ::testing::Test {
protected:
    host::Libraries& Libs() { return host_.GetLibraries(); }

    // Loads the two test parts, which get the indices 1 and 2 that later tests use as plain
    // numbers. A failed ASSERT in here ends only this helper, not the test that called it.
    void LoadTestLibrary()
    {
        const LoadResult r = Libs().AddFolder(testdata::LibraryFolder());
        ASSERT_TRUE(r.Ok()) << r.message;
        ASSERT_EQ(r.added, (std::vector<Int32>{1, 2}));
    }

    // A new host for each test, so no parts, settings or tool defaults carry over from one test to
    // the next.
    host::Host host_{26};
};

// ---- Folders and parts ------------------------------------------------------------------------------

TEST_F(LibrariesTest, FolderPartsGetIndicesInNameOrderAndAreFound)
{
    LoadTestLibrary();
    const LibraryPart* wall = Libs().FindByUniqueId(testdata::WallTileId);
    const LibraryPart* slab = Libs().FindByUniqueId(testdata::SlabTileId);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(wall->index, 1);  // WallTile.part before the subfolder's SlabTile.part
    EXPECT_EQ(slab->index, 2);
    EXPECT_EQ(wall->file, testdata::DataLocation("library/WallTile.part"));
    EXPECT_FALSE(wall->embedded);
    // Compares pointers: looking up by index and by id must give the same stored part, not equal
    // copies.
    EXPECT_EQ(Libs().Part(2), slab);
    // Indices start at 1, so with two parts loaded both 0 and 3 are out of range and give null.
    EXPECT_EQ(Libs().Part(0), nullptr);
    EXPECT_EQ(Libs().Part(3), nullptr);
    EXPECT_EQ(Libs().FindByName("Test slab tile"), slab);
    // Find is given a plain name here and accepts it; FindByUniqueId refuses the same name further
    // down.
    EXPECT_EQ(Libs().Find("Test wall tile"), wall);

    // The revision's first separator may come as a hyphen; another revision is another part.
    std::string hyphen = testdata::WallTileId;
    // Position 48 is the separator after the first eight digits of the revision: the braced main
    // guid fills 0 to 37, the hyphen is 38, the second brace 39 and the digits 40 to 47.
    hyphen[48] = '-';
    EXPECT_EQ(Libs().FindByUniqueId(hyphen), wall);
    std::string otherRevision = testdata::WallTileId;
    // The last character is the closing brace, so the one before it is the last digit of the
    // revision. The main guid is unchanged, yet the part must not be found.
    otherRevision[otherRevision.size() - 2] = '1';
    EXPECT_EQ(Libs().FindByUniqueId(otherRevision), nullptr);
    EXPECT_EQ(Libs().FindByUniqueId("Test wall tile"), nullptr);
}

TEST_F(LibrariesTest, LoadingAgainAddsNothing)
{
    LoadTestLibrary();
    // Three ways to name what is already loaded: the same folder, a subfolder inside it, and a
    // path that leads back to it through dots. Each has to succeed and add nothing.
    for (const IO::Location& again : {testdata::LibraryFolder(), testdata::DataLocation("library/slabs"),
                                      testdata::DataLocation("library/./slabs/../")}) {
        SCOPED_TRACE(again.ToUtf8());
        const LoadResult r = Libs().AddFolder(again);
        EXPECT_TRUE(r.Ok()) << r.message;
        EXPECT_TRUE(r.added.empty());
    }
    EXPECT_EQ(Libs().Parts().size(), 2u);
    // The subfolder was covered by the first load, so it is not listed as a folder of its own.
    EXPECT_EQ(Libs().Folders().size(), 1u);
}

TEST_F(LibrariesTest, AFolderWithOneBadPartAddsNothing)
{
    TempFolder folder("ornavo_badlib");
    folder.Write("A.part", PartText("11111111-2222-3333-4444-555555555555", "Good"));
    folder.Write("B.part", PartText("21111111-2222-3333-4444-555555555555", "Bad", "param x number = one\n"));
    const LoadResult r = Libs().AddFolder(folder.Location());
    EXPECT_EQ(r.code, APIERR_BADDATABASE);
    EXPECT_EQ(r.message, folder.Path("B.part") + ":5: expected a number value for \"x\", found one");
    EXPECT_TRUE(r.added.empty());
    // A.part is valid and is still not kept: a folder is taken whole or not at all.
    EXPECT_TRUE(Libs().Parts().empty());
    EXPECT_TRUE(Libs().Folders().empty());

    // Once the file is put right, the folder loads.
    folder.Write("B.part", PartText("21111111-2222-3333-4444-555555555555", "Bad", "param x number = 1\n"));
    // Works only because the failed load did not record the folder. If it had, this call would
    // succeed and add nothing, as a repeated load does.
    EXPECT_TRUE(Libs().AddFolder(folder.Location()).Ok());
    EXPECT_EQ(Libs().Parts().size(), 2u);
}

TEST_F(LibrariesTest, ADuplicateMainGuidIsRefused)
{
    LoadTestLibrary();
    TempFolder folder("ornavo_duplib");
    // Takes the main guid of the loaded wall tile under another name, so only the guid can be the
    // reason for the refusal.
    folder.Write("Copy.part", PartText("6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31", "Copy"));
    const LoadResult r = Libs().AddFolder(folder.Location());
    EXPECT_EQ(r.code, APIERR_BADDATABASE);
    // The message names both files, the new one and the one that already holds the guid.
    EXPECT_EQ(r.message, folder.Path("Copy.part") +
                             ": expected a part with a main guid of its own; 6F0C2B5E-3A1D-4E8B-9C27-5D4A0E1F7B31 is "
                             "the main guid of " + testdata::DataLocation("library/WallTile.part").ToUtf8() + " too");
    EXPECT_EQ(Libs().Parts().size(), 2u);
}

TEST_F(LibrariesTest, WhatIsNoFolderIsRefused)
{
    // The three failures share one error code, so the message alone tells them apart. It starts
    // with the location, except when that is empty.
    const struct {
        IO::Location where;
        std::string message;
    } cases[] = {
        {IO::Location(), "expected a library folder, got an empty location"},
        {testdata::DataLocation("library/WallTile.part"),
         testdata::DataLocation("library/WallTile.part").ToUtf8() + ": expected a library folder, this is a file"},
        {IO::Location("/nonexistent/lib"), "/nonexistent/lib: expected a library folder, nothing is there"},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const LoadResult r = Libs().AddFolder(c.where);
        EXPECT_EQ(r.code, APIERR_BADPARS);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST_F(LibrariesTest, AtMostTheTableCapacityOfGlobalParts)
{
    TempFolder folder("ornavo_globals");
    // The condition is <=, so one file more than the capacity is written: 33 for a capacity of 32.
    for (std::size_t i = 0; i <= host::Libraries::GlobalEntryCapacity; ++i) {
        char guid[40];
        // Eight hex digits and 28 more characters make 36, which fits the buffer with its ending
        // zero. The counter gives each part a main guid of its own, so the duplicate check cannot
        // refuse the folder first.
        std::snprintf(guid, sizeof guid, "%08zX-2222-3333-4444-555555555555", i + 1);
        // Starting at 100 keeps the numbers at three digits, so name order equals creation order.
        // G100 to G131 fill the table and G132 is the one reported.
        folder.Write("G" + std::to_string(100 + i) + ".part", PartText(guid, "G" + std::to_string(i), "global = true\n"));
    }
    const LoadResult r = Libs().AddFolder(folder.Location());
    EXPECT_EQ(r.code, APIERR_PAROVERFLOW);
    EXPECT_EQ(r.message, folder.Path("G132.part") + ": expected at most 32 library-global parts");
    // The 32 parts that would have fitted leave no settings behind either.
    EXPECT_TRUE(Libs().GlobalSettings().empty());
}

// ---- The embedded library ---------------------------------------------------------------------------

class EmbeddedLibraryTest : public LibrariesTest {
protected:
    // Opens the add-on's resource file before each test. The assertion stops the test early, with
    // the resource error as its message, when the file cannot be opened.
    void SetUp() override
    {
        module_ = RSOpenResourceFile(testdata::AddOnResources());
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
    }
    // Each test opens the module anew, so each has to close it again.
    void TearDown() override { RSCloseResourceModule(module_); }

    GSResModule module_ = InvalidResModule;
};

TEST_F(EmbeddedLibraryTest, RegistersTheCarriedGlobalPartOnce)
{
    const LoadResult r = Libs().RegisterEmbeddedLibrary(module_);
    ASSERT_TRUE(r.Ok()) << r.message;
    ASSERT_EQ(r.added.size(), 1u);
    const LibraryPart* part = Libs().Part(r.added[0]);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->embedded);
    EXPECT_TRUE(part->definition.libraryGlobal);
    // An embedded part has no file of its own, so its file is the resource file that carries it,
    // and source adds the resource's type and number.
    EXPECT_EQ(part->file, IO::MakeAbsolute(testdata::AddOnResources()));
    EXPECT_EQ(part->source, IO::MakeAbsolute(testdata::AddOnResources()).ToUtf8() + " FILE 32500");

    // Registering the same module again is a success that adds nothing, so the settings keep their
    // single entry.
    const LoadResult again = Libs().RegisterEmbeddedLibrary(module_);
    EXPECT_TRUE(again.Ok());
    EXPECT_TRUE(again.added.empty());
    EXPECT_EQ(Libs().GlobalSettings().size(), 1u);
}

TEST_F(EmbeddedLibraryTest, MissingResourcesAreNamed)
{
    const GSResModule noFolder = RSOpenResourceFile(testdata::DataLocation("addon/NoFolder.rsrc"));
    ASSERT_NE(noFolder, InvalidResModule) << RSGetLastError();
    const LoadResult r = Libs().RegisterEmbeddedLibrary(noFolder);
    // Closed before the checks, which need only the result: its message is complete text and no
    // longer depends on the module.
    RSCloseResourceModule(noFolder);
    EXPECT_EQ(r.code, APIERR_NOLIB);
    EXPECT_EQ(r.message, IO::MakeAbsolute(testdata::DataLocation("addon/NoFolder.rsrc")).ToUtf8() +
                             ": expected a folder resource FLDR 128 listing the embedded library");

    // A number that belongs to no open module is a bad argument, unlike an open module without the
    // folder resource, which gives APIERR_NOLIB.
    const LoadResult closed = Libs().RegisterEmbeddedLibrary(module_ + 1000);
    EXPECT_EQ(closed.code, APIERR_BADPARS);
    EXPECT_TRUE(Libs().Parts().empty());
}

TEST_F(EmbeddedLibraryTest, OwnResModuleFollowsTheAddOnFile)
{
    // The steps go from weakest to strongest source: with nothing set there is no module, a
    // location gives one by the naming rule, and a module set directly overrides the location.
    EXPECT_EQ(Libs().OwnResModule(), InvalidResModule);
    // The add-on file whose resource file is Addon.rsrc, by the naming rule.
    Libs().SetOwnLocation(testdata::DataLocation("addon/Addon.so"));
    // The resource file is already open from SetUp, and the lookup must return that same module.
    EXPECT_EQ(Libs().OwnResModule(), module_);
    // The number set here belongs to no module this test opened. It comes back as given, without
    // falling back to the location.
    Libs().SetOwnResModule(module_ + 7);
    EXPECT_EQ(Libs().OwnResModule(), module_ + 7);
}

// ---- Library-global settings ------------------------------------------------------------------------

TEST_F(EmbeddedLibraryTest, GlobalSettingsStartAsDefaultsAndChangeAllOrNothing)
{
    ASSERT_TRUE(Libs().RegisterEmbeddedLibrary(module_).Ok());
    const GS::Guid guid(std::string(testdata::GlobalPartGuid));
    const host::GlobalSettingsEntry* entry = Libs().GlobalSettingsOf(guid);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->params.Find("texturesPath"), nullptr);
    EXPECT_EQ(entry->params.Find("texturesPath")->text, u"");

    // The edits are made on copies, so the stored settings change only through
    // ChangeGlobalSettings.
    ParamList changed = entry->params;
    changed.Find("texturesPath")->text = u"/opt/kavrin_Ornavo/textures";
    // The same two parameters in swapped order, to show that order is part of what must match.
    ParamList reordered({entry->params.Params()[1], entry->params.Params()[0]});
    ParamList retyped = entry->params;
    // Same name and place but a real instead of a length, so only the type differs.
    retyped.Find("tileGap")->type = API_ParReal;

    std::string message;
    // The first entry is valid and the second names an unknown guid. The call has to check the
    // whole list before it stores anything; the message counts entries from 1.
    EXPECT_EQ(Libs().ChangeGlobalSettings({{guid, changed}, {GS::Guid::Generate(), changed}}, &message), APIERR_BADID);
    EXPECT_NE(message.find("settings entry 2"), std::string::npos) << message;
    EXPECT_EQ(Libs().ChangeGlobalSettings({{guid, reordered}}, &message), APIERR_BADPARS);
    EXPECT_EQ(message, "settings entry 1 (" + guid.ToString() +
                           "): expected parameter 1 to be the single string \"texturesPath\", found the single length "
                           "\"tileGap\"");
    EXPECT_EQ(Libs().ChangeGlobalSettings({{guid, retyped}}, &message), APIERR_BADPARS);
    // After three refused calls the path is still empty, although the first of them contained a
    // valid change to it.
    EXPECT_EQ(Libs().GlobalSettingsOf(guid)->params.Find("texturesPath")->text, u"");

    EXPECT_EQ(Libs().ChangeGlobalSettings({{guid, changed}}, &message), NoError);
    EXPECT_EQ(Libs().GlobalSettingsOf(guid)->params, changed);
}

// ---- Tool defaults ----------------------------------------------------------------------------------

TEST_F(LibrariesTest, ToolsAreNamedByTypeAndVariation)
{
    // The Object tool takes two variations, the other tools here only the plain one. An unknown
    // variation of a known type and an unknown type give different codes.
    const struct {
        UInt32 type;
        UInt32 variation;
        GSErrCode expected;
    } cases[] = {
        {API_ObjectID, API_ObjectVariation, NoError}, {API_ObjectID, API_PlainVariation, NoError},
        {API_WallID, API_PlainVariation, NoError},    {API_SlabID, API_PlainVariation, NoError},
        {API_OwnedElemID, API_PlainVariation, NoError}, {API_WallID, API_ObjectVariation, APIERR_BADPARS},
        {API_ObjectID, 7, APIERR_BADPARS},             {API_ZombieElemID, 0, APIERR_BADELEMENTTYPE},
        {99, 0, APIERR_BADELEMENTTYPE},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.variation));
        const host::ToolDefaults* tool = nullptr;
        EXPECT_EQ(Libs().FindToolDefaults(c.type, c.variation, &tool), c.expected);
        // The pointer starts as null and must still be null after a refusal, so a caller cannot
        // pick up a tool by mistake.
        EXPECT_EQ(tool != nullptr, c.expected == NoError);
    }
    const host::ToolDefaults* wall = nullptr;
    ASSERT_EQ(Libs().FindToolDefaults(API_WallID, 0, &wall), NoError);
    // The wall tool starts from the defaults of host::Wall, so a wall made with it matches one
    // built in code.
    EXPECT_EQ(wall->record.wall.thickness, host::Wall().thickness);
    EXPECT_EQ(wall->record.wall.firstSlantAngle, host::kRightAngle);
}

TEST_F(LibrariesTest, ObjectDefaultsChangeOnlyTheMarkedFields)
{
    LoadTestLibrary();
    const host::ToolDefaults* object = nullptr;
    ASSERT_EQ(Libs().FindToolDefaults(API_ObjectID, API_ObjectVariation, &object), NoError);
    // Index 0 is no part, so the fresh tool has no parameter list either.
    EXPECT_EQ(object->record.object.libIndex, 0);
    EXPECT_EQ(object->params.Size(), 0u);

    // A, B and the index marked; the angle given but not marked.
    API_ElementRecord values = object->record;
    values.object.libIndex = 2;
    values.object.a = 0.3;
    values.object.b = 0.2;
    values.object.angle = 1.0;
    // A zeroed mask marks nothing; only fields marked in it are taken over from the values.
    API_ElementRecord mask{};
    ACAPI::MarkMaskField(mask.object.libIndex);
    ACAPI::MarkMaskField(mask.object.a);
    ACAPI::MarkMaskField(mask.object.b);
    std::string message;
    ASSERT_EQ(Libs().ChangeElementDefaults(values, mask, nullptr, &message), NoError) << message;
    // The object pointer was fetched before the change and shows the new values, so the defaults
    // are updated in place.
    EXPECT_EQ(object->record.object.libIndex, 2);
    EXPECT_EQ(object->record.object.a, 0.3);
    // The values held 1.0, but the angle was not marked, so the old 0.0 stays.
    EXPECT_EQ(object->record.object.angle, 0.0);
    // A new part without a list given: the part's defaults become the list.
    EXPECT_EQ(object->params, Libs().Part(2)->definition.params);

    // A list given replaces it; an unknown index changes nothing at all.
    ParamList mine({Param{"kt_refside", API_ParReal, 0, 0, 5.0, {}, {}, {}}});
    // An empty mask with a list replaces the parameters alone and leaves the record as it was.
    ASSERT_EQ(Libs().ChangeElementDefaults(values, API_ElementRecord{}, &mine, &message), NoError);
    EXPECT_EQ(object->params, mine);
    // The mask still marks the index, so 9 is looked up. The lookup fails before anything is
    // stored, and both the index 2 and the list given earlier remain.
    values.object.libIndex = 9;
    EXPECT_EQ(Libs().ChangeElementDefaults(values, mask, nullptr, &message), APIERR_BADINDEX);
    EXPECT_EQ(message, "no library part of index 9");
    EXPECT_EQ(object->record.object.libIndex, 2);
    EXPECT_EQ(object->params, mine);

    API_ElementRecord wall{};
    wall.header.type = API_WallID;
    // The parameter list makes this call invalid: a wall tool has none to replace.
    EXPECT_EQ(Libs().ChangeElementDefaults(wall, mask, &mine, &message), APIERR_BADPARS);
    EXPECT_EQ(message, "only the Object tool has default parameters");
}

TEST_F(LibrariesTest, ObjectToolPresetToAPart)
{
    LoadTestLibrary();
    // With two parts loaded, index 5 is refused before the preset that works is made.
    EXPECT_EQ(Libs().SetObjectToolPart(5), APIERR_BADINDEX);
    ASSERT_EQ(Libs().SetObjectToolPart(1), NoError);
    const host::ToolDefaults* object = Libs().Defaults().Find(API_ObjectID, 0);
    EXPECT_EQ(object->record.object.libIndex, 1);
    // The sizes come from the part along with its parameter list; the test sets neither of them.
    EXPECT_EQ(object->record.object.a, 1.0);
    EXPECT_EQ(object->record.object.b, 0.5);
    EXPECT_EQ(object->params, Libs().Part(1)->definition.params);
}

// ---- Parameter sessions and the script --------------------------------------------------------------

class ObjectLibrariesTest : public LibrariesTest {
protected:
    // The library must be loaded first, as the tile refers to part 1 and starts from its
    // parameters.
    void SetUp() override
    {
        LoadTestLibrary();
        host::ObjectElement tile;
        tile.libIndex = 1;
        tile.a = 2.0;
        tile.b = 0.25;
        // A copy, so the coordinates set below belong to the tile and the part keeps its defaults.
        ParamList params = Libs().Part(1)->definition.params;
        Param* coords = params.Find("kt_coords");
        // The first dimension must agree with the numbers that follow: 27 values make 9 rows of
        // three. Two rows start with -1 and repeat the first point of their ring, one for the
        // outer ring and one for the triangle inside it. That leaves 7 points in 2 rings, the
        // values the script test expects.
        coords->dim1 = 9;
        coords->numbers = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0, 0, 0.2, 0.2, 0, 0.4, 0.2, 0, 0.2, 0.4, -1, 0.2, 0.2};
        host::SetParams(tile, params);
        const host::EditResult made = host_.GetProject().AddObject(tile);
        ASSERT_TRUE(made.Ok()) << made.message;
        tile_ = made.guid;
    }

    // Looks the element up at each call, so a test sees the values after a change. The tile has to
    // exist, since the result is dereferenced without a check.
    const host::ObjectElement& Tile() { return *host_.GetProject().Get<host::ObjectElement>(tile_); }

    GS::Guid tile_;
};

TEST_F(ObjectLibrariesTest, OneSessionAtATime)
{
    API_ParameterOwnerRecord owner{};
    owner.libIndex = 2;
    ASSERT_EQ(Libs().OpenParameters(owner), NoError);
    // A second open is refused and leaves the first session as it was, still holding the
    // parameters of part 2.
    EXPECT_EQ(Libs().OpenParameters(owner), APIERR_NESTING);
    ASSERT_NE(Libs().Session(), nullptr);
    EXPECT_EQ(Libs().Session()->params, Libs().Part(2)->definition.params);
    EXPECT_EQ(Libs().CloseParameters(), NoError);
    // Closing is not repeatable: with no session open it reports APIERR_NOTINIT.
    EXPECT_EQ(Libs().CloseParameters(), APIERR_NOTINIT);
    EXPECT_EQ(Libs().Session(), nullptr);

    // Here the library index stays 0, and type and guid name a placed element as the owner instead
    // of a part.
    API_ParameterOwnerRecord element{};
    element.typeID = API_ObjectID;
    element.guid = tile_.ToApiGuid();
    ASSERT_EQ(Libs().OpenParameters(element), NoError);
    // The size is the tile's own 2.0, not the 1.0 that part 1 gives as its default, so the session
    // reads the element.
    EXPECT_EQ(Libs().Session()->a, 2.0);
    EXPECT_EQ(Libs().Session()->params, *host::ParamsOf(Tile()));
    EXPECT_EQ(Libs().CloseParameters(), NoError);
}

TEST_F(ObjectLibrariesTest, SessionOwnersAreChecked)
{
    host::Wall w;
    w.end = {4, 0};
    const GS::Guid wall = host_.GetProject().AddWall(w).guid;
    // Each case breaks one condition. The last two give the same code from opposite sides: a wall
    // named as an object, and the tile named as a wall.
    const struct {
        const char* name;
        Int32 libIndex;
        UInt32 typeID;
        GS::Guid guid;
        GSErrCode expected;
    } cases[] = {
        {"unknown part", 3, 0, GS::Guid(), APIERR_BADINDEX},
        {"unknown element", 0, API_ObjectID, GS::Guid::Generate(), APIERR_BADID},
        {"not an object", 0, API_ObjectID, wall, APIERR_BADELEMENTTYPE},
        {"wrong type named", 0, API_WallID, tile_, APIERR_BADELEMENTTYPE},
    };
    ASSERT_GT(std::size(cases), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API_ParameterOwnerRecord owner{};
        owner.libIndex = c.libIndex;
        owner.typeID = c.typeID;
        owner.guid = c.guid.ToApiGuid();
        EXPECT_EQ(Libs().OpenParameters(owner), c.expected);
        // A refused open must leave no session behind, or the next case would get APIERR_NESTING
        // instead of its own error.
        EXPECT_EQ(Libs().Session(), nullptr);
    }
}

TEST_F(ObjectLibrariesTest, ScriptRunStoresDerivedValuesInTheProject)
{
    std::string message;
    // The script has values to change, which needs an undoable command, so outside one it is
    // refused and kt_rings keeps its 1.0.
    EXPECT_EQ(Libs().RunParameterScript(tile_, API_ScriptRunAfterCreation, &message), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(host::ParamsOf(Tile())->Find("kt_rings")->number, 1.0);

    // The same call inside a command may store its results. The inner error code is passed on as
    // the result of the command.
    const GSErrCode err = host_.RunUndoable("Tile", [&]() {
        return Libs().RunParameterScript(tile_, API_ScriptRunAfterCreation, &message);
    });
    ASSERT_EQ(err, NoError) << message;
    EXPECT_EQ(host::ParamsOf(Tile())->Find("kt_rings")->number, 2.0);
    EXPECT_EQ(host::ParamsOf(Tile())->Find("kt_points")->number, 7.0);
    // Only one run is recorded so far, so the refused call before it left no entry.
    ASSERT_EQ(Libs().ScriptRuns().size(), 1u);
    EXPECT_EQ(Libs().ScriptRuns()[0].element, tile_);
    EXPECT_EQ(Libs().ScriptRuns()[0].flags, API_ScriptRunAfterCreation);
    EXPECT_EQ(Libs().ScriptRuns()[0].changed, (std::vector<std::string>{"kt_rings", "kt_points"}));

    // Nothing left to change: allowed outside a command, recorded.
    EXPECT_EQ(Libs().RunParameterScript(tile_, 0, &message), NoError);
    EXPECT_EQ(Libs().ScriptRuns().size(), 2u);
    EXPECT_TRUE(Libs().ScriptRuns()[1].changed.empty());

    // A flag value of 1 is refused although the element exists, and an unknown element is refused
    // with a code of its own.
    EXPECT_EQ(Libs().RunParameterScript(tile_, 1, &message), APIERR_BADPARS);
    EXPECT_EQ(Libs().RunParameterScript(GS::Guid::Generate(), 0, &message), APIERR_BADID);
}

}  // namespace
