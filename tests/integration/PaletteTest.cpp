// The add-on's palette in process against the simulated host: its arrangements for client sizes,
// the host's control messages, the buttons following the selection, the group suspension around a
// click and the Wall button running the tile command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestTileParts.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "DG/Driver.hpp"
#include "DG/UserActions.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/TilePartIds.hpp"
#include "palette/OrnavoPalette.hpp"
#include "palette/PaletteGrid.hpp"
#include "ui/PaletteUser.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using host::PointInputAnswer;
using host::ToolSettingsAnswer;

// The icon ids run from 32610 in entry order and string list 201 holds the captions in that same
// order; the construction test relies on both. The doubled backslash in string 13 puts a backslash
// followed by an n into the file, not a line break.
const char* const PaletteResources =
    "[STR# 201]\n1 = Wall\n2 = Slab\n3 = Roof\n4 = Texture folder\n"
    "[STR# 32600]\n10 = No Archicad element selected!\n"
    "13 = This Archicad add-on does not \\nsupport the selected element type.\n"
    "[ICON 32610]\nfile = wall.svg\n[ICON 32611]\nfile = slab.svg\n"
    "[ICON 32612]\nfile = roof.svg\n[ICON 32613]\nfile = folder.svg\n";

// Must stay equal to string 10 of list 32600 above, because the alert text is compared with it
// character by character.
const char* const Message10 = "No Archicad element selected!";

using testparts::TilePartText;

// A host with the add-on's table installed and its resources; no palette left behind.
class PaletteFixture : public ::testing::Test {
protected:
    // Installs the table and context of this test's own host before a palette can be made. The
    // destructor takes the table out again, so each test starts from a fresh host.
    PaletteFixture() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
    }

    // The palette goes first, while the host, its function table and the resource module are all
    // still there. The table and then the module follow, and host_ itself is destroyed only after
    // this body has run.
    ~PaletteFixture() override
    {
        DestroyOrnavoPalette();
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
        // The error_code overload keeps a failing delete from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void SetUp() override
    {
        // The name of a parameterised test contains a slash, as in
        // ArrangesTheEntriesForTheClientSize/OneCell_40x40. Hashing it gives a single directory
        // name. The interface version in front keeps runs against different host versions apart.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::temp_directory_path() /
               ("ornavo-palette-" + std::to_string(HostInterfaceVersion) + "-" + std::to_string(std::hash<std::string>()(name)));
        std::filesystem::create_directories(dir_);
        for (const char* icon : {"wall.svg", "slab.svg", "roof.svg", "folder.svg"})
            std::ofstream(dir_ / icon) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"30\"/>\n";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the next line opens it.
        std::ofstream(dir_ / "Ornavo.rsrc") << PaletteResources;
        module_ = RSOpenResourceFile(IO::Location((dir_ / "Ornavo.rsrc").string()));
        // A fatal failure here skips the test body, but the destructor still runs. It therefore
        // compares module_ with InvalidResModule before closing it.
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        host_.GetLibraries().SetOwnResModule(module_);
    }

    // Runs before the destructor, so the leak report is read while the palette may still exist and
    // the resource module is still open.
    void TearDown() override { EXPECT_EQ(host_.LeakReportText(), ""); }

    // The palette made and shown as the host's open message does.
    OrnavoPalette& Open()
    {
        EXPECT_EQ(PaletteControlCallback(static_cast<Int32>(PaletteReferenceId), PaletteMessageOpen, nullptr), NoError);
        OrnavoPalette* palette = GetOrnavoPalette();
        EXPECT_NE(palette, nullptr);
        return *palette;
    }

    // Sends under the palette's own reference id. A test of a foreign id has to call
    // PaletteControlCallback directly.
    GSErrCode Send(Int32 message, void* param = nullptr)
    {
        return PaletteControlCallback(static_cast<Int32>(PaletteReferenceId), message, param);
    }

    bool IsVisibleAnswer()
    {
        bool visible = !(GetOrnavoPalette() != nullptr && GetOrnavoPalette()->IsVisible());  // the opposite, to see it written
        EXPECT_EQ(Send(PaletteMessageIsVisible, &visible), NoError);
        return visible;
    }

    // The result is in entry order: Wall, Slab, Roof, Texture folder. So {true, false, false,
    // true} means that only Wall and Texture folder can be clicked.
    std::vector<bool> ButtonsEnabled(const OrnavoPalette& palette) const
    {
        std::vector<bool> enabled;
        for (const PaletteEntry& e : palette.Entries())
            enabled.push_back(e.iconButton->IsEnabled());
        return enabled;
    }

    GS::Guid AddWall(host::Vec2 begin, host::Vec2 end)
    {
        host::Wall w;
        w.begin = begin;
        w.end = end;
        const host::EditResult made = host_.GetProject().AddWall(w);
        EXPECT_TRUE(made.Ok()) << made.message;
        return made.guid;
    }

    GS::Guid Add(host::ElementData data)
    {
        const host::EditResult made = host_.GetProject().Add(std::move(data));
        EXPECT_TRUE(made.Ok()) << made.message;
        return made.guid;
    }

    // A slab 4 by 3, from y = 2 to y = 5. It lies clear of the tests' walls on y = 0 and of the
    // roof that starts at y = 6, so the three can be selected together without overlapping.
    GS::Guid AddSlab()
    {
        host::Slab s;
        s.polygon = host::MakeHostPolygon({{{{0, 2}, {4, 2}, {4, 5}, {0, 5}}, {}}});
        s.thickness = 0.2;
        return Add(s);
    }

    // The pivot line runs along the outline's lower edge, from (0, 6) to (4, 6).
    GS::Guid AddRoof()
    {
        host::Roof r;
        r.outline = {{0, 6}, {4, 6}, {4, 9}, {0, 9}};
        r.pivotBegin = {0, 6};
        r.pivotEnd = {4, 6};
        return Add(r);
    }

    // Returns the whole list of texts, so one comparison checks both the wording and the number of
    // alerts; an empty list means that none was shown.
    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const host::AlertEntry& a : host_.GetJournal().Alerts())
            texts.push_back(a.text);
        return texts;
    }

    // Records a failure with the host's reason and also returns the outcome, so that a caller can
    // wrap it in ASSERT_TRUE and stop. For a click that is meant to be refused, call
    // UserClickPaletteButton directly, as the last test does.
    bool Click(const char* caption)
    {
        std::string error;
        OrnavoPalette* palette = GetOrnavoPalette();
        const bool clicked = palette != nullptr && host::UserClickPaletteButton(host_, *palette, caption, -1, &error);
        EXPECT_TRUE(clicked) << caption << ": " << error;
        return clicked;
    }

    host::Host host_;

