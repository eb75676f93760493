// The host's library operations as the add-on reaches them through its Host... functions: part
// search by unique id in this build's record layout (and both layouts at the table), part and object
// parameters with a kt_coords array written through the handle and read back, the parameter script,
// library folders, the library-global settings with texturesPath, tool defaults, the embedded
// library, and the add-on's own location and resources. Every test ends with no live handle made by
// a host operation.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ACAPI/ElementMask.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "IO/Folder.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "host/LibraryTestData.hpp"
#include "library/Libraries.hpp"

namespace {

// A host of this build's interface version whose table the add-on has installed.
class LibraryOperationsTest : public ::testing::Test {
protected:
    LibraryOperationsTest() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
    }
    // The body runs while host_ still exists: the table is taken back first, then the resource
    // module is closed. A test that opened no module still has InvalidResModule here, and nothing
    // is closed.
    ~LibraryOperationsTest() override
    {
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
    }
    // Runs after the test body and before the fixture's destructor, so a test must dispose of its
    // parameter handles itself. Handles left for the destructor would already count as leaks.
    void TearDown() override { EXPECT_TRUE(host_.LeakReport().empty()) << host_.LeakReportText(); }

    // An ASSERT in a helper returns from the helper alone. The calling test goes on after a
    // failure here, already marked as failed.
    void LoadLibrary() { ASSERT_EQ(HostAddLibraryFolder(testdata::LibraryFolder()), NoError); }

    // The test add-on's resources as its own module, and the embedded library registered from them.
    void RegisterEmbedded()
    {
        module_ = RSOpenResourceFile(testdata::AddOnResources());
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        // The module has to be set before the library is registered. Without it the registration
        // answers APIERR_NOTINIT.
        host_.GetLibraries().SetOwnResModule(module_);
        ASSERT_EQ(HostRegisterEmbeddedLibrary(), NoError);
    }

    // Searches by unique id; the location the host attaches is taken over and the field cleared.
    GSErrCode Search(const char* uniqueId, API_LibraryPartRecord* part, std::unique_ptr<IO::Location>* location)
    {
        *part = API_LibraryPartRecord{};
        // The record was just zeroed and the last byte is never written, so a longer id would be
        // cut but still terminated.
        std::strncpy(part->uniqueId, uniqueId, sizeof part->uniqueId - 1);
        const GSErrCode err = HostSearchLibraryPart(part, false, false);
        // Done whatever the result, because the host attaches a location even when no part is
        // found. Returning early on an error would leak it.
        location->reset(part->location);
        part->location = nullptr;
        return err;
    }

    host::Host host_;
    GSResModule module_ = InvalidResModule;
};

// Returns a pointer into the handle's own block, or null when no parameter has that name. Writing
// through it changes the list itself, and it must not be used after the handle is resized or
// disposed of.
API_AddParType* FindParam(GSHandle params, const char* name)
{
    for (Int32 i = 0; i < BMHandleCount<API_AddParType>(params); ++i)
        if (std::strcmp(BMHandleData<API_AddParType>(params)[i].name, name) == 0)
            return &BMHandleData<API_AddParType>(params)[i];
    return nullptr;
}

// A unit square with a triangular hole in kt_coords' rows (status, x, y).
const std::vector<double> kSquareWithHole = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0,
                                             0, 0.2, 0.2, 0, 0.4, 0.2, 0, 0.2, 0.4, -1, 0.2, 0.2};

// Writes kt_coords through the list handle as the add-on does: dimensions, resized value handle, rows.
void WriteCoords(GSHandle params, const std::vector<double>& rows)
{
    API_AddParType* coords = FindParam(params, "kt_coords");
    ASSERT_NE(coords, nullptr);
    // A row has three numbers, so the 27 values of kSquareWithHole give dim1 = 9.
    coords->dim1 = static_cast<Int32>(rows.size() / 3);
    coords->dim2 = 3;
    // The value handle must grow before the rows are copied: nine rows need 9 * 3 * 8 = 216 bytes,
    // while the part's own five rows take 120. Resizing may move the block, so the address is read
    // from the handle again afterwards.
    ASSERT_TRUE(BMReallocHandle(coords->array, static_cast<Int32>(rows.size() * sizeof(double))));
    std::memcpy(*coords->array, rows.data(), rows.size() * sizeof(double));
}

