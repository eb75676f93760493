// Tile objects and links against the fake host: the kt_coords rows, one tile's record, links, script
// and borrowed parameter list, and the link queries with their observer rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACAPI/ParameterOwner.hpp"
#include "operation/FakeTileHost.hpp"
#include "operation/TileObjects.hpp"
#include "tiles/TilePolygon.hpp"

namespace {

using namespace tiletest;

// The outline is counter-clockwise and does not repeat its first point. It therefore takes 4 + 1 =
// 5 rows once the closing row is added.
TilePolygon UnitSquare()
{
    TilePolygon p;
    for (const API_Coord& c : {API_Coord{0, 0}, API_Coord{1, 0}, API_Coord{1, 1}, API_Coord{0, 1}})
        p.AppendOutlinePoint(c);
    return p;
}

// The tests own params_ and lend it to the code under test. It may hold value handles made by that
// code, which are released together with the list.
class TileObjectsTest : public TileHostTest {
protected:
    void TearDown() override
    {
        ReleaseParams(&params_);
        TileHostTest::TearDown();
    }

    // The fake's copy of created tile i's entry named name (fails when absent).
    const FakeParam& CreatedParam(std::size_t i, const std::string& name) const
    {
        // These are the values the fake copied when the tile was created, so later writes to the
        // borrowed list do not show here.
        for (const FakeParam& p : host_.created.at(i).params)
            if (p.name == name)
                return p;
        ADD_FAILURE() << name << " missing";
        // The failure above does not end the test and the function returns a reference, so the
        // fallback must outlive the call.
        static const FakeParam none{};
        return none;
    }

    TileTemplate Template() const
    {
        // Zeroed first, then filled with distinct, non-default values, so that a field which is
        // lost or replaced during creation can be noticed.
        TileTemplate t = {};
        t.header.type = API_ObjectID;
        t.header.variation = API_ObjectVariation;
        t.header.guid = FakeTileHost::MakeGuid(77);  // a template taken from an existing tile
        t.header.floorInd = 5;
        t.header.layer = 3;
        t.object.libIndex = 12;
        t.object.pos = {4, 5};
        t.object.angle = 0.25;
        t.object.level = 1.5;
        t.object.a = 0.6;
        t.object.b = 0.4;
        t.object.wallTileOption = true;
        t.object.mirrored = true;
        return t;
    }

    GSHandle params_ = nullptr;
};

// ---- kt_coords ----

struct CoordsCase {
    const char* name;
    std::vector<std::vector<API_Coord>> holes;
    // Each row is a status, x and y. The status is 0 for a contour's points and −1 for the row
    // that closes the contour.
    std::vector<double> rows;  // flattened rows × 3
};

class CoordsRowsTest : public TileObjectsTest, public ::testing::WithParamInterface<CoordsCase> {};

TEST_P(CoordsRowsTest, OutlineThenHolesEachClosedWithItsFirstPoint)
{
    const CoordsCase& c = GetParam();
    TilePolygon polygon = UnitSquare();
    for (const auto& hole : c.holes) {
        TilePolygon::Ring ring;
        for (const API_Coord& p : hole)
            ring.Push(p);
        polygon.AddHole(ring);
    }
    params_ = MakeParams({"kt_coords"});
    API_ElementExtraData extra = {};
    // The extra data only points to the list. The fixture still owns and releases it.
    extra.params = params_;
    WriteCoordsParameter(polygon, extra);

    const API_AddParType& entry = BMHandleData<API_AddParType>(params_)[0];
    // The first dimension counts rows, not values: 15 numbers for the plain square give 5.
    EXPECT_EQ(entry.dim1, static_cast<Int32>(c.rows.size() / 3));
    EXPECT_EQ(entry.dim2, 3);
    EXPECT_EQ(ArrayOf(params_, 0), c.rows);
}

// The triangle hole adds 3 + 1 rows to the square's 5, giving 9. The closed ring adds 4 + 1,
// giving 10, because its repeated point is kept as an ordinary row before the closing one. The
// empty ring adds nothing, not even a closing row.
const CoordsCase kCoordsCases[] = {
    {"NoHole", {}, {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0}},
    {"OneTriangleHole",
     {{{0.2, 0.2}, {0.6, 0.2}, {0.4, 0.7}}},
     {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0,  //
      0, 0.2, 0.2, 0, 0.6, 0.2, 0, 0.4, 0.7, -1, 0.2, 0.2}},
    // A ring that repeats its first point (as face polygons do) still gets its closing row.
    {"ClosedHoleAndEmptyHole",
     {{{0.2, 0.2}, {0.6, 0.2}, {0.4, 0.7}, {0.2, 0.2}}, {}},
     {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0,  //
      0, 0.2, 0.2, 0, 0.6, 0.2, 0, 0.4, 0.7, 0, 0.2, 0.2, -1, 0.2, 0.2}},
};

TEST(CoordsRowsTable, IsNotEmpty) { EXPECT_GT(std::size(kCoordsCases), 0u); }

INSTANTIATE_TEST_SUITE_P(Polygons, CoordsRowsTest, ::testing::ValuesIn(kCoordsCases),
                         [](const ::testing::TestParamInfo<CoordsCase>& info) { return std::string(info.param.name); });

// ---- CreateTileObject ----

TEST_F(TileObjectsTest, CreatesTheTileFromTheTemplateThenLinksAndRunsItsScript)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    params_ = MakeParams({"kt_coords", "kt_wall_length"});
    // Story 2 is passed although the template says 5, so the check on floorInd shows which of the
    // two wins.
    CreateTileObject(wall, 2, Template(), params_, UnitSquare(), TileLinkFlag::TileSideB);

