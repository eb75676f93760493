// Tiling one wall side or a slab top through the add-on's own code, against the simulated host: the
// tiles it leaves in the project, their placement, parameters and links, the dependency links of
// connected walls, the observers, and that no handle is left alive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "Ornavo/HostOperations.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "host/LibraryTestData.hpp"
#include "library/Libraries.hpp"
#include "operation/TileElementSide.hpp"

namespace {

// Runs TileElementSide on elements of a simulated project and then reads the project back.
// TileSession owns the host and the parameter handle, and the fixture wraps one session so that it
// can compare the live handle count before and after. A test picks a tile part with UsePart, adds
// its elements, calls Tile and then checks objects, links and observers. UsePart has to come
// before Tile, which passes on the template and handle filled there. RingsOf and BoxOf turn the
// stored coordinate table into outlines to compare with the expected face. The last test creates
// its sessions directly and repeats the tiling with one host call failing each time.
constexpr double kPi = 3.14159265358979323846;

// A host of this build's interface version with the test tile parts loaded and its table installed
// in the add-on; the Object tool's defaults, preset to a tile part, give the template and the list
// as the settings dialog leaves them.
class TileSession {
public:
    // The table and context go in before any test code calls a Host function. The load is checked
    // with EXPECT because ASSERT returns from the function, which a constructor does not allow.
    TileSession() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
        const host::LoadResult loaded = host_.GetLibraries().AddFolder(testdata::LibraryFolder());
        EXPECT_TRUE(loaded.Ok()) << loaded.message;
    }
    ~TileSession()
    {
        // Still null when UsePart was not called or stopped early. The handle is released before
        // the leak report is read, since it would otherwise count as left alive.
        if (params_ != nullptr) {
            EXPECT_EQ(HostDisposeParameterHandle(&params_), NoError);
        }
        EXPECT_EQ(host_.LeakReportText(), "");
        ResetHostFunctionTable();
    }
    // The session owns params_ as a plain handle, so a copy would dispose it a second time.
    TileSession(const TileSession&) = delete;
    TileSession& operator=(const TileSession&) = delete;

    // Call it once per session: params_ is overwritten without being disposed, so a second call
    // would leave the first handle alive. A failed ASSERT leaves only this method, and the calling
    // test runs on.
    void UsePart(const char* uniqueId)
    {
        const host::LibraryPart* part = host_.GetLibraries().FindByUniqueId(uniqueId);
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(host_.GetLibraries().SetObjectToolPart(part->index), NoError);
        libIndex_ = part->index;
        // Cleared first, so that only the type and variation set here go into the request for the
        // defaults.
        template_ = {};
        template_.header.type = API_ObjectID;
        template_.header.variation = API_ObjectVariation;
        API_ElementExtraData extra = {};
        ASSERT_EQ(HostGetElementDefaults(&template_, &extra), NoError);
        // The session takes over the handle from the local extra data and keeps it until its
        // destructor, so several Tile calls can share it.
        params_ = extra.params;
        ASSERT_NE(params_, nullptr);
    }

    GS::Guid AddWall(host::Vec2 begin, host::Vec2 end, bool flipped = false, double height = 3.0)
    {
        host::Wall w;
        w.begin = begin;
        w.end = end;
        w.flipped = flipped;
        w.height = height;
        const host::EditResult made = host_.GetProject().AddWall(w);
        EXPECT_TRUE(made.Ok()) << made.message;
        return made.guid;
    }

    // The counter-clockwise square (2, 3), (2, 4), (1, 4), (1, 3) at level 0.25 + 0.2.
    GS::Guid AddSlab()
    {
        host::Slab s;
        s.polygon = host::MakeHostPolygon({host::ContourInput{{{2, 3}, {2, 4}, {1, 4}, {1, 3}}, {}}});
        s.level = 0.25;
        s.topOffset = 0.2;
        const host::EditResult made = host_.GetProject().AddSlab(s);
        EXPECT_TRUE(made.Ok()) << made.message;
        return made.guid;
    }