// Copies the values out, so the result stays usable once the handle is gone. A missing parameter
// or one without three columns gives an empty vector, which then fails the comparison in the test.
std::vector<double> ReadCoords(GSHandle params)
{
    const API_AddParType* coords = FindParam(params, "kt_coords");
    if (coords == nullptr || coords->dim2 != 3)
        return {};
    const double* v = BMHandleData<double>(coords->array);
    return std::vector<double>(v, v + coords->dim1 * coords->dim2);
}

// ---- Search -----------------------------------------------------------------------------------------

TEST_F(LibraryOperationsTest, SearchFindsThePartByUniqueIdAndAttachesItsFile)
{
    LoadLibrary();
    API_LibraryPartRecord part{};
    std::unique_ptr<IO::Location> location;
    ASSERT_EQ(Search(testdata::SlabTileId, &part, &location), NoError);
    // The wall tile has index 1 in this library, so 2 shows that the id and not the first part
    // decided.
    EXPECT_EQ(part.index, 2);
    EXPECT_EQ(part.typeID, 0u);
    EXPECT_EQ(std::u16string(part.name), u"Test slab tile");
    EXPECT_STREQ(part.uniqueId, testdata::SlabTileId);
    EXPECT_FALSE(part.isEmbedded);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(*location, testdata::DataLocation("library/slabs/SlabTile.part"));

    // Not found: an error, and still a location for the caller to delete.
    EXPECT_EQ(Search("{00000000-1111-2222-3333-444444444444}-{00000000 0000-0000-0000-000000000000}", &part, &location),
              APIERR_BADNAME);
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->IsEmpty());
    // Search starts from a zeroed record, so this 0 belongs to the failed search and is not the 2
    // found before.
    EXPECT_EQ(part.index, 0);

    // By name.
    part = API_LibraryPartRecord{};
    // The name is shorter than 20 units and is copied whole. The zeroed record supplies the
    // terminator that copy does not write.
    std::u16string(u"Test wall tile").copy(part.name, 20);
    ASSERT_EQ(HostSearchLibraryPart(&part, true, false), NoError);
    location.reset(part.location);
    EXPECT_EQ(part.index, 1);
    EXPECT_STREQ(part.uniqueId, testdata::WallTileId);
}

TEST_F(LibraryOperationsTest, SearchRefusesRecordsItCannotRead)
{
    LoadLibrary();
    API_LibraryPartRecord part{};
    std::memset(part.uniqueId, 'x', sizeof part.uniqueId);  // no terminator within the version's capacity
    EXPECT_EQ(HostSearchLibraryPart(&part, false, false), APIERR_BADPARS);
    // Nothing is attached on a refusal, unlike after a search that finds no part, so there is
    // nothing to delete here.
    EXPECT_EQ(part.location, nullptr);

    IO::Location mine("/somewhere");
    part = API_LibraryPartRecord{};
    std::strcpy(part.uniqueId, testdata::WallTileId);
    part.location = &mine;  // the host would lose it
    EXPECT_EQ(HostSearchLibraryPart(&part, false, false), APIERR_BADPARS);
    // The pointer still leads to the local object, which the host must neither replace nor delete.
    EXPECT_EQ(part.location, &mine);
    // Each of the two refusals leaves one error in the journal.
    EXPECT_EQ(host_.GetJournal().Texts(host::JournalKind::HostError).size(), 2u);
}

// Both interface versions' record layouts, each at its own host's table.
template <int V>
void SearchThroughTableOf()
{
    host::Host other(V);
    // Declared after other, so this scope ends before the host it refers to is destroyed.
    host::CurrentHostScope current(other);
    // Called on the host directly, because HostAddLibraryFolder would go through the table
    // installed by the fixture and load the folder into host_.
    ASSERT_TRUE(other.GetLibraries().AddFolder(testdata::LibraryFolder()).Ok());
    const auto* entries = static_cast<const ACAPI::HostEntry*>(other.FunctionTable());
    // The table is untyped and an operation's slot depends on the version, so V picks both the
    // slot and the signature. With another version the call could reach the wrong entry or pass a
    // record of the wrong layout.
    const auto search = ACAPI::FromHostEntry<ACAPI::HostOperation::HostSearchLibraryPart, V>(
        entries[ACAPI::GetEntrySlot(ACAPI::HostOperation::HostSearchLibraryPart, V)]);
    API_LibraryPartRecordOf<V> part{};
    std::strcpy(part.uniqueId, testdata::WallTileId);
    ASSERT_EQ(search(other.Context(), &part, false, false), NoError);
    // The host made this location, so it is taken over before the checks that could leave the
    // function early.
    std::unique_ptr<IO::Location> location(part.location);
    EXPECT_EQ(part.index, 1);
    EXPECT_EQ(std::u16string(part.name), u"Test wall tile");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(*location, testdata::DataLocation("library/WallTile.part"));
}