    ASSERT_EQ(host_.created.size(), 1u);
    const API_ElementRecord& r = host_.created[0].record;
    EXPECT_EQ(r.header.type, UInt32{API_ObjectID});
    EXPECT_EQ(r.header.variation, API_ObjectVariation);
    EXPECT_EQ(r.header.floorInd, 2) << "the source's story, not the template's";
    EXPECT_EQ(r.header.layer, 3);
    EXPECT_EQ(r.header.slabTileOption, 0) << "a wall tile keeps the template's value";
    const TileTemplate t = Template();
    // Comparing the bytes also covers the fields that the test does not name, such as position,
    // angle, level and mirroring.
    EXPECT_EQ(std::memcmp(&r.object, &t.object, sizeof t.object), 0) << "the object form is the template's";

    const API_Guid tile = r.header.guid;
    // The order is part of the contract. The tile must exist before it can be linked, because both
    // links need its guid. The script runs once the links are in place, and the extra data is
    // disposed of last.
    const std::vector<std::string> expectedCalls = {"HostCreateElement", "HostLinkElements", "HostLinkElements",
                                                    "HostRunParameterScript", "HostDisposeElementExtraData"};
    EXPECT_EQ(host_.calls, expectedCalls);
    ASSERT_EQ(host_.links.size(), 2u);
    EXPECT_TRUE(host_.links[0].from == wall && host_.links[0].to == tile);
    // Side B is flag 3 on the link from the wall to the tile. The link back from the tile carries
    // 5, so the two directions can be told apart by flag alone.
    EXPECT_EQ(host_.links[0].flag, 3u);
    EXPECT_TRUE(host_.links[1].from == tile && host_.links[1].to == wall);
    EXPECT_EQ(host_.links[1].flag, 5u);
    EXPECT_EQ(host_.scriptFlags, std::vector<UInt32>{API_ScriptRunAfterCreation});
    EXPECT_TRUE(host_.observed.empty()) << "tiles are not observed";

    EXPECT_EQ(CreatedParam(0, "kt_coords").dim1, 5) << "the outline is written before the host copies the list";
}

TEST_F(TileObjectsTest, SlabTileCarriesTheSlabTileOption)
{
    const API_Guid slab = host_.AddElement(API_SlabID);
    params_ = MakeParams({"kt_coords"});
    TileTemplate t = Template();
    // Set to 0 so that the 1 found in the created record can only come from the creation itself.
    t.header.slabTileOption = 0;
    CreateTileObject(slab, 0, t, params_, UnitSquare(), TileLinkFlag::TileSlab);
    ASSERT_EQ(host_.created.size(), 1u);
    EXPECT_EQ(host_.created[0].record.header.slabTileOption, 1);
    EXPECT_EQ(host_.links.at(0).flag, 4u);
}