private:
    std::filesystem::path dir_;
    GSResModule module_ = InvalidResModule;
};

// ---- Identity and construction ---------------------------------------------------------------------

TEST(PaletteIdentity, ReferenceIdSumsTheGuidsLittleEndianWords)
{
    // The bytes are taken in the order they are written: 01 02 03 04 read as a little-endian word
    // gives 0x04030201. A layout that swaps the first three GUID fields would give other words.
    // The sum here is 0x2824201C, which does not overflow.
    const GS::Guid g(std::string("{01020304-0506-0708-090A-0B0C0D0E0F10}"));
    // Words 0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D.
    EXPECT_EQ(ComputePaletteReferenceId(g), 0x04030201u + 0x08070605u + 0x0C0B0A09u + 0x100F0E0Du);
    // Each of the four words is 0xFFFFFFFF, which is -1 modulo 2^32, so their sum is -4, or
    // 0xFFFFFFFC.
    const GS::Guid high(std::string("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"));
    EXPECT_EQ(ComputePaletteReferenceId(high), 0xFFFFFFFCu) << "the sum wraps modulo 2^32";
    EXPECT_EQ(PaletteReferenceId, ComputePaletteReferenceId(PaletteGuid));
    EXPECT_NE(PaletteGuid, GS::Guid());
}