TEST_F(LibraryOperationsTest, BothRecordLayoutsAreServed)
{
    // These two checks are made at compile time and fix the layouts. The calls below then show
    // that a host of each version reads and fills its own record.
    static_assert(offsetof(API_LibraryPartRecordOf<28>, location) == 0, "28 puts the location first");
    static_assert(sizeof(API_LibraryPartRecordOf<28>::uniqueId) == 2 * sizeof(API_LibraryPartRecordOf<26>::uniqueId),
                  "28 doubles the text capacities");
    SearchThroughTableOf<26>();
    SearchThroughTableOf<28>();
}

// ---- Parameters -------------------------------------------------------------------------------------

TEST_F(LibraryOperationsTest, PartParametersRoundTripThroughTheObjectToolDefaults)
{
    LoadLibrary();
    double a = 0.0;
    double b = 0.0;
    GSHandle params = nullptr;
    ASSERT_EQ(HostGetLibraryPartParameters(1, &a, &b, &params), NoError);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.5);
    ASSERT_EQ(BMHandleCount<API_AddParType>(params), 8);
    // The part's own outline is a unit square: four corners and a row of status -1 that repeats
    // the first one. It differs from the outline written next, so the later comparison cannot pass
    // on the preset.
    EXPECT_EQ(ReadCoords(params), (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0}));
    WriteCoords(params, kSquareWithHole);

    // Preset the Object tool with A, B, the index and the list, as the add-on does.
    API_ElementRecord defaults{};
    defaults.header.type = API_ObjectID;
    // With null for the extra data just the record is asked for, and no parameter handle is made
    // that would need disposing.
    ASSERT_EQ(HostGetElementDefaults(&defaults, nullptr), NoError);
    defaults.object.libIndex = 1;
    defaults.object.a = a;
    defaults.object.b = b;
    // The mask starts at zero and names the three fields to take over. The parameter list travels
    // in the extra data and has no mark here.
    API_ElementRecord mask{};
    ACAPI::MarkMaskField(mask.object.libIndex);
    ACAPI::MarkMaskField(mask.object.a);
    ACAPI::MarkMaskField(mask.object.b);
    API_ElementExtraData extra{};
    extra.params = params;
    ASSERT_EQ(HostChangeElementDefaults(&defaults, &extra, mask), NoError);
    // The add-on's list is disposed of before the defaults are read back, so the outline found
    // below must come from the host's own copy.
    ASSERT_EQ(HostDisposeParameterHandle(&params), NoError);
    EXPECT_EQ(params, nullptr);

    // Read into fresh records, so no value can be left over from the ones that were sent.
    API_ElementRecord back{};
    back.header.type = API_ObjectID;
    back.header.variation = API_ObjectVariation;
    API_ElementExtraData backExtra{};
    ASSERT_EQ(HostGetElementDefaults(&back, &backExtra), NoError);
    EXPECT_EQ(back.object.libIndex, 1);
    EXPECT_EQ(back.object.b, 0.5);
    EXPECT_EQ(back.header.variation, API_ObjectVariation);
    EXPECT_EQ(ReadCoords(backExtra.params), kSquareWithHole);
    EXPECT_EQ(FindParam(backExtra.params, "kt_coords")->dim1, 9);
    ASSERT_EQ(HostDisposeParameterHandle(&backExtra.params), NoError);
}