    // One side tiled inside an undoable command, as the tile command runs it.
    void Tile(const GS::Guid& element, API_Sector segment, bool sideIsA)
    {
        // The lambda returns NoError whatever the tiling did, so the check below covers the
        // undoable command itself. Whether tiles were made has to be read from the project
        // afterwards.
        const GSErrCode result = host_.RunUndoable("Tile", [&] {
            TileElementSide(SideReference{element.ToApiGuid(), segment}, template_, params_, sideIsA);
            return NoError;
        });
        EXPECT_EQ(result, NoError);
    }

    host::Host host_;
    TileTemplate template_ = {};
    GSHandle params_ = nullptr;
    Int32 libIndex_ = 0;
};

class TileElementSideHostTest : public ::testing::Test {
protected:
    // The order of the members matters: the handles are counted before the session creates its
    // own, and host_ refers into the session, which must exist by then.
    TileElementSideHostTest() : liveAtStart_(GS::GetLiveHandleCount()), session_(new TileSession), host_(session_->host_) {}

    void TearDown() override
    {
        // The session is destroyed here and not with the fixture, so that its handles are gone
        // when the count is compared. From here on host_ must not be used.
        session_.reset();
        EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_);
    }

    void UsePart(const char* uniqueId) { session_->UsePart(uniqueId); }
    GS::Guid AddWall(host::Vec2 begin, host::Vec2 end, bool flipped = false, double height = 3.0)
    {
        return session_->AddWall(begin, end, flipped, height);
    }
    void Tile(const GS::Guid& element, API_Sector segment, bool sideIsA) { session_->Tile(element, segment, sideIsA); }
    Int32 LibIndex() const { return session_->libIndex_; }

    // The project's tiles in creation order.
    std::vector<GS::Guid> Tiles() const { return host_.GetProject().Elements(host::ElementType::Object); }
    // The guid must name an object in the project, because the result of the lookup is
    // dereferenced unchecked.
    const host::ObjectElement& Object(const GS::Guid& tile) const
    {
        return *host_.GetProject().Get<host::ObjectElement>(tile);
    }
    const host::Param& Param(const GS::Guid& tile, const std::string& name) const
    {
        const host::ParamList* list = host::ParamsOf(Object(tile));
        const host::Param* p = list != nullptr ? list->Find(name) : nullptr;
        if (p == nullptr) {
            ADD_FAILURE() << name << " missing";
            // The method returns a reference, so a missing parameter needs an object that outlives
            // the call. The test is already marked as failed and continues with an empty
            // parameter.
            static const host::Param none;
            return none;
        }
        return *p;
    }
    // Links have a direction: Flag(wall, tile) and Flag(tile, wall) are separate entries with
    // different values. A missing link fails the test and gives 0.
    UInt32 Flag(const GS::Guid& from, const GS::Guid& to) const
    {
        UInt32 flag = 0;
        EXPECT_TRUE(host_.GetLinks().Flags(from, to, &flag)) << "no link";
        return flag;
    }

    UInt32 liveAtStart_;
    std::unique_ptr<TileSession> session_;
    host::Host& host_;
};