// Two tiles are made from one list. Creation must neither free the list nor leave handles behind,
// and each tile must keep its own outline.
TEST_F(TileObjectsTest, BorrowedListStaysValidAndHoldsTheLastOutline)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    params_ = MakeParams({"kt_coords"});
    TilePolygon triangle;
    for (const API_Coord& c : {API_Coord{0, 0}, API_Coord{2, 0}, API_Coord{0, 2}})
        triangle.AppendOutlinePoint(c);
    const UInt32 liveBefore = GS::GetLiveHandleCount() + 1;  // the list's value handle is made by the first write
    CreateTileObject(wall, 0, Template(), params_, UnitSquare(), TileLinkFlag::TileSideA);
    // The second outline is shorter, with 4 rows after 5. It must replace the first completely and
    // reuse the value handle made by the first call, otherwise the live count below would rise.
    CreateTileObject(wall, 0, Template(), params_, triangle, TileLinkFlag::TileSideA);

    EXPECT_EQ(GS::GetLiveHandleCount(), liveBefore) << "the list and its one value handle, nothing more";
    EXPECT_EQ(BMGetHandleSize(params_), static_cast<Int32>(sizeof(API_AddParType)));
    EXPECT_EQ(ArrayOf(params_, 0), (std::vector<double>{0, 0, 0, 0, 2, 0, 0, 0, 2, -1, 0, 0}));
    // The first tile still has its 5 rows after the list was overwritten, since the fake copied
    // the list at creation.
    EXPECT_EQ(CreatedParam(0, "kt_coords").dim1, 5);
    EXPECT_EQ(CreatedParam(1, "kt_coords").dim1, 4);
}

// A missing kt_coords entry is no error: the outline is dropped, and the tile is created and
// linked both ways all the same. The entry that is present must stay untouched.
TEST_F(TileObjectsTest, ListWithoutCoordsStillGivesALinkedTile)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    params_ = MakeParams({"kt_wall_length"});
    CreateTileObject(wall, 0, Template(), params_, UnitSquare(), TileLinkFlag::TileSideA);
    ASSERT_EQ(host_.created.size(), 1u);
    EXPECT_EQ(host_.links.size(), 2u);
    EXPECT_EQ(BMHandleData<API_AddParType>(params_)[0].array, nullptr);
}

TEST_F(TileObjectsTest, ListWithTwoCoordsEntriesGetsBothWritten)
{
    const API_Guid wall = host_.AddWall({0, 0}, {5, 0});
    params_ = MakeParams({"kt_coords", "kt_coords"});
    CreateTileObject(wall, 0, Template(), params_, UnitSquare(), TileLinkFlag::TileSideA);
    EXPECT_EQ(ArrayOf(params_, 0), ArrayOf(params_, 1));
    // Five rows of three values, so the second entry got the whole outline and the equality above
    // did not just compare two empty arrays.
    EXPECT_EQ(ArrayOf(params_, 1).size(), 15u);
}

// ---- Links ----

TEST_F(TileObjectsTest, HasElementLinksCountsAnyNonZeroFlag)
{
    const API_Guid a = host_.AddElement(API_WallID);
    const API_Guid b = host_.AddElement(API_ObjectID);
    EXPECT_FALSE(HasElementLinks(a)) << "no links";
    host_.Link(a, b, 0);
    EXPECT_FALSE(HasElementLinks(a)) << "only a zero flag";
    // This link leaves b, so it counts for b. The queries look at links that start from the
    // element.
    host_.Link(b, a, 5);
    EXPECT_TRUE(HasElementLinks(b)) << "a tile's back link alone";
    // The link with flag 5 still exists. Only reading its flag fails, and the answer falls back to
    // false instead of reporting an error.
    host_.failGetLinkFlags = true;
    EXPECT_FALSE(HasElementLinks(b)) << "an unreadable flag counts as 0";
    host_.failGetLinkFlags = false;
    host_.failGetLinks = true;
    EXPECT_FALSE(HasElementLinks(b)) << "a failed link query counts as no links";
}