TEST_F(LibraryOperationsTest, ObjectParametersReadBackThroughASession)
{
    LoadLibrary();
    // A tile whose list came through a handle written by the add-on.
    double a = 0.0;
    double b = 0.0;
    GSHandle params = nullptr;
    ASSERT_EQ(HostGetLibraryPartParameters(1, &a, &b, &params), NoError);
    WriteCoords(params, kSquareWithHole);
    host::ObjectElement tile;
    tile.libIndex = 1;
    // The part's own A is 1.0, so reading 0.75 back shows that the value comes from the placed
    // tile.
    tile.a = 0.75;
    host::SetParams(tile, *host::ParamList::FromHandle(params));
    // The tile must hold its own copy of the list by now, because the handle is gone before the
    // object is added to the project.
    ASSERT_EQ(HostDisposeParameterHandle(&params), NoError);
    const GS::Guid guid = host_.GetProject().AddObject(tile).guid;

    API_ParameterOwnerRecord owner{};
    owner.typeID = API_ObjectID;
    owner.guid = guid.ToApiGuid();
    ASSERT_EQ(HostOpenParameters(owner), NoError);
    // One session is open at a time: a second open is refused, and the first stays usable for the
    // read that follows.
    EXPECT_EQ(HostOpenParameters(owner), APIERR_NESTING);
    API_ActualParametersRecord actual{};
    ASSERT_EQ(HostGetActualParameters(&actual), NoError);
    // The list received in actual belongs to the caller and is still read after the session is
    // closed. It needs its own disposal.
    ASSERT_EQ(HostCloseParameters(), NoError);
    EXPECT_EQ(HostCloseParameters(), APIERR_NOTINIT);
    EXPECT_EQ(actual.a, 0.75);
    EXPECT_EQ(ReadCoords(actual.params), kSquareWithHole);
    ASSERT_EQ(HostDisposeParameterHandle(&actual.params), NoError);

    // Outside a session the read is refused and params stays null, so there is no handle to
    // dispose of.
    API_ActualParametersRecord none{};
    EXPECT_EQ(HostGetActualParameters(&none), APIERR_NOTINIT);
    EXPECT_EQ(none.params, nullptr);
}

TEST_F(LibraryOperationsTest, ParameterScriptDerivesFromTheWrittenOutline)
{
    LoadLibrary();
    host::ObjectElement tile;
    tile.libIndex = 1;
    // A copy of the part's list, so writing the outline changes the tile and leaves the part's
    // definition as it was.
    host::ParamList list = host_.GetLibraries().Part(1)->definition.params;
    // dim1 and the numbers must agree: nine rows of three are the 27 values assigned on the next
    // line.
    list.Find("kt_coords")->dim1 = 9;
    list.Find("kt_coords")->numbers = kSquareWithHole;
    host::SetParams(tile, list);
    const GS::Guid guid = host_.GetProject().AddObject(tile).guid;

    API_ElementHeader header{};
    header.type = API_ObjectID;
    header.guid = guid.ToApiGuid();
    // The script changes the element, so it is refused outside an undoable operation. The same
    // call succeeds inside RunUndoable.
    EXPECT_EQ(HostRunParameterScript(header, API_ScriptRunAfterCreation), APIERR_NEEDSUNDOSCOPE);
    const GSErrCode err = host_.RunUndoable("Tile", [&]() { return HostRunParameterScript(header, API_ScriptRunAfterCreation); });
    ASSERT_EQ(err, NoError) << host_.GetJournal().Texts(host::JournalKind::HostError).back();
    const host::ParamList* after = host::ParamsOf(*host_.GetProject().Get<host::ObjectElement>(guid));
    // Of the nine rows, two have status -1 and each closes a ring, which gives two rings. The
    // seven other rows are the points, four for the square and three for the hole.
    EXPECT_EQ(after->Find("kt_rings")->number, 2.0);
    EXPECT_EQ(after->Find("kt_points")->number, 7.0);
    // The call refused for its missing undo scope must not be counted, so one run is left.
    ASSERT_EQ(host_.GetLibraries().ScriptRuns().size(), 1u);
    EXPECT_EQ(host_.GetLibraries().ScriptRuns()[0].flags, API_ScriptRunAfterCreation);
}

