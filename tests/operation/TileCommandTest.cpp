// The tile command against the fake host: screening the selection, the messages of a refused
// selection, handing walls and slabs on, clearing the selection, and no exception escaping.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "operation/Messages.hpp"
#include "operation/PlacementTestFixture.hpp"
#include "operation/TileCommand.hpp"
#include "operation/TilePartIds.hpp"

namespace {

class TileCommandTest : public PlacementTest {};

TEST_F(TileCommandTest, NoSelectionShowsMessage10AndNothingElse)
{
    fake.selectionHasMarquee = true;  // released although the query failed
    TileCommand();
    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgNoElementSelected});
    EXPECT_TRUE(fake.searched.empty());
    EXPECT_TRUE(fake.dialogsOpened.empty());
    // The command leaves the host's selection alone when it had nothing to work on.
    EXPECT_EQ(fake.deselectCalls, 0);
}

TEST_F(TileCommandTest, FailedSelectionQueryShowsMessage10)
{
    fake.Select(AddStraightWall());
    // The wall is really selected, so only the error code can lead to the message. A failed query
    // is reported in the same way as an empty selection.
    fake.selectionError = APIERR_GENERAL;
    TileCommand();
    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgNoElementSelected});
    EXPECT_TRUE(fake.searched.empty());
}

TEST_F(TileCommandTest, OneWallIsPlacedThenTheSelectionIsCleared)
{
    const API_Guid wall = AddStraightWall();
    fake.Select(wall);
    fake.selectionHasMarquee = true;
    // Answers are queued before the command runs, because it asks for the part and the point
    // within the one call.
    fake.dialogAnswers.push_back({true, WallPart});
    fake.pointAnswers.push_back({{}, false, {2, 1, 0}});

    TileCommand();

    EXPECT_EQ(fake.searched, std::vector<std::string>{WallTilePartId});
    // The wall itself becomes observed. This is what tells a completed placement from a cancelled
    // one, as no tile is created for a wall in this fake.
    EXPECT_EQ(fake.observed, std::vector<API_Guid>{wall});
    EXPECT_EQ(fake.deselectCalls, 1);
    EXPECT_TRUE(fake.alerts.empty());
}

TEST_F(TileCommandTest, SelectionIsClearedAlsoWhenThePlacementIsCancelledOrStopped)
{
    const API_Guid wall = AddStraightWall();
    fake.Select(wall);
    // The first run ends at the dialog, whose answer is a refusal. It still counts as a handled
    // selection, so the deselect follows.
    fake.dialogAnswers.push_back({false, 0});
    TileCommand();
    EXPECT_EQ(fake.deselectCalls, 1);

    // The wall is selected again because the first run ended with a deselect. With the part list
    // emptied, the second run stops at the library search, before it could need a dialog answer.
    fake.Select(wall);
    fake.parts.clear();
    TileCommand();
    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgLibraryNotFound});
    // The counter runs on over both commands, so 2 means one deselect for each.
    EXPECT_EQ(fake.deselectCalls, 2);
}

// One unsupported element refuses the whole selection: the wall beside it is not tiled either. The
// refusal comes before the library search and the dialog, and both elements stay selected so that
// the user can correct the choice.
TEST_F(TileCommandTest, WallAndColumnShowMessage13AndKeepTheSelection)
{
    fake.Select(AddStraightWall());
    fake.Select(fake.AddElement(API_ColumnID));
    TileCommand();
    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgUnsupportedSelection});
    EXPECT_TRUE(fake.searched.empty());
    EXPECT_TRUE(fake.dialogsOpened.empty());
    EXPECT_EQ(fake.deselectCalls, 0);
    EXPECT_EQ(fake.selection.size(), 2u);
}

// A roof also refuses the whole selection, but without a message, unlike a column. A change that
// merges the two kinds of refusal would break either this test or the one before it.
TEST_F(TileCommandTest, WallAndRoofDoNothingAndShowNothing)
{
    fake.Select(AddStraightWall());
    fake.Select(fake.AddElement(API_RoofID));
    TileCommand();
    EXPECT_TRUE(fake.alerts.empty());
    EXPECT_TRUE(fake.searched.empty());
    EXPECT_EQ(fake.deselectCalls, 0);
    EXPECT_EQ(fake.selection.size(), 2u);
}