// Checks the state between construction and the first showing, when the arranging code has not yet
// moved anything.
TEST_F(PaletteFixture, IsMadeHiddenWithItsEntriesWhereAddEntryPutThem)
{
    CreateOrnavoPalette();
    OrnavoPalette* palette = GetOrnavoPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->IsVisible());
    EXPECT_TRUE(palette->IsProcessingEvents());
    EXPECT_EQ(palette->GetMinClientWidth(), 40);
    EXPECT_EQ(palette->GetMinClientHeight(), 40);
    EXPECT_EQ(palette->GetTitle().ToUtf8(), "KavrinOrnavo");
    EXPECT_EQ(palette->GetGuid(), PaletteGuid);
    // This initial client size is also the first row of kLayouts, which two later tests depend on.
    EXPECT_EQ(palette->GetClientWidth(), 120);
    EXPECT_EQ(palette->GetClientHeight(), 180);
    EXPECT_EQ(palette->GetGrowType(), 3);
    EXPECT_EQ(palette->GetCloseType(), 4);
    EXPECT_EQ(DG::FindPalette(PaletteGuid), palette);

    const char* const labels[] = {"Wall", "Slab", "Roof", "Texture folder"};
    ASSERT_EQ(palette->Entries().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(labels[i]);
        const PaletteEntry& e = palette->Entries()[static_cast<std::size_t>(i)];
        // Entries start 49 apart, at y = 0, 49, 98 and 147. The captions sit at fixed offsets from
        // the icon: (+33, +8) beside it and (-11, +31) below it. ExpectArrangement expects the
        // same offsets after a layout.
        EXPECT_EQ(e.iconButton->GetRect(), DG::Rect(11, static_cast<Int16>(49 * i), 30, 30));
        EXPECT_EQ(e.iconButton->GetIcon().GetResourceId(), 32610 + i);
        EXPECT_EQ(e.iconButton->GetButtonForm(), 1);
        EXPECT_EQ(e.leftText->GetRect(), DG::Rect(44, static_cast<Int16>(49 * i + 8), 52, 16));
        EXPECT_EQ(e.centerText->GetRect(), DG::Rect(0, static_cast<Int16>(49 * i + 31), 52, 16));
        EXPECT_EQ(e.leftText->GetText().ToUtf8(), labels[i]);
        EXPECT_EQ(e.centerText->GetText().ToUtf8(), labels[i]);
        EXPECT_EQ(e.leftText->GetTruncation(), 0x1000);
        IO::Location iconFile;
        // Shows that the icon id and module stored in the button lead to a file through the
        // resources written in SetUp, not merely that the id is right.
        EXPECT_TRUE(RSGetIconFile(e.iconButton->GetIcon().GetResourceId(), e.iconButton->GetIcon().GetResourceModule(),
                                  &iconFile));
    }
    EXPECT_EQ(ButtonsEnabled(*palette), (std::vector<bool>{false, false, false, true})) << "nothing selected";
    // A second call must keep the existing object, since tests and callers hold pointers to it.
    CreateOrnavoPalette();
    EXPECT_EQ(GetOrnavoPalette(), palette) << "one palette at a time";
}

// ---- Arrangements ------------------------------------------------------------------------------------

enum class Captions { Beside, Above, None };

// One client size with its expected arrangement. The length of icons is also the number of entries
// expected to be visible.
struct LayoutCase {
    const char* name;
    Int16 width;
    Int16 height;
    Captions captions;
    std::vector<DG::Point> icons;  // of the entries placed, in entry order; the others are hidden
    // Compared only when captions is Beside; the other rows hold 0 as a filler.
    Int16 leftTextWidth;           // with captions beside
};

// Found by googletest through the argument's type, so a failing case is reported by its name
// instead of a dump of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Other tests pick rows 0, 1, 2 and 6 by index, so add new rows at the end. As an example of how
// the numbers hang together, in the 300x70 row the second column starts at x = 139, which is the
// caption offset 33 plus the caption width 106. In the 40 high rows, y = 5 centres a 30 high icon.
const LayoutCase kLayouts[] = {
    {"OneColumnBeside_120x180", 120, 180, Captions::Beside, {{0, 0}, {0, 44}, {0, 88}, {0, 132}}, 89},
    {"TwoByTwoBeside_300x70", 300, 70, Captions::Beside, {{0, 2}, {139, 2}, {0, 38}, {139, 38}}, 106},
    {"TwoByTwoAbove_110x110", 110, 110, Captions::Above, {{11, 3}, {67, 3}, {11, 59}, {67, 59}}, 0},
    {"OneColumnAbove_60x250", 60, 250, Captions::Above, {{15, 0}, {15, 61}, {15, 122}, {15, 183}}, 0},
    {"IconsWithLeftTexts_70x130", 70, 130, Captions::Beside, {{0, 0}, {0, 33}, {0, 66}, {0, 99}}, 39},
    {"OneRowOfIcons_200x40", 200, 40, Captions::None, {{0, 5}, {44, 5}, {88, 5}, {132, 5}}, 0},
    {"OneCell_40x40", 40, 40, Captions::None, {{0, 5}}, 0},
};