// kt_coords as rings: each ring's points (status 0 rows), checked to close with its first point.
std::vector<std::vector<host::Vec2>> RingsOf(const host::Param& coords)
{
    // There is always one open ring at the back. Five point rows and a closing row give one ring
    // of five points and a new empty ring, which is dropped at the end.
    std::vector<std::vector<host::Vec2>> rings(1);
    EXPECT_EQ(coords.dim2, 3);
    for (Int32 r = 0; r < coords.dim1; ++r) {
        // The numbers lie row by row in three columns: status, x, y. Row 2 therefore starts at
        // index 6.
        const double* row = &coords.numbers[static_cast<std::size_t>(r) * 3];
        if (row[0] == -1.0) {
            EXPECT_FALSE(rings.back().empty());
            // EXPECT does not stop the function, and front() on an empty ring would be undefined.
            if (!rings.back().empty()) {
                // Compared exactly, without a tolerance: the closing row has to repeat the ring's
                // first point as stored.
                EXPECT_EQ(row[1], rings.back().front().x);
                EXPECT_EQ(row[2], rings.back().front().y);
            }
            rings.emplace_back();
        } else {
            EXPECT_EQ(row[0], 0.0);
            rings.back().push_back({row[1], row[2]});
        }
    }
    EXPECT_TRUE(rings.back().empty()) << "the last ring is closed";
    // After a correct table this removes the empty ring opened by the last closing row. Points
    // without a closing row are dropped here too, with the failure above reported.
    rings.pop_back();
    return rings;
}

// The extent of a ring.
struct Box {
    double minX, minY, maxX, maxY;
};
Box BoxOf(const std::vector<host::Vec2>& ring)
{
    // Starts inside out, so the first point sets all four limits. An empty ring keeps these
    // values, with the minimum above the maximum.
    Box b = {1e300, 1e300, -1e300, -1e300};
    for (const host::Vec2& p : ring) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

struct WallSideCase {
    const char* name;
    bool flipped;
    API_Sector segment;  // on the wall from (0, 0) to (5, 0), 0.3 thick, centred
    bool sideIsA;
    API_Coord position;  // expected: the foot of the wall's begin or end on the segment
    double angle;
    // The link from the wall to the tile: 2 where sideIsA is true and 3 where it is false, whether
    // or not the wall is flipped.
    UInt32 flag;
    // Expected kt_bSameDirection. In the table it follows the face and not the segment's
    // direction: 0 on y = 0.15 and 1 on y = -0.15, for flipped and unflipped walls alike.
    double sameDirection;
};

class WallSideTest : public TileElementSideHostTest, public ::testing::WithParamInterface<WallSideCase> {};

TEST_P(WallSideTest, FreeWallSideGetsOneLinkedTileOverTheWholeFace)
{
    const WallSideCase& c = GetParam();
    UsePart(testdata::WallTileId);
    const GS::Guid wall = AddWall({0, 0}, {5, 0}, c.flipped, 2.8);
    Tile(wall, c.segment, c.sideIsA);

    const std::vector<GS::Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 1u);
    const GS::Guid tile = tiles[0];
    const host::ObjectElement& o = Object(tile);
    EXPECT_EQ(o.libIndex, LibIndex());
    EXPECT_NEAR(o.position.x, c.position.x, 1e-9);
    EXPECT_NEAR(o.position.y, c.position.y, 1e-9);
    EXPECT_NEAR(o.angle, c.angle, 1e-9);
    EXPECT_EQ(o.level, 0.0);
    EXPECT_EQ(o.story, 0);
    EXPECT_EQ(o.optionBytes[1], 0) << "a wall tile's option is cleared";
    EXPECT_EQ(o.optionBytes[0], 0) << "and it is no slab tile";

    EXPECT_EQ(Flag(wall, tile), c.flag);
    EXPECT_EQ(Flag(tile, wall), 5u);
    EXPECT_TRUE(host_.GetEvents().IsObserved(wall));
    EXPECT_FALSE(host_.GetEvents().IsObserved(tile));

    EXPECT_EQ(Param(tile, "kt_wall_length").number, 5.0);
    EXPECT_EQ(Param(tile, "kt_wall_height").number, 2.8);
    EXPECT_EQ(Param(tile, "kt_refside").number, 0.0);
    EXPECT_EQ(Param(tile, "kt_bSameDirection").number, c.sameDirection);

    // The face's outline in the tile's frame: x along the face from the origin, y up.
    const std::vector<std::vector<host::Vec2>> rings = RingsOf(Param(tile, "kt_coords"));
    ASSERT_EQ(rings.size(), 1u);
    // Face rings keep their repeated first point, which comes before the closing row: 4 + 1 + 1 rows.
    EXPECT_EQ(Param(tile, "kt_coords").dim1, 6);
    ASSERT_EQ(rings[0].size(), 5u);
    EXPECT_EQ(rings[0].back().x, rings[0].front().x);
    EXPECT_EQ(rings[0].back().y, rings[0].front().y);
    // The limits are the same for both directions of the segment because the frame turns with the
    // tile. With the origin at (5, -0.15) and the angle pi, the wall's point at x = 0 lies at 5 in
    // the tile's frame.
    const Box b = BoxOf(rings[0]);
    EXPECT_NEAR(b.minX, 0.0, 1e-6);
    EXPECT_NEAR(b.maxX, 5.0, 1e-6);
    EXPECT_NEAR(b.minY, 0.0, 1e-6);
    EXPECT_NEAR(b.maxY, 2.8, 1e-6);

    EXPECT_EQ(host_.GetLibraries().ScriptRuns().size(), 1u);
    EXPECT_EQ(host_.GetLibraries().ScriptRuns()[0].flags, UInt32{API_ScriptRunAfterCreation});
}