// The slab comes first in the selection and decides the part for the whole run: one search, one
// dialog answer and one point serve both elements.
TEST_F(TileCommandTest, SlabThenWallAreBothTiledWithTheSlabPart)
{
    const API_Guid slab = fake.AddSlab({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    const API_Guid wall = AddStraightWall();
    fake.Select(slab);
    fake.Select(wall);
    fake.dialogAnswers.push_back({true, SlabPart});
    fake.pointAnswers.push_back({{}, false, {2, 1, 0}});

    TileCommand();

    EXPECT_EQ(fake.searched, std::vector<std::string>{SlabTilePartId});
    // The single created object is the slab's. The wall gives no face polygon in this fake, so its
    // handling shows only in the list of observed elements, which follows the selection order.
    ASSERT_EQ(fake.created.size(), 1u);
    EXPECT_EQ(fake.created[0].object.libIndex, SlabPart);
    EXPECT_EQ(fake.observed, (std::vector<API_Guid>{slab, wall}));
    EXPECT_EQ(fake.deselectCalls, 1);
}

TEST_F(TileCommandTest, AnExceptionInThePlacementDoesNotEscapeAndTheSelectionIsCleared)
{
    fake.Select(AddStraightWall());
    fake.dialogAnswers.push_back({true, WallPart});
    fake.throwFromPointInput = true;

    EXPECT_NO_THROW(TileCommand());

    // One request proves that the run got as far as the point input, so the exception was really
    // thrown and the test did not pass by stopping earlier.
    EXPECT_EQ(fake.pointRequests.size(), 1u);
    EXPECT_TRUE(fake.observed.empty());
    // Clearing the selection must therefore also happen on the exception path, not just after a
    // normal return.
    EXPECT_EQ(fake.deselectCalls, 1);
    // The run's parameter list went with the exception (the fixture counts the handles).
}

// ---- FilterTileableElement --------------------------------------------------------------------------

struct FilterCase {
    const char* name;
    UInt32 recordType;  // the element's own type
    UInt32 givenType;   // the type the host told from its neig
    // False makes the fake refuse to read the element's record.
    bool readable;
    // True expects the element's own guid as the result, false expects the null guid.
    bool accepted;
    // True expects exactly one alert, false expects none at all.
    bool message13;
};

class FilterTileableElementTest : public PlacementTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTileableElementTest, AcceptsOnlyWallsAndSlabs)
{
    const FilterCase& c = GetParam();
    // The element is stored with recordType while the filter is told givenType, so a case can make
    // the two disagree.
    const API_Guid guid = fake.AddElement(c.recordType);
    if (!c.readable)
        fake.unreadable.push_back(guid);
    API_Neig neig = {};
    neig.guid = guid;

    const API_Guid result = FilterTileableElement(neig, c.givenType);

    EXPECT_EQ(result, c.accepted ? guid : APINULLGuid);
    EXPECT_EQ(fake.alerts, c.message13 ? std::vector<Int32>{MsgUnsupportedSelection} : std::vector<Int32>{});
}

// Both types have a say. A given type of 0 is refused with the message even though the record is a
// wall, while a given wall whose record is a roof is refused silently. An unreadable element is
// silent too, so a missing message does not mean that the element was accepted.
const FilterCase FilterCases[] = {
    {"Wall", API_WallID, API_WallID, true, true, false},
    {"Slab", API_SlabID, API_SlabID, true, true, false},
    {"RoofSilently", API_RoofID, API_RoofID, true, false, false},
    {"ColumnWithMessage", API_ColumnID, API_ColumnID, true, false, true},
    {"OpeningWithMessage", API_OwnedElemID, API_OwnedElemID, true, false, true},
    {"UnknownTypeWithMessage", API_WallID, 0, true, false, true},
    {"UnreadableWallSilently", API_WallID, API_WallID, false, false, false},
    {"RecordDecidesOverNeig", API_RoofID, API_WallID, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, FilterTileableElementTest, ::testing::ValuesIn(FilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// An empty table would leave the parameterized test without a single case, so its size is checked
// on its own.
TEST(FilterTileableElementTable, IsNotEmpty) { EXPECT_GT(sizeof(FilterCases) / sizeof(FilterCases[0]), 0u); }

TEST_F(TileCommandTest, UnknownNeigIdShowsMessage13)
{
    // The element is a proper wall, and only the neig id attached to it is unknown. The id must
    // lead to a refusal with the message, and the selection is kept.
    fake.Select(AddStraightWall(), 0x7777);
    TileCommand();
    EXPECT_EQ(fake.alerts, std::vector<Int32>{MsgUnsupportedSelection});
    EXPECT_EQ(fake.deselectCalls, 0);
}

}  // namespace