TEST_F(LibraryOperationsTest, ChangedParametersAreDerivedAgainWithoutAScriptRun)
{
    LoadLibrary();
    host::ObjectElement tile;
    tile.libIndex = 1;
    tile.b = 0.5;
    tile.a = 1.0;
    const GS::Guid guid = host_.GetProject().AddObject(tile).guid;

    // The add-on writes an outline with a hole into the tile, as an update of its tiles does.
    double a = 0.0;
    double b = 0.0;
    GSHandle params = nullptr;
    ASSERT_EQ(HostGetLibraryPartParameters(1, &a, &b, &params), NoError);
    WriteCoords(params, kSquareWithHole);
    API_ElementRecord record{};
    record.header.type = API_ObjectID;
    record.header.guid = guid.ToApiGuid();
    // The mask stays empty, so no field of the record is changed. API_ExtraParameters alone says
    // that the list in extra is to be written.
    API_ElementRecord mask{};
    API_ElementExtraData extra{};
    extra.params = params;
    const GSErrCode err = host_.RunUndoable("Tile", [&]() {
        return HostChangeElement(&record, mask, &extra, API_ExtraParameters, false);
    });
    ASSERT_EQ(err, NoError);
    ASSERT_EQ(HostDisposeParameterHandle(&params), NoError);

    const host::ParamList* after = host::ParamsOf(*host_.GetProject().Get<host::ObjectElement>(guid));
    ASSERT_NE(after, nullptr);
    // The same outline gives the same two rings and seven points as the script does.
    EXPECT_EQ(after->Find("kt_rings")->number, 2.0);
    EXPECT_EQ(after->Find("kt_points")->number, 7.0);
    // The derived values must not have come from a script run that the host noted, hence the empty
    // list.
    EXPECT_TRUE(host_.GetLibraries().ScriptRuns().empty());
}

// ---- Folders, global settings, embedded library -----------------------------------------------------

TEST_F(LibraryOperationsTest, AFolderThatIsNotThereIsRefusedAndTold)
{
    EXPECT_EQ(HostAddLibraryFolder(IO::Location("/nonexistent/kavrin_Ornavo")), APIERR_BADPARS);
    const std::vector<std::string> errors = host_.GetJournal().Texts(host::JournalKind::HostError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "HostAddLibraryFolder: /nonexistent/kavrin_Ornavo: expected a library folder, nothing is there");
    // A refused folder leaves no parts behind.
    EXPECT_TRUE(host_.GetLibraries().Parts().empty());
}