const WallSideCase kWallSideCases[] = {
    // Side A of an unflipped wall is face 1 (left): the segment runs with the wall, face flag false.
    {"UnflippedSideA", false, {{0, 0.15}, {5, 0.15}}, true, {0, 0.15}, 0.0, 2, 0.0},
    // Its side B, the segment run against the wall: origin from the wall's end, face 0.
    {"UnflippedSideB", false, {{5, -0.15}, {0, -0.15}}, false, {5, -0.15}, kPi, 3, 1.0},
    {"FlippedWithTheWall", true, {{0, -0.15}, {5, -0.15}}, true, {0, -0.15}, 0.0, 2, 1.0},
    {"FlippedAgainstTheWall", true, {{5, 0.15}, {0, 0.15}}, false, {5, 0.15}, kPi, 3, 0.0},
};

TEST(WallSideTable, IsNotEmpty) { EXPECT_GT(std::size(kWallSideCases), 0u); }

// The case name becomes part of the test name, so it has to be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, WallSideTest, ::testing::ValuesIn(kWallSideCases),
                         [](const ::testing::TestParamInfo<WallSideCase>& info) { return std::string(info.param.name); });

TEST_F(TileElementSideHostTest, FaceCutInTwoGivesTwoTilesSharingPlacementAndFlag)
{
    UsePart(testdata::WallTileId);
    const GS::Guid a = AddWall({0, 0}, {10, 0});
    const GS::Guid c = AddWall({5, 4}, {5, 0});  // ends on A's side y = 0.15, as high as A
    Tile(a, {{0, 0.15}, {10, 0.15}}, true);

    const std::vector<GS::Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    for (const GS::Guid& t : tiles) {
        // Both tiles keep the origin of the whole side, so their outlines are in one common frame
        // and can be compared directly below.
        EXPECT_EQ(Object(t).position.x, Object(tiles[0]).position.x);
        EXPECT_EQ(Object(t).position.y, Object(tiles[0]).position.y);
        EXPECT_EQ(Object(t).angle, Object(tiles[0]).angle);
        EXPECT_EQ(Object(t).level, Object(tiles[0]).level);
        EXPECT_EQ(Flag(a, t), 2u);
        EXPECT_EQ(Flag(t, a), 5u);
    }
    // Which tile holds which part is not checked, despite the names; the differing left edges only
    // show that the face was not tiled twice. at(0) throws if a tile has no ring, which fails the
    // test instead of reading past the end.
    const Box left = BoxOf(RingsOf(Param(tiles[0], "kt_coords")).at(0));
    const Box right = BoxOf(RingsOf(Param(tiles[1], "kt_coords")).at(0));
    EXPECT_NE(left.minX, right.minX) << "the two tiles hold the two parts of the face";

    // The wall that ends on the side depends on A and is observed for it.
    EXPECT_EQ(Flag(c, a), 1u);
    EXPECT_TRUE(host_.GetEvents().IsObserved(c));
    EXPECT_TRUE(host_.GetEvents().IsObserved(a));
}

