// The add-on's shipped resources and object library as the platform and the host read them: every
// string list with its exact texts, the About dialog, the icons (real SVG images that a renderer
// accepts, the palette's at 30 by 30), the embedded library-global part registered by the host, and
// the kavrin_Ornavo folder with both tile parts, their kt_ parameters and a texture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../../Src/operation/TileLibrary.hpp"
#include "../../Src/operation/TilePartIds.hpp"
#include "ACAPI/AddParType.hpp"
#include "IO/Folder.hpp"
#include "IO/Location.hpp"
#include "RS/ResourceModule.hpp"
#include "SvgRenderer.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"

namespace {

// A file or folder of the source tree, by its path relative to the tree's root.
IO::Location SourceLocation(const std::string& relative)
{
    IO::Location here(__FILE__);
    here.DeleteLastLocalName();  // tests/host
    here.DeleteLastLocalName();  // tests
    here.DeleteLastLocalName();  // the root
    return IO::Location(here.ToUtf8() + "/" + relative);
}

IO::Location ResourceFile() { return SourceLocation("Resources/Ornavo.rsrc"); }
IO::Location ObjectLibrary() { return SourceLocation("Library/kavrin_Ornavo"); }

// The add-on's resource module, open while the fixture lives.
class AddOnResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module_ = RSOpenResourceFile(ResourceFile());
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
    }
    void TearDown() override
    {
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
    }

    GSResModule module_ = InvalidResModule;
};

// ---- String lists -----------------------------------------------------------------------------------

struct StringListCase {
    Int32 list;
    std::vector<std::string> texts;  // entry i + 1 is texts[i]; an empty text marks an unused index
};

const std::vector<StringListCase> kStringLists = {
    {201, {"Wall", "Slab", "Roof", "Texture folder"}},
    {32000, {"Ornavo", "KavrinOrnavo"}},
    {32600,
     {"", "", "", "", "", "", "", "", "",
      "No Archicad element selected!",  // 10
      "", "",
      "This Archicad add-on does not \nsupport the selected element type.",       // 13
      "KAVRIN Ornavo library not found. \nPlease make sure the library is loaded!",  // 14
      "",
      "The selected object is \nnot a wall or slab tile.",                                  // 16
      "Error! \nThis Archicad add-on does not \nsupport the selected element type.",        // 17
      "Error while loading library!\nPlease check if the 'kavrin_ornavo' \nlibrary is located next to the "
      "Add-On.",                                                                             // 18
      "Kavrin Ornavo software does not support slanted walls.",                             // 19
      "Kavrin Ornavo software does not support curved walls.",                              // 20
      "", "", "",
      "Warning!",  // 24
      "The Ornavo add-on you are using is not up to date. Click the \"Update\" button to download the latest "
      "update and install it.",  // 25
      "Update",                  // 26
      "Cancel"}},                // 27
    {32700, {"KAVRIN Solutions", "Ornavo", "Load library / start toolbar", "User's manual", "About..."}},
    {32710, {"Ornavo"}},
};

TEST_F(AddOnResourcesTest, StringListsHoldExactlyTheirTexts)
{
    ASSERT_FALSE(kStringLists.empty());
    for (const StringListCase& c : kStringLists) {
        SCOPED_TRACE("STR# " + std::to_string(c.list));
        ASSERT_EQ(RSGetIndStringCount(c.list, module_), static_cast<Int32>(c.texts.size()));
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const Int32 index = static_cast<Int32>(i + 1);
            GS::UniString text;
            const bool found = RSGetIndString_ParamAdapter(&text, c.list, index, module_);
            if (c.texts[i].empty()) {
                EXPECT_FALSE(found) << "index " << index << " holds \"" << text.ToUtf8() << "\"";
            } else {
                ASSERT_TRUE(found) << "index " << index;
                EXPECT_EQ(text.ToUtf8(), c.texts[i]) << "index " << index;
            }
        }
    }
}