TEST_F(LibraryOperationsTest, LibraryGlobalSettingsRoundTripTexturesPath)
{
    RegisterEmbedded();
    LoadLibrary();
    const GS::Guid global(std::string(testdata::GlobalPartGuid));

    API_LibraryGlobalSettings settings{};
    ASSERT_EQ(HostGetLibraryGlobalSettings(&settings), NoError);
    // The embedded library brings the one global part, and the parts of the library folder add no
    // entry.
    ASSERT_EQ(settings.entryCount, 1);
    EXPECT_EQ(GS::Guid(settings.entries[0].objectGuid), global);
    API_AddParType* path = FindParam(settings.entries[0].params, "texturesPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->typeID, UInt32{API_ParString});
    EXPECT_EQ(std::u16string(path->text), u"");
    const std::u16string folder = u"/opt/addons/kavrin_Ornavo/textures";
    // Written straight into the list held by settings, with one unit more than the text so that
    // the terminator is copied too.
    std::memcpy(path->text, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
    ASSERT_EQ(HostChangeLibraryGlobalSettings(settings), NoError);
    // The first record is released before the second is read, so the folder found below was stored
    // by the host.
    DisposeLibraryGlobalSettings(&settings);

    API_LibraryGlobalSettings back{};
    ASSERT_EQ(HostGetLibraryGlobalSettings(&back), NoError);
    ASSERT_EQ(back.entryCount, 1);
    EXPECT_EQ(std::u16string(FindParam(back.entries[0].params, "texturesPath")->text), folder);
    // The whole list was sent back, but texturesPath alone was changed, so tileGap must keep its
    // 0.003.
    EXPECT_EQ(FindParam(back.entries[0].params, "tileGap")->number, 0.003);

    // An entry of a guid the host does not know is refused, and nothing changes.
    back.entries[0].objectGuid = GS::Guid::Generate().ToApiGuid();
    EXPECT_EQ(HostChangeLibraryGlobalSettings(back), APIERR_BADID);
    DisposeLibraryGlobalSettings(&back);
    // The refused change still carried a list, so the stored folder is read again to see that it
    // was left alone.
    EXPECT_EQ(host_.GetLibraries().GlobalSettingsOf(global)->params.Find("texturesPath")->text, folder);

    // A record that still holds lists is not filled over.
    API_LibraryGlobalSettings held{};
    ASSERT_EQ(HostGetLibraryGlobalSettings(&held), NoError);
    // Filling the record again would lose the lists it holds. After the refusal they are still
    // there, and the one disposal below releases them.
    EXPECT_EQ(HostGetLibraryGlobalSettings(&held), APIERR_BADPARS);
    DisposeLibraryGlobalSettings(&held);
}

TEST_F(LibraryOperationsTest, EmbeddedPartIsFoundAsEmbedded)
{
    RegisterEmbedded();
    EXPECT_EQ(HostRegisterEmbeddedLibrary(), NoError);  // again: nothing new
    API_LibraryPartRecord part{};
    std::u16string(u"Test library globals").copy(part.name, 30);
    ASSERT_EQ(HostSearchLibraryPart(&part, true, false), NoError);
    std::unique_ptr<IO::Location> location(part.location);
    EXPECT_TRUE(part.isEmbedded);
    // Registering twice still leaves the part at index 1.
    EXPECT_EQ(part.index, 1);
    // An embedded part has no file of its own, so its location is that of the resource file it was
    // read from.
    EXPECT_EQ(*location, IO::MakeAbsolute(testdata::AddOnResources()));
}

TEST_F(LibraryOperationsTest, EmbeddedLibraryNeedsTheOwnResourceModule)
{
    EXPECT_EQ(HostRegisterEmbeddedLibrary(), APIERR_NOTINIT);
    // Without the module nothing is registered, not even in part.
    EXPECT_TRUE(host_.GetLibraries().Parts().empty());
}

// ---- The add-on's own file and resources ------------------------------------------------------------

TEST_F(LibraryOperationsTest, OwnLocationLeadsToTheLibraryFolder)
{
    IO::Location location;
    EXPECT_EQ(HostGetOwnLocation(&location), APIERR_NOTINIT);
    // On failure the caller's location stays empty.
    EXPECT_TRUE(location.IsEmpty());

    host_.GetLibraries().SetOwnLocation(testdata::DataLocation("Ornavo_x64_int.so"));
    ASSERT_EQ(HostGetOwnLocation(&location), NoError);
    // The last name is the add-on's file. Taking it off leaves its folder, and appending "library"
    // leads to the folder next to the file.
    ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("library")), NoError);
    EXPECT_EQ(HostAddLibraryFolder(location), NoError);
    // The two parts are the wall tile and the slab tile.
    EXPECT_EQ(host_.GetLibraries().Parts().size(), 2u);
}

TEST_F(LibraryOperationsTest, ResourceStringsComeFromTheOwnModule)
{
    // Starts at 0 so that the check below can tell that the host sets InvalidResModule on failure
    // and does not leave the variable alone.
    GSResModule module = 0;
    EXPECT_EQ(HostGetOwnResModule(&module), APIERR_NOTINIT);
    EXPECT_EQ(module, InvalidResModule);

    module_ = RSOpenResourceFile(testdata::AddOnResources());
    ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
    // The module of the add-on file's resources, found by the file the loader names.
    host_.GetLibraries().SetOwnLocation(testdata::DataLocation("addon/Addon.so"));
    ASSERT_EQ(HostGetOwnResModule(&module), NoError);
    EXPECT_EQ(module, module_);

    GS::UniString text;
    ASSERT_EQ(HostGetResourceString(32600, 18, module, &text), NoError);
    EXPECT_EQ(text.ToUtf8(),
              "Error while loading library!\nPlease check if the 'kavrin_ornavo' \nlibrary is located next to the Add-On.");
    // The list exists but has no string 17, which is told apart from an unknown list below. The
    // text read before is emptied, so a caller cannot go on with an old string.
    EXPECT_EQ(HostGetResourceString(32600, 17, module, &text), APIERR_BADINDEX);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(HostGetResourceString(32601, 1, module, &text), APIERR_BADID);
    // The id and index are those that worked above, so the module number alone causes this
    // refusal.
    EXPECT_EQ(HostGetResourceString(32600, 18, module + 1000, &text), APIERR_BADPARS);
}

}  // namespace