// Checks every entry against the case: placed entries at their icon place with the captions of the
// arrangement, the others wholly hidden.
void ExpectArrangement(const OrnavoPalette& palette, const LayoutCase& c)
{
    // ASSERT_EQ leaves only this helper, which is why it returns void; the calling test carries
    // on.
    ASSERT_EQ(palette.Entries().size(), 4u);
    for (std::size_t i = 0; i < palette.Entries().size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const PaletteEntry& e = palette.Entries()[i];
        // Entries past the end of icons must be hidden with both captions. For the 40x40 row these
        // are entries 1 to 3.
        if (i >= c.icons.size()) {
            EXPECT_FALSE(e.iconButton->IsVisible());
            EXPECT_FALSE(e.leftText->IsVisible());
            EXPECT_FALSE(e.centerText->IsVisible());
            continue;
        }
        const DG::Point icon = c.icons[i];
        EXPECT_TRUE(e.iconButton->IsVisible());
        EXPECT_EQ(e.iconButton->GetPosition(), icon);
        EXPECT_EQ(e.leftText->IsVisible(), c.captions == Captions::Beside);
        EXPECT_EQ(e.centerText->IsVisible(), c.captions == Captions::Above);
        if (c.captions == Captions::Beside) {
            // For the second entry of the 300x70 row the icon is at (139, 2), so its caption
            // belongs at (172, 10).
            EXPECT_EQ(e.leftText->GetPosition(), DG::Point(static_cast<Int16>(icon.x + 33), static_cast<Int16>(icon.y + 8)));
            EXPECT_EQ(e.leftText->GetWidth(), c.leftTextWidth);
        }
        if (c.captions == Captions::Above) {
            // For the last entry of the 110x110 row the icon is at (67, 59), so its caption
            // belongs at (56, 90).
            EXPECT_EQ(e.centerText->GetPosition(), DG::Point(static_cast<Int16>(icon.x - 11), static_cast<Int16>(icon.y + 31)));
        }
    }
}