TEST_F(TileObjectsTest, LinkDependencyTwiceMakesOneLinkAndOneObserver)
{
    const API_Guid a = host_.AddElement(API_WallID);
    const API_Guid b = host_.AddElement(API_WallID);
    LinkDependency(a, b);
    // The repeated call finds b among a's links and stops there, so callers may link the same pair
    // any number of times.
    LinkDependency(a, b);
    ASSERT_EQ(host_.links.size(), 1u);
    EXPECT_EQ(host_.links[0].flag, 1u);
    EXPECT_EQ(host_.observed.size(), 1u);
    EXPECT_EQ(host_.CountCalls("HostLinkElements"), 1) << "the second call asks nothing of the host but its links";
}

TEST_F(TileObjectsTest, LinkDependencyChangesNothingWhenAnyLinkToTheTargetExists)
{
    const API_Guid tile = host_.AddElement(API_ObjectID);
    const API_Guid wall = host_.AddElement(API_WallID);
    // The existing link is a tile's back link with flag 5, not a dependency with flag 1. It still
    // blocks the new link, because only the target is compared.
    host_.Link(tile, wall, 5);
    LinkDependency(tile, wall);
    EXPECT_EQ(host_.links.size(), 1u);
    EXPECT_TRUE(host_.observed.empty());
    EXPECT_EQ(host_.CountCalls("HostGetLinkFlags"), 0) << "the link to the target ends the walk before its flag";
}

TEST_F(TileObjectsTest, LinkDependencyObservesOnlyASourceWithoutFlaggedLinks)
{
    const API_Guid a = host_.AddElement(API_WallID);
    const API_Guid tile = host_.AddElement(API_ObjectID);
    const API_Guid b = host_.AddElement(API_WallID);
    const API_Guid c = host_.AddElement(API_WallID);
    // Flag 2 marks a link to a side A tile, which is non-zero and so stands for an element already
    // observed. The dependency link is still added, giving two links from a.
    host_.Link(a, tile, 2);
    LinkDependency(a, b);
    EXPECT_TRUE(host_.observed.empty()) << "a wall that carries tiles is observed already";
    EXPECT_EQ(host_.LinksFrom(a).size(), 2u);

    host_.Link(c, tile, 0);
    LinkDependency(c, b);
    // Whether the source has flagged links must be judged without the new link: its own flag 1
    // would otherwise make every source look observed.
    EXPECT_EQ(host_.observed, std::vector<API_Guid>{c}) << "a zero flag does not count";
    EXPECT_EQ(host_.LinksFrom(c).back().flag, 1u);
}

TEST_F(TileObjectsTest, DeleteTilesOfElementFollowsOnlyTileFlags)
{
    const API_Guid wall = host_.AddElement(API_WallID);
    const API_Guid t2 = host_.AddElement(API_ObjectID);
    const API_Guid other = host_.AddElement(API_WallID);
    const API_Guid t3 = host_.AddElement(API_ObjectID);
    const API_Guid t4 = host_.AddElement(API_ObjectID);
    host_.Link(wall, t2, 2);
    host_.Link(wall, other, 1);
    host_.Link(wall, t3, 3);
    host_.Link(wall, t4, 4);
    // Flags 1 and 5 frame the tile flags 2 to 4. A dependency link leads to another wall and a
    // back link leads to a tile's source, so following either would delete an element that is not
    // a tile of this one.
    host_.Link(wall, host_.AddElement(API_ObjectID), 5);
    DeleteTilesOfElement(wall);
    ASSERT_EQ(host_.deletions.size(), 1u);
    // All tiles go in a single delete call, in the order of the links.
    EXPECT_EQ(host_.deletions[0], (std::vector<API_Guid>{t2, t3, t4}));
}

TEST_F(TileObjectsTest, DeleteTilesOfElementWithFlagsOneAndFiveOnlyCallsNoDelete)
{
    const API_Guid wall = host_.AddElement(API_WallID);
    host_.Link(wall, host_.AddElement(API_WallID), 1);
    host_.Link(wall, host_.AddElement(API_ObjectID), 5);
    DeleteTilesOfElement(wall);
    // From here on every flag reads as 0, so even the new link with flag 2 is not taken for a
    // tile. An unreadable flag leads to keeping an element, never to deleting it.
    host_.failGetLinkFlags = true;
    host_.Link(wall, host_.AddElement(API_ObjectID), 2);
    DeleteTilesOfElement(wall);  // the tile link's flag cannot be read: 0
    // With nothing to delete, the host is not called with an empty list either.
    EXPECT_EQ(host_.CountCalls("HostDeleteElements"), 0);
}

}  // namespace