TEST_F(TileElementSideHostTest, CornerWallIsLinkedAsADependencyOnce)
{
    UsePart(testdata::WallTileId);
    const GS::Guid a = AddWall({0, 0}, {5, 0});
    const GS::Guid b = AddWall({5, 0}, {5, 4});
    // The side reaches 5.15, past the axis end at 5 by half of the corner wall's thickness of 0.3.
    Tile(a, {{0, 0.15}, {5.15, 0.15}}, true);
    Tile(a, {{5.15, -0.15}, {0, -0.15}}, false);

    EXPECT_EQ(Flag(b, a), 1u);
    EXPECT_EQ(host_.GetLinks().LinksFrom(b).size(), 1u) << "the second side makes no second link";
    EXPECT_TRUE(host_.GetEvents().IsObserved(b));
    // Collected in link order: 2 from the first side, then 3 from the second. Exactly two entries
    // also show that a has no link back to b, so the dependency runs one way.
    std::vector<UInt32> flags;
    for (const GS::Guid& t : host_.GetLinks().LinksFrom(a))
        flags.push_back(Flag(a, t));
    EXPECT_EQ(flags, (std::vector<UInt32>{2, 3}));
}

TEST_F(TileElementSideHostTest, WindowGivesTheTileAHole)
{
    UsePart(testdata::WallTileId);
    const GS::Guid wall = AddWall({0, 0}, {5, 0});
    host::Opening window;
    window.owner = wall;
    window.position = 2.5;
    window.width = 1.0;
    window.height = 1.2;
    window.sillHeight = 0.9;
    ASSERT_TRUE(host_.GetProject().AddOpening(window).Ok());
    Tile(wall, {{0, 0.15}, {5, 0.15}}, true);

    ASSERT_EQ(Tiles().size(), 1u);
    const std::vector<std::vector<host::Vec2>> rings = RingsOf(Param(Tiles()[0], "kt_coords"));
    ASSERT_EQ(rings.size(), 2u);
    // Ring 0 is the face's outline and ring 1 the hole. Its height runs from the sill at 0.9 to
    // 0.9 + 1.2 = 2.1. The hole's place along the wall is not checked.
    const Box hole = BoxOf(rings[1]);
    EXPECT_NEAR(hole.maxX - hole.minX, 1.0, 1e-6);
    EXPECT_NEAR(hole.minY, 0.9, 1e-6);
    EXPECT_NEAR(hole.maxY, 2.1, 1e-6);
}