class PaletteLayout : public PaletteFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PaletteLayout, ArrangesTheEntriesForTheClientSize)
{
    const LayoutCase& c = GetParam();
    OrnavoPalette& palette = Open();
    // Taken after opening, so that redraws caused by the opening itself are not credited to the
    // resize.
    const UInt32 redrawsBefore = palette.GetRedrawCount();
    std::string error;
    ASSERT_TRUE(host::UserResizePalette(host_, palette, c.width, c.height, &error)) << error;
    EXPECT_EQ(palette.GetClientWidth(), c.width);
    EXPECT_EQ(palette.GetClientHeight(), c.height);
    // The palette already has 120x180 when it opens, so for that row the resize changes nothing
    // and no redraw is demanded.
    if (c.width != 120 || c.height != 180) {
        EXPECT_GT(palette.GetRedrawCount(), redrawsBefore) << "a resize redraws";
    }
    ExpectArrangement(palette, c);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaletteLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Seven is also the least that kLayouts[6], used below, needs.
TEST(PaletteLayoutTable, IsNotEmpty) { EXPECT_GE(std::size(kLayouts), 7u); }

// Goes from one visible entry to four with captions above and then to four with captions beside.
// Each layout must therefore set visibility both ways: show what an earlier one hid and hide the
// kind of caption no longer used.
TEST_F(PaletteFixture, EntriesHiddenInASmallPaletteComeBackWhenItGrows)
{
    OrnavoPalette& palette = Open();
    std::string error;
    ASSERT_TRUE(host::UserResizePalette(host_, palette, 40, 40, &error)) << error;
    ExpectArrangement(palette, kLayouts[6]);
    ASSERT_TRUE(host::UserResizePalette(host_, palette, 110, 110, &error)) << error;
    ExpectArrangement(palette, kLayouts[2]);
    ASSERT_TRUE(host::UserResizePalette(host_, palette, 300, 70, &error)) << error;
    ExpectArrangement(palette, kLayouts[1]);
}

TEST_F(PaletteFixture, ItemsStayWhereAddEntryPutThemUntilTheFirstOpening)
{
    CreateOrnavoPalette();
    OrnavoPalette& palette = *GetOrnavoPalette();
    // This is the place from AddEntry. After Show the same icon is expected at (0, 44), with the
    // caption beside it in place of the one below.
    EXPECT_EQ(palette.Entries()[1].iconButton->GetPosition(), DG::Point(11, 49));
    EXPECT_TRUE(palette.Entries()[1].centerText->IsVisible());
    palette.Show(-32768);
    ExpectArrangement(palette, kLayouts[0]);
}

TEST(PaletteGridFit, FitsCellsToTheClientArea)
{
    PaletteGridFit fit;
    // Two columns of 149 and two rows of 34 take up 298 by 68, leaving 2 of the client area over
    // in each direction. The smallest cell passed in, 85 by 30, has room for the icon with a 52
    // wide caption starting at 33.
    EXPECT_TRUE(ComputeGridFit(PaletteGridArea{300, 70, 4}, 85, 30, &fit));
    EXPECT_EQ(fit.columns, 2);
    EXPECT_EQ(fit.rows, 2);
    EXPECT_EQ(fit.cellWidth, 149);
    EXPECT_EQ(fit.cellHeight, 34);
    // The result is false, yet the fit is still filled in, so a caller can use the partial grid.
    // With as many rows as columns it is the height that grows, from 30 to 40.
    EXPECT_FALSE(ComputeGridFit(PaletteGridArea{40, 40, 4}, 30, 30, &fit)) << "one cell for four entries";
    EXPECT_EQ(fit.columns, 1);
    EXPECT_EQ(fit.rows, 1);
    EXPECT_EQ(fit.cellWidth, 30) << "not fitted: the cell keeps its width";
    EXPECT_EQ(fit.cellHeight, 40);
    // Only one column of 52 and two rows of 47 go into 70 by 130, which is two cells for four
    // entries. In the layout table this size ends with captions beside the icons instead.
    EXPECT_FALSE(ComputeGridFit(PaletteGridArea{70, 130, 4}, 52, 47, &fit));
    EXPECT_EQ(fit.columns, 1);
    EXPECT_EQ(fit.rows, 2);
    EXPECT_EQ(fit.cellWidth, 70) << "more rows than columns: the width is fitted";
    EXPECT_EQ(fit.cellHeight, 47);
}

// ---- Control messages --------------------------------------------------------------------------------

TEST_F(PaletteFixture, VisibilityMessagesShowHideAndDestroy)
{
    // The helper starts from true when there is no palette, so false can only come from an answer
    // that was really written.
    EXPECT_FALSE(IsVisibleAnswer()) << "no palette: not visible";
    EXPECT_EQ(Send(PaletteMessageShow), NoError);
    EXPECT_EQ(GetOrnavoPalette(), nullptr) << "show does not make one";

    OrnavoPalette& palette = Open();
    // A second open message must neither make another palette nor add a second "shown" line to the
    // log checked below.
    Open();
    EXPECT_EQ(DG::LivePalettes().size(), 1u) << "open twice: one palette, shown";
    EXPECT_TRUE(palette.IsVisible());
    EXPECT_EQ(palette.GetLastPositionHint(), -32768);
    EXPECT_TRUE(IsVisibleAnswer());

    EXPECT_EQ(Send(PaletteMessageHide), NoError);
    EXPECT_FALSE(IsVisibleAnswer());
    EXPECT_EQ(Send(PaletteMessageShow), NoError);
    EXPECT_TRUE(IsVisibleAnswer());

    const std::string g = "{" + PaletteGuid.ToString() + "}";
    // Closing a visible palette hides it before destroying it, which accounts for the last two log
    // lines.
    EXPECT_EQ(Send(PaletteMessageClose), NoError);
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
    EXPECT_TRUE(DG::LivePalettes().empty());
    EXPECT_EQ(host_.GetShell().paletteLog,
              (std::vector<std::string>{"created " + g, "shown " + g, "hidden " + g, "shown " + g, "hidden " + g,
                                        "destroyed " + g}));
    EXPECT_FALSE(IsVisibleAnswer());
    EXPECT_EQ(Send(PaletteMessageIsVisible, nullptr), NoError) << "no answer place: nothing written";
}

TEST_F(PaletteFixture, OtherReferencesAndMessagesAreIgnored)
{
    // An id that differs by one must be ignored even for the open message, and the answer is still
    // NoError.
    EXPECT_EQ(PaletteControlCallback(static_cast<Int32>(PaletteReferenceId + 1), PaletteMessageOpen, nullptr), NoError);
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
    // Message numbers without a handler also return NoError and leave the palette unmade.
    EXPECT_EQ(Send(0), NoError);
    EXPECT_EQ(Send(8), NoError);
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
}

// Disabling first notes which entries are already off and then turns every item off. Enabling
// turns everything on except the noted entries. With nothing selected the list is {0, 1, 2}, so
// only Texture folder comes back.
TEST_F(PaletteFixture, DisableAndEnableRestoreTheRememberedEntries)
{
    OrnavoPalette& palette = Open();
    EXPECT_EQ(Send(PaletteMessageDisableItems), NoError);
    EXPECT_EQ(palette.DisabledEntries(), (std::vector<int>{0, 1, 2}));
    for (const DG::ItemBase* item : palette.GetItems())
        EXPECT_FALSE(item->IsEnabled());
    EXPECT_EQ(Send(PaletteMessageEnableItems), NoError);
    EXPECT_EQ(ButtonsEnabled(palette), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(palette.Entries()[0].leftText->IsEnabled()) << "the captions are enabled again";

    // Hidden: disabling does nothing and the older list stays; the next enable uses it.
    palette.Entries()[0].iconButton->Enable();
    EXPECT_EQ(Send(PaletteMessageHide), NoError);
    EXPECT_EQ(Send(PaletteMessageDisableItems), NoError);
    EXPECT_TRUE(palette.Entries()[3].iconButton->IsEnabled());
    EXPECT_EQ(palette.DisabledEntries(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Send(PaletteMessageEnableItems), NoError) << "hidden: nothing";
    EXPECT_EQ(Send(PaletteMessageShow), NoError);
    // The Wall button was enabled by hand before hiding. The list kept from the first disable
    // still names entry 0, so Wall is expected to be off again.
    EXPECT_EQ(Send(PaletteMessageEnableItems), NoError);
    EXPECT_EQ(ButtonsEnabled(palette), (std::vector<bool>{false, false, false, true}));
}

// The list belongs to the palette object and goes with it. After reopening, an enable without a
// preceding disable has no entries to leave out, so it also turns on buttons the selection had
// left off.
TEST_F(PaletteFixture, ANewPaletteRemembersNoDisabledEntries)
{
    Open();
    EXPECT_EQ(Send(PaletteMessageDisableItems), NoError);
    EXPECT_EQ(Send(PaletteMessageClose), NoError);
    OrnavoPalette& fresh = Open();
    EXPECT_TRUE(fresh.DisabledEntries().empty());
    EXPECT_EQ(Send(PaletteMessageEnableItems), NoError);
    EXPECT_EQ(ButtonsEnabled(fresh), (std::vector<bool>{true, true, true, true})) << "with no list, Roof ends enabled";
}

// The close box differs from PaletteMessageClose: it only hides, so the object and pointers to it
// stay valid, whereas the message destroys the palette.
TEST_F(PaletteFixture, CloseBoxHidesThePaletteAndKeepsIt)
{
    OrnavoPalette& palette = Open();
    std::string error;
    ASSERT_TRUE(host::UserClosePalette(host_, palette, &error)) << error;
    EXPECT_EQ(GetOrnavoPalette(), &palette);
    EXPECT_FALSE(palette.IsVisible());
}

// ---- Selection ---------------------------------------------------------------------------------------

struct SelectionCase {
    // The three flags say what gets selected and the last two what the buttons must then show.
    // Roof has no expected column because its button stays off in every case.
    const char* name;
    bool wall;
    bool slab;
    bool roof;
    bool wallEnabled;
    bool slabEnabled;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

// The Wall and Slab buttons are judged separately, so a mixed selection enables both. A roof
// neither enables a button nor turns one off, as SlabAndRoof shows.
const SelectionCase kSelections[] = {
    {"WallAndSlab", true, true, false, true, true},
    {"WallOnly", true, false, false, true, false},
    {"SlabAndRoof", false, true, true, false, true},
    {"RoofOnly", false, false, true, false, false},
    {"Nothing", false, false, false, false, false},
};

class PaletteSelection : public PaletteFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PaletteSelection, WallAndSlabButtonsFollowTheSelection)
{
    const SelectionCase& c = GetParam();
    OrnavoPalette& palette = Open();
    // Start from the opposite state, so that every button is seen to change or stay.
    palette.Entries()[0].iconButton->SetStatus(!c.wallEnabled);
    palette.Entries()[1].iconButton->SetStatus(!c.slabEnabled);
    std::vector<GS::Guid> selection;
    if (c.wall)
        selection.push_back(AddWall({0, 0}, {5, 0}));
    if (c.slab)
        selection.push_back(AddSlab());
    if (c.roof)
        selection.push_back(AddRoof());
    host_.UserSelect(selection);
    // The test asks for the update itself rather than relying on the selection change to trigger
    // it.
    palette.UpdateFromSelection();
    EXPECT_EQ(ButtonsEnabled(palette), (std::vector<bool>{c.wallEnabled, c.slabEnabled, false, true}));
    EXPECT_TRUE(AlertTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteSelection, ::testing::ValuesIn(kSelections),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST(PaletteSelectionTable, IsNotEmpty) { EXPECT_GE(std::size(kSelections), 4u); }

// When the selection itself cannot be read, the buttons keep their last state: Wall, enabled by
// the first update, stays enabled.
TEST_F(PaletteFixture, FailingSelectionQueryShowsMessage10AndKeepsTheButtons)
{
    OrnavoPalette& palette = Open();
    host_.UserSelect({AddWall({0, 0}, {5, 0})});
    palette.UpdateFromSelection();
    // Clears the calls made by the first update, so that the 1 in FailAt means the very next
    // selection query.
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailAt(ACAPI::HostOperation::HostGetSelection, 1, APIERR_GENERAL);
    palette.UpdateFromSelection();
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{Message10});
    EXPECT_EQ(ButtonsEnabled(palette), (std::vector<bool>{true, false, false, true}));
}

// Here the selection is read but its one element is not. The wall then counts as no wall, so the
// button goes off, and unlike a failed selection query this shows no alert.
TEST_F(PaletteFixture, UnreadableSelectedElementCountsAsNeither)
{
    OrnavoPalette& palette = Open();
    host_.UserSelect({AddWall({0, 0}, {5, 0})});
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailAt(ACAPI::HostOperation::HostGetElement, 1, APIERR_GENERAL);
    palette.UpdateFromSelection();
    EXPECT_EQ(ButtonsEnabled(palette), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(AlertTexts().empty());
}

// ---- Clicks ------------------------------------------------------------------------------------------

// Records the host's group suspension whenever a folder dialog opens, then cancels it.
class SuspensionWitness : public DG::Driver {
public:
    // SetDriver hands back the driver it replaces. The destructor puts that one back, so the
    // witness must live in a scope that ends before the next dialog meant for the scripted user.
    explicit SuspensionWitness(host::Host& host) : host_(host), previous_(DG::SetDriver(this)) {}
    ~SuspensionWitness() override { DG::SetDriver(previous_); }

    Int16 AnswerAlert(const DG::AlertView& a) override { return previous_->AnswerAlert(a); }
    std::optional<Int16> AnswerModalDialog(const DG::ModalDialogView& d) override { return previous_->AnswerModalDialog(d); }
    std::optional<IO::Location> AnswerFolderDialog(const IO::Location&) override
    {
        seen.push_back(host_.GetShell().suspendGroups);
        return std::nullopt;
    }
    // Palette events are passed on, so the host's own driver still hears of them while the witness
    // is in place.
    void PaletteCreated(DG::Palette& p) override { previous_->PaletteCreated(p); }
    void PaletteDestroyed(DG::Palette& p) override { previous_->PaletteDestroyed(p); }
    void PaletteShown(DG::Palette& p) override { previous_->PaletteShown(p); }
    void PaletteHidden(DG::Palette& p) override { previous_->PaletteHidden(p); }

    std::vector<bool> seen;

private:
    host::Host& host_;
    DG::Driver* previous_;
};

class PaletteSuspension : public PaletteFixture, public ::testing::WithParamInterface<bool> {};

// Both starting values are needed. Starting off shows that the click turns the suspension on;
// starting on shows that the old value is restored instead of simply being cleared.
TEST_P(PaletteSuspension, IsOnDuringTheCommandAndAsBeforeAfterIt)
{
    const bool before = GetParam();
    Open();
    host_.GetShell().suspendGroups = before;
    {
        SuspensionWitness witness(host_);
        ASSERT_TRUE(Click("Texture folder"));
        EXPECT_EQ(witness.seen, std::vector<bool>{true});
    }
    EXPECT_EQ(host_.GetShell().suspendGroups, before);
    EXPECT_EQ(host_.GetUndo().Depth(), 0u) << "the folder command is not undoable";

    // The second half takes the Wall command down its cancelled path, where the suspension must be
    // restored as well. The update comes first because a disabled button cannot be clicked.
    host_.UserSelect({AddWall({0, 0}, {5, 0})});
    GetOrnavoPalette()->UpdateFromSelection();
    ASSERT_TRUE(Click("Wall"));  // the settings dialog is cancelled: nothing tiled
    EXPECT_EQ(host_.GetShell().suspendGroups, before);
}

INSTANTIATE_TEST_SUITE_P(Initially, PaletteSuspension, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// Without a readable earlier state the click treats it as off. The suspension therefore ends off
// here, although it was on before.
TEST_F(PaletteFixture, SuspensionThatCannotBeReadIsSwitchedOffAfterTheClick)
{
    Open();
    host_.GetShell().suspendGroups = true;
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailAt(ACAPI::HostOperation::HostIsSuspendGroupsOn, 1, APIERR_GENERAL);
    ASSERT_TRUE(Click("Texture folder"));
    EXPECT_FALSE(host_.GetShell().suspendGroups);
}

TEST_F(PaletteFixture, WallButtonTilesTheSelectedWallAsOneUndoStep)
{
    const host::LoadResult part =
        host_.GetLibraries().AddPartText(TilePartText(WallTilePartId, "Wall tile"), "wall.part");
    ASSERT_TRUE(part.Ok()) << part.message;
    // This setting outlives a single test, so it is put back to its defaults before the tiles are
    // counted.
    CurrentWallSideSegments() = WallSideSegments{};
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    Open();
    host_.UserSelect({wall});
    GetOrnavoPalette()->UpdateFromSelection();
    // Both answers are queued before the click because the command asks for them while the click
    // is still running: first the tool settings, then a point. The point (2, 1) lies to one side
    // of the wall on y = 0.
    host_.GetUser().AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    host_.GetUser().AddPointInput(PointInputAnswer::Click({2, 1, 0}, {{2, 1, 0}}));

    ASSERT_TRUE(Click("Wall"));

    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(host_.GetProject().Elements(host::ElementType::Object).size(), 1u) << "one tile on side A";
    // Exactly one history entry means that a single undo takes back everything the click did.
    EXPECT_EQ(host_.GetUndo().Texts(), std::vector<std::string>{"Ornavo API Function"});
    EXPECT_TRUE(host_.GetJournal().Texts(host::JournalKind::HostError).empty());
}

// With nothing selected, Roof is off from the opening. The refusal has to come before any command
// starts, hence the empty undo history.
TEST_F(PaletteFixture, DisabledButtonsCannotBeClicked)
{
    OrnavoPalette& palette = Open();
    std::string error;
    EXPECT_FALSE(host::UserClickPaletteButton(host_, palette, "Roof", -1, &error));
    EXPECT_EQ(error, "the item is disabled");
    EXPECT_EQ(host_.GetUndo().Depth(), 0u);
}

}  // namespace