// ---- The About dialog -------------------------------------------------------------------------------

// The words of a dialog line's value ("button 256 96 80 24 OK").
std::vector<std::string> Words(const GS::UniString& value)
{
    std::istringstream in(value.ToUtf8());
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST_F(AddOnResourcesTest, AboutDialogHasTheLogoATextAndOk)
{
    std::vector<RS::ResourceEntry> entries;
    ASSERT_TRUE(RSGetDialogDescription(32501, module_, &entries));
    std::vector<std::vector<std::string>> items;
    std::string title;
    for (const RS::ResourceEntry& e : entries) {
        if (e.key == "title")
            title = e.value.ToUtf8();
        else if (e.key == "item")
            items.push_back(Words(e.value));
    }
    EXPECT_EQ(title, "About");
    ASSERT_EQ(items.size(), 3u);
    // kind, x, y, width, height, then the item's content.
    for (const std::vector<std::string>& item : items)
        ASSERT_EQ(item.size(), 6u);
    EXPECT_EQ(items[0][0], "picture");
    EXPECT_EQ(items[0][5], "32100");
    EXPECT_EQ(items[1][0], "text");
    EXPECT_EQ(items[2][0], "button");
    EXPECT_EQ(items[2][5], "OK");
}

// ---- Icons ------------------------------------------------------------------------------------------

struct IconCase {
    Int32 id;
    int size;  // pixels, square; 0: any size
};

TEST_F(AddOnResourcesTest, IconsAreRealSvgImagesBesideTheResourceFile)
{
    const std::vector<IconCase> icons = {{32100, 0}, {32610, 30}, {32611, 30}, {32612, 30}, {32613, 30}};
    const std::string renderer = testsvg::FindRenderer();
    IO::Location resources = IO::MakeAbsolute(ResourceFile());
    resources.DeleteLastLocalName();
    for (const IconCase& c : icons) {
        SCOPED_TRACE("ICON " + std::to_string(c.id));
        IO::Location file;
        ASSERT_TRUE(RSGetIconFile(c.id, module_, &file));
        // Relative in the resource file, so that the copy beside each add-on file finds its own.
        EXPECT_TRUE(file.IsInside(resources)) << file.ToUtf8();
        std::ifstream in(file.ToUtf8(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<svg"), std::string::npos) << file.ToUtf8();
        if (renderer.empty())
            continue;
        int width = 0, height = 0;
        ASSERT_TRUE(testsvg::RenderFile(renderer, file.ToUtf8(), &width, &height)) << file.ToUtf8();
        if (c.size != 0) {
            EXPECT_EQ(width, c.size);
            EXPECT_EQ(height, c.size);
        }
    }
    if (renderer.empty())
        GTEST_SKIP() << "rsvg-convert not found on PATH (Debian package librsvg2-bin, installed by scripts/setup)";
}

// ---- The embedded library ---------------------------------------------------------------------------

TEST_F(AddOnResourcesTest, HostRegistersTheEmbeddedLibraryGlobalObject)
{
    GS::Array<GS::UniString> names;
    ASSERT_TRUE(RSGetFolderResource(128, module_, &names));
    ASSERT_EQ(names.GetSize(), 1u);
    Int32 fileId = 0;
    std::string content;
    ASSERT_TRUE(RSFindFileResource(names[0], module_, &fileId, &content));
    EXPECT_EQ(fileId, 32500);

    host::Host host(26);
    host::CurrentHostScope current(host);
    host::Libraries& libraries = host.GetLibraries();
    const host::LoadResult r = libraries.RegisterEmbeddedLibrary(module_);
    ASSERT_TRUE(r.Ok()) << r.message;
    ASSERT_EQ(r.added.size(), 1u);
    const host::LibraryPart* part = libraries.Part(r.added[0]);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->embedded);
    EXPECT_TRUE(part->definition.libraryGlobal);
    const GS::Guid guid{std::string(LibraryGlobalObjectGuid)};
    ASSERT_FALSE(guid.IsNull()) << "LibraryGlobalObjectGuid is no braced guid";
    EXPECT_EQ(part->definition.uniqueId.main, guid);

    // Its settings entry, found by that guid, holds the empty string texturesPath.
    const host::GlobalSettingsEntry* entry = libraries.GlobalSettingsOf(guid);
    ASSERT_NE(entry, nullptr);
    const host::Param* path = entry->params.Find(texturesPath);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->type, UInt32{API_ParString});
    EXPECT_FALSE(path->IsArray());
    EXPECT_EQ(path->text, u"");
}

// ---- The object library -----------------------------------------------------------------------------

// One kt_ parameter as the add-on writes it: its name, type and whether it is an array of rows of
// that many columns (0: a single value).
struct TileParamCase {
    const char* name;
    UInt32 type;
    Int32 columns;
};

const std::vector<TileParamCase> kTileParams = {
    {"kt_coords", API_ParLength, 3},   {"kt_angles", API_ParAngle, 2}, {"kt_wall_length", API_ParLength, 0},
    {"kt_wall_height", API_ParLength, 0}, {"kt_refside", API_ParReal, 0}, {"kt_bSameDirection", API_ParReal, 0},
};

TEST(ObjectLibraryTest, BothTilePartsLoadWithTheirParameters)
{
    host::Host host(28);
    host::CurrentHostScope current(host);
    host::Libraries& libraries = host.GetLibraries();
    const host::LoadResult r = libraries.AddFolder(ObjectLibrary());
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_EQ(r.added.size(), 2u);

    ASSERT_FALSE(kTileParams.empty());
    for (const char* id : {WallTilePartId, SlabTilePartId}) {
        SCOPED_TRACE(id);
        const host::LibraryPart* part = libraries.FindByUniqueId(id);
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->definition.libraryGlobal);
        EXPECT_GT(part->definition.a, 0.0);
        EXPECT_GT(part->definition.b, 0.0);
        for (const TileParamCase& c : kTileParams) {
            SCOPED_TRACE(c.name);
            const host::Param* p = part->definition.params.Find(c.name);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type, c.type);
            EXPECT_EQ(p->dim2, c.columns);
            if (c.columns != 0) {
                EXPECT_GE(p->dim1, 1);
                EXPECT_EQ(p->numbers.size(), static_cast<std::size_t>(p->dim1 * p->dim2));
            }
        }
        // The default outline is one closed ring: its last row closes it.
        const host::Param* coords = part->definition.params.Find("kt_coords");
        ASSERT_NE(coords, nullptr);
        ASSERT_GE(coords->numbers.size(), 3u);
        EXPECT_EQ(coords->numbers[coords->numbers.size() - 3], -1.0);
    }
}

TEST(ObjectLibraryTest, TheTexturesFolderHoldsRealTextures)
{
    IO::Location textures = IO::MakeAbsolute(ObjectLibrary());
    ASSERT_EQ(textures.AppendToLocal(IO::Name(DefaultTextureFolderName)), NoError);
    std::vector<IO::Location> files;
    ASSERT_EQ(IO::ListFolder(textures, &files), NoError);
    ASSERT_FALSE(files.empty());
    const std::string renderer = testsvg::FindRenderer();
    if (renderer.empty())
        GTEST_SKIP() << "rsvg-convert not found on PATH (Debian package librsvg2-bin, installed by scripts/setup)";
    for (const IO::Location& file : files) {
        SCOPED_TRACE(file.ToUtf8());
        // Only SVG textures are shipped: every file there must render as one.
        int width = 0, height = 0;
        ASSERT_TRUE(testsvg::RenderFile(renderer, file.ToUtf8(), &width, &height));
        EXPECT_GT(width, 0);
        EXPECT_EQ(width, height);
    }
}

}  // namespace