TEST_F(TileElementSideHostTest, SlabTopGetsOneTileAtItsFirstVertex)
{
    UsePart(testdata::SlabTileId);
    const GS::Guid slab = session_->AddSlab();
    // A slab is tiled without a picked segment, so an empty one is passed.
    Tile(slab, {}, false);

    ASSERT_EQ(Tiles().size(), 1u);
    const GS::Guid tile = Tiles()[0];
    const host::ObjectElement& o = Object(tile);
    EXPECT_EQ(o.position.x, 2.0);
    EXPECT_EQ(o.position.y, 3.0);
    // The first edge runs from (2, 3) to (2, 4), straight up, and the tile's x axis follows it.
    EXPECT_NEAR(o.angle, kPi / 2, 1e-12);
    EXPECT_NEAR(o.level, 0.45, 1e-12);
    EXPECT_EQ(o.optionBytes[0], 1) << "the slab-tile option";
    EXPECT_EQ(Flag(slab, tile), 4u);
    EXPECT_EQ(Flag(tile, slab), 5u);
    EXPECT_TRUE(host_.GetEvents().IsObserved(slab));

    const std::vector<std::vector<host::Vec2>> rings = RingsOf(Param(tile, "kt_coords"));
    ASSERT_EQ(rings.size(), 1u);
    // The slab's vertices seen from (2, 3) and turned back by a quarter: an offset (x, y) becomes
    // (y, -x). The vertex (1, 4) has the offset (-1, 1) and lands on (1, 1). Unlike a wall face's
    // ring, this one does not repeat its first point.
    const std::vector<host::Vec2> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(rings[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(rings[0][i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(rings[0][i].y, expected[i].y, 1e-12) << i;
    }
    EXPECT_EQ(Param(tile, "kt_wall_length").number, 0.0) << "a slab tile keeps the part's other values";
}

// Every call that tiling a wall side and a slab top makes of the host, made to fail in turn (the
// disposes excepted: a real host's release cannot fail): nothing crashes and no handle is left.
TEST(TileElementSideFaultSweep, NoFailingHostCallLeavesAHandle)
{
    const UInt32 liveAtStart = GS::GetLiveHandleCount();
    // A complete project built anew for each run, so that one injected failure cannot affect the
    // next. The corner wall and the window bring the calls for connected walls and openings into
    // the sweep.
    struct Scenario {
        TileSession session;
        GS::Guid wall, slab;
        Scenario()
        {
            session.UsePart(testdata::WallTileId);
            wall = session.AddWall({0, 0}, {5, 0});
            session.AddWall({5, 0}, {5, 4});
            host::Opening window;
            window.owner = wall;
            window.position = 2.5;
            EXPECT_TRUE(session.host_.GetProject().AddOpening(window).Ok());
            slab = session.AddSlab();
            // Building the scenario calls the host too. The counts restart here, so that call k
            // means the k-th call made by Run.
            session.host_.GetFaults().ResetCounts();
        }
        void Run()
        {
            session.Tile(wall, {{0, 0.15}, {5.15, 0.15}}, true);
            // The slab is tiled with the wall tile's template, the only part this session has
            // loaded into it. The sweep looks at handles and not at the tile's values.
            session.Tile(slab, {}, false);
            // Rules are removed before the session is destroyed, so its own clean-up is not made
            // to fail. The counts remain readable after this.
            session.host_.GetFaults().ClearRules();
        }
    };

    std::vector<std::pair<ACAPI::HostOperation, UInt32>> calls;  // every operation with its call count
    {
        // The scope ends this session before the sweep starts, because each session installs the
        // add-on's function table and resets it when destroyed.
        Scenario clean;
        clean.Run();
        // Both tiles must exist, otherwise the run stopped early and its call counts would miss
        // part of the work.
        ASSERT_EQ(clean.session.host_.GetProject().Elements(host::ElementType::Object).size(), 2u);
        for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
            const ACAPI::HostOperation op = ACAPI::OperationAt(i);
            const UInt32 n = clean.session.host_.GetFaults().CallCount(op);
            if (n > 0 && op != ACAPI::HostOperation::HostDisposeElementExtraData &&
                op != ACAPI::HostOperation::HostDisposeWallRelation)
                calls.emplace_back(op, n);
        }
    }
    ASSERT_FALSE(calls.empty());
    for (const auto& [op, count] : calls) {
        // An operation called three times gets three scenarios, failing its first, second and
        // third call in turn.
        for (UInt32 k = 1; k <= count; ++k) {
            // Declared before the scenario, so it is still active when the session's destructor
            // reports leaks, and the message names the failed call.
            SCOPED_TRACE(std::string(ACAPI::GetHostOperationName(op)) + " call " + std::to_string(k));
            Scenario s;
            s.session.host_.GetFaults().FailAt(op, k, APIERR_GENERAL);
            s.Run();
            // Shows that the run reached call k and that the failure struck exactly once. With 0
            // the pass would have tested nothing.
            EXPECT_EQ(s.session.host_.GetFaults().InjectedCount(), 1u);
        }
    }
    EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart);
}

}  // namespace
