// The wall-face computation and its tile records on walls that the simulated host models: its own
// bodies, wall joints, relations, openings and stories, read through the host's function table. Every
// test ends with no handle left alive, in the process and in the host's own accounting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "GS/Handle.hpp"
#include "Ornavo/HostOperations.hpp"
#include "core/Host.hpp"
#include "tiles/TileRecord.hpp"
#include "tiles/WallFaceContext.hpp"

namespace {

using ACAPI::HostOperation;
constexpr double kPi = 3.14159265358979323846;
// Face polygons come back on a 1e-6 grid, cut toward zero.
constexpr double kGrid = 2e-6;

// Works for a case struct that has a string `name`. googletest builds the test's name from it, so
// the names in one table must be unique and contain just letters, digits and underscores.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

using Ring = std::vector<API_Coord>;

// The record's contours, split where the status marks a contour's end.
std::vector<Ring> ContoursOf(const TileRecord& record)
{
    // Starts with one empty contour so that the first point has somewhere to go. A record without
    // points therefore gives one empty ring, not an empty vector.
    std::vector<Ring> contours(1);
    for (UInt32 i = 0; i < record.points.GetSize(); ++i) {
        contours.back().push_back(record.points[i]);
        // An end mark on the very last point opens no new contour, otherwise a trailing empty ring
        // would be counted. Ten points with end marks at 4 and 9 give two rings of five.
        if (record.pointStatus[i] == TilePointContourEnd && i + 1 < record.points.GetSize())
            contours.emplace_back();
    }
    return contours;
}

struct Box {
    // The limits start inverted, so the first point replaces all four. An empty ring keeps min
    // above max and so can't match an expected box.
    double minX = 1e300, maxX = -1e300, minZ = 1e300, maxZ = -1e300;
};

Box BoxOf(const Ring& ring)
{
    Box b;
    for (const API_Coord& p : ring) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        // The record's y is the height within the face, which is why it fills the z range.
        b.minZ = std::min(b.minZ, p.y);
        b.maxZ = std::max(b.maxZ, p.y);
    }
    return b;
}

// Compares the extents and says nothing about the shape between them: a face with a door notch has
// the same box as the whole face. Tests that care about the shape also check the area or the
// number of points.
testing::AssertionResult BoxIs(const Ring& ring, double minX, double maxX, double minZ, double maxZ)
{
    const Box b = BoxOf(ring);
    if (std::fabs(b.minX - minX) <= kGrid && std::fabs(b.maxX - maxX) <= kGrid && std::fabs(b.minZ - minZ) <= kGrid &&
        std::fabs(b.maxZ - maxZ) <= kGrid)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "contour spans x [" << b.minX << ", " << b.maxX << "], z [" << b.minZ << ", "
                                       << b.maxZ << "]; expected x [" << minX << ", " << maxX << "], z [" << minZ
                                       << ", " << maxZ << "]";
}

// Shoelace sum over the edges. It relies on the last point repeating the first, since no closing
// edge is added here. The absolute value makes the result independent of the contour's direction:
// a 5 by 3 rectangle sums to 30 or -30 and gives 15.
double AbsArea(const Ring& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        sum += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return std::fabs(sum) / 2.0;
}

// Statuses 1 inside every contour and 0xFFFF on its last point, which repeats its first.
testing::AssertionResult WellFormed(const TileRecord& record)
{
    // Has to come first, because the loop below reads both arrays with one index.
    if (record.points.GetSize() != record.pointStatus.GetSize())
        return testing::AssertionFailure() << record.points.GetSize() << " points, " << record.pointStatus.GetSize()
                                           << " statuses";
    // With the last point known to be an end mark, the loop can't leave a started contour
    // unchecked. An empty record fails here too, before GetLast is asked for a value.
    if (record.pointStatus.IsEmpty() || record.pointStatus.GetLast() != TilePointContourEnd)
        return testing::AssertionFailure() << "the last contour is not closed by its status";
    UInt32 first = 0;
    for (UInt32 i = 0; i < record.points.GetSize(); ++i) {
        const UInt16 s = record.pointStatus[i];
        if (s != TilePointInside && s != TilePointContourEnd)
            return testing::AssertionFailure() << "status " << s << " at point " << i;
        if (s == TilePointContourEnd) {
            // The smallest closed contour is a triangle plus its repeated first point, hence four
            // points.
            if (i - first + 1 < 4)
                return testing::AssertionFailure() << "contour of " << (i - first + 1) << " points at " << first;
            // Compared exactly, without the grid tolerance: the closing point has to be the same
            // value as the first, not merely a near one.
            if (record.points[i].x != record.points[first].x || record.points[i].y != record.points[first].y)
                return testing::AssertionFailure() << "contour ending at " << i << " does not repeat its first point";
            first = i + 1;
        }
    }
    return testing::AssertionSuccess();
}

// A host of this build's interface version, its table installed into the add-on.
class WallFaceTest : public testing::Test {
protected:
    // The table and the context have to be in place before a test builds a WallFaceContext,
    // because its reads go through them. Derived fixtures can add walls in their own constructors
    // since this one has finished by then.
    WallFaceTest() : host(HostInterfaceVersion)
    {
        host.MakeCurrent();
        InstallHostFunctionTable(host.FunctionTable());
        SetHostContext(host.Context());
    }
    ~WallFaceTest() override
    {
        // Runs after the test body, so the records and contexts local to it are already gone,
        // while the member `host` still exists and can report. The checks are EXPECTs because
        // googletest's ASSERT macros can't be used in a destructor.
        EXPECT_EQ("", host.LeakReportText());
        EXPECT_EQ(liveBefore, GS::GetLiveHandleCount()) << "a handle was left unreleased";
        // Comes last but before `host` itself is destroyed, so the add-on isn't left with the
        // table of a host that no longer exists.
        ResetHostFunctionTable();
    }

    // Returns a value, so a refused wall is reported with EXPECT; ASSERT works just in functions
    // returning void. The test then goes on with whatever guid the result holds.
    API_Guid AddWall(host::Wall wall)
    {
        const host::EditResult r = host.GetProject().AddWall(wall);
        EXPECT_TRUE(r.Ok()) << r.message;
        return r.guid.ToApiGuid();
    }
    // Sets the axis and the height alone. Thickness, reference line position, flip, story and base
    // offset keep the defaults of host::Wall, and the expected 0.15, 4.85 and 5.15 in the tests
    // below depend on them.
    static host::Wall WallOf(host::Vec2 begin, host::Vec2 end, double height = 3.0)
    {
        host::Wall w;
        w.begin = begin;
        w.end = end;
        w.height = height;
        return w;
    }
    // `position` is the centre of the opening, measured from the wall's begin point: position 1.0
    // and width 0.8 cover 0.6 to 1.4. Sill 0.9 and height 1.2 put the top at 2.1.
    void AddOpening(const API_Guid& wall, host::OpeningKind kind, double position, double width, double height,
                    double sill)
    {
        host::Opening o;
        o.owner = GS::Guid(wall);
        o.kind = kind;
        o.position = position;
        o.width = width;
        o.height = height;
        o.sillHeight = sill;
        const host::EditResult r = host.GetProject().AddOpening(o);
        EXPECT_TRUE(r.Ok()) << r.message;
    }

    // Builds a new context for each call, so the call counts and injected failures of a test apply
    // to one complete computation. The context is gone on return; the records are handed back by
    // value.
    static GS::Array<TileRecord> Records(const API_Guid& wall, int side)
    {
        WallFaceContext context(wall);
        return context.BuildTileRecords(side);
    }
    // Keeps the order and the repetitions of the collected list, which the test with a guid in two
    // lists relies on. One guid field is enough to tell the few walls of a test apart.
    static std::vector<std::uint32_t> Connected(const API_Guid& wall)
    {
        std::vector<std::uint32_t> numbers;
        const WallFaceContext context(wall);
        for (const API_Guid& g : CollectConnectedWallGuids(context, false))
            numbers.push_back(g.time_low);
        return numbers;
    }

    // Declared before `host` on purpose: members are initialised in declaration order, so the
    // count is taken before the host is constructed.
    const UInt32 liveBefore = GS::GetLiveHandleCount();
    host::Host host;
};

// ---- A free-standing wall ---------------------------------------------------------------------------

TEST_F(WallFaceTest, FreeStandingWallGivesOneRectangleOfItsLengthAndHeightOnEitherSide)
{
    const API_Guid wall = AddWall(WallOf({0, 0}, {5, 0}, 3.0));
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        const GS::Array<TileRecord> records = Records(wall, side);
        ASSERT_EQ(1u, records.GetSize());
        const TileRecord& r = records[0];
        EXPECT_TRUE(WellFormed(r));
        ASSERT_EQ(5u, r.points.GetSize());
        EXPECT_EQ((GS::Array<UInt16>{1, 1, 1, 1, 0xFFFF}), r.pointStatus);
        // Each point must lie on a corner of the 5 by 3 rectangle. That alone would also accept a
        // contour running back and forth between two corners, which the area of 15 below rules
        // out.
        for (const API_Coord& p : r.points) {
            EXPECT_TRUE(std::fabs(p.x) <= kGrid || std::fabs(p.x - 5) <= kGrid) << p.x;
            EXPECT_TRUE(std::fabs(p.y) <= kGrid || std::fabs(p.y - 3) <= kGrid) << p.y;
        }
        EXPECT_NEAR(15.0, AbsArea(ContoursOf(r)[0]), 1e-4);
        EXPECT_EQ(5.0, r.wallLength);
        EXPECT_EQ(3.0, r.wallHeight);
    }
}

// ---- Origin, direction and face for the four side and flip combinations -----------------------------

// A wall from (1, 1) to (4, 5) (length 5), 0.3 thick with face 1 at 0.1 from the reference line, 3 high,
// 0.2 above story 1 (level 3.5), with a window whose centre is 1 from the begin end. The window's hole
// tells which end is the origin.
struct OriginCase {
    std::string name;
    bool flipped;
    int side;
    // True when the face's x runs from the wall's end point towards its begin point.
    bool originAtEnd;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

// The origin is at the wall's end when side 1 meets a flipped wall or side 0 an unflipped one. The
// other two combinations start at the begin point.
const std::vector<OriginCase> kOriginCases = {
    {"Side0Flipped", true, 0, false},
    {"Side0Unflipped", false, 0, true},
    {"Side1Flipped", true, 1, true},
    {"Side1Unflipped", false, 1, false},
};

class WallFaceOriginTest : public WallFaceTest, public testing::WithParamInterface<OriginCase> {};

TEST_P(WallFaceOriginTest, OriginEndDirectionAndHoleFollowSideAndFlip)
{
    const OriginCase& c = GetParam();
    // The first argument is the index of the lowest story, so the three levels belong to stories
    // -1, 0 and 1, and story 1 lies at 3.5.
    ASSERT_TRUE(host.GetProject().SetStories(-1, {-3.0, 0.0, 3.5}).Ok());
    host::Wall w = WallOf({1, 1}, {4, 5}, 3.0);
    w.thickness = 0.3;
    w.faceDistance = 0.1;
    w.flipped = c.flipped;
    w.baseOffset = 0.2;
    w.story = 1;
    const API_Guid wall = AddWall(w);
    AddOpening(wall, host::OpeningKind::Window, 1.0, 0.8, 1.2, 0.9);

    const GS::Array<TileRecord> records = Records(wall, c.side);
    ASSERT_EQ(1u, records.GetSize());
    const TileRecord& r = records[0];
    EXPECT_TRUE(WellFormed(r));
    // One record holds both contours, the outline first and the window's hole second, each with
    // its own end mark.
    EXPECT_EQ((GS::Array<UInt16>{1, 1, 1, 1, 0xFFFF, 1, 1, 1, 1, 0xFFFF}), r.pointStatus);
    const std::vector<Ring> contours = ContoursOf(r);
    ASSERT_EQ(2u, contours.size());
    // The height runs from 0 although the wall's bottom stands at 3.5 + 0.2 = 3.7, because the
    // face is measured from that bottom.
    EXPECT_TRUE(BoxIs(contours[0], 0, 5, 0, 3));
    // The window's centre is 1 from the begin point, so seen from the end it is at 5 - 1 = 4 and
    // the hole spans 3.6 to 4.4.
    if (c.originAtEnd)
        EXPECT_TRUE(BoxIs(contours[1], 3.6, 4.4, 0.9, 2.1));
    else
        EXPECT_TRUE(BoxIs(contours[1], 0.6, 1.4, 0.9, 2.1));

    EXPECT_EQ(c.originAtEnd, r.originAtEnd);
    // The angle depends on the side and not on the flip. Side 1 adds half a turn, without wrapping
    // the sum: about 0.927 becomes about 4.069.
    EXPECT_NEAR(std::atan2(4.0, 3.0) + (c.side == 1 ? kPi : 0.0), r.directionAngle, 1e-12);
    EXPECT_EQ(GS::Guid(wall), r.wallGuid);
    // Stays the wall's begin point even in the cases where the origin is at the end.
    EXPECT_EQ(1.0, r.wallBegin.x);
    EXPECT_EQ(1.0, r.wallBegin.y);
    EXPECT_NEAR(5.0, r.wallLength, 1e-12);
    EXPECT_EQ(3.0, r.wallHeight);
    EXPECT_EQ(0.2, r.baseOffset);
    EXPECT_EQ(1, r.storyIndex);
}

INSTANTIATE_TEST_SUITE_P(WallFace, WallFaceOriginTest, testing::ValuesIn(kOriginCases), CaseName<OriginCase>);

// With an empty table the parameterised suite would have no case to run, and none of its checks
// would be carried out.
TEST(WallFaceTables, OriginTableIsNotEmpty) { EXPECT_FALSE(kOriginCases.empty()); }

TEST_F(WallFaceTest, DoorGivesANotchFromTheBottom)
{
    const API_Guid wall = AddWall(WallOf({0, 0}, {5, 0}, 3.0));
    // With sill 0 the opening touches the bottom edge, so it becomes part of the outline instead
    // of a hole. It sits in the middle of the wall, so the same numbers hold from either end.
    AddOpening(wall, host::OpeningKind::Door, 2.5, 1.0, 2.1, 0.0);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        const GS::Array<TileRecord> records = Records(wall, side);
        ASSERT_EQ(1u, records.GetSize());
        EXPECT_TRUE(WellFormed(records[0]));
        const std::vector<Ring> contours = ContoursOf(records[0]);
        ASSERT_EQ(1u, contours.size());
        EXPECT_EQ(9u, contours[0].size());  // 8 corners and the repeat
        // The box can't show the notch; the nine points and the area of 15 - 1.0 * 2.1 = 12.9 do.
        EXPECT_TRUE(BoxIs(contours[0], 0, 5, 0, 3));
        EXPECT_NEAR(15.0 - 2.1, AbsArea(contours[0]), 1e-4);
    }
}

// ---- Connected walls --------------------------------------------------------------------------------

// The L corner: A from (0, 0) to (5, 0) made first runs through to x = 5.15; B from (5, 0) to (5, 4)
// stops at A's face y = 0.15. A's end face is flush with B's face 0 (x = 5.15).
class LCornerTest : public WallFaceTest {
protected:
    // The order of creation decides which wall runs through the corner. Members are initialised as
    // declared, so `a` has to stay declared before `b`.
    LCornerTest() : a(AddWall(WallOf({0, 0}, {5, 0}))), b(AddWall(WallOf({5, 0}, {5, 4}))) {}
    API_Guid a;
    API_Guid b;
};

TEST_F(LCornerTest, FlushEndFaceOfTheNeighbourIsUnitedIntoOneOutline)
{
    // Makes sure that the corner really connects the walls; without that the longer outline below
    // would have no source.
    ASSERT_EQ(std::vector<std::uint32_t>{a.time_low}, Connected(b));
    const GS::Array<TileRecord> records = Records(b, 0);
    ASSERT_EQ(1u, records.GetSize());
    EXPECT_TRUE(WellFormed(records[0]));
    const std::vector<Ring> contours = ContoursOf(records[0]);
    ASSERT_EQ(1u, contours.size());
    // Four corners and the repeat: the union leaves no extra point on the seam at y = 0.15.
    EXPECT_EQ(5u, contours[0].size());
    // B's own face from y = 0.15 to 4, and A's end face from y = -0.15 to 0.15; origin at B's end.
    EXPECT_TRUE(BoxIs(contours[0], 0, 4.15, 0, 3));
    EXPECT_NEAR(4.15 * 3, AbsArea(contours[0]), 1e-4);
}

TEST_F(LCornerTest, NeighbourAbuttingTheInnerFaceShortensIt)
{
    // A's face 1 (y = 0.15) runs to 5.15, but B's begin face covers it from 4.85 on.
    const GS::Array<TileRecord> records = Records(a, 1);
    // Side 1 of an unflipped wall starts at its begin point, so x on the face equals the x of the
    // plan and the cut shows directly at 5 - 0.15 = 4.85.
    ASSERT_EQ(1u, records.GetSize());
    const std::vector<Ring> contours = ContoursOf(records[0]);
    ASSERT_EQ(1u, contours.size());
    EXPECT_TRUE(BoxIs(contours[0], 0, 4.85, 0, 3));
    EXPECT_NEAR(4.85 * 3, AbsArea(contours[0]), 1e-4);
}

TEST_F(LCornerTest, FailedRelationQueryLeavesTheWallsOwnFace)
{
    // Without the relation no neighbour is known, so A's end face isn't added. B's own body still
    // stops at A's face, which leaves 4 - 0.15 = 3.85.
    host.GetFaults().FailAt(HostOperation::HostGetWallRelation, 1, APIERR_GENERAL);
    const GS::Array<TileRecord> records = Records(b, 0);
    EXPECT_EQ(1u, host.GetFaults().InjectedCount());
    ASSERT_EQ(1u, records.GetSize());
    const std::vector<Ring> contours = ContoursOf(records[0]);
    ASSERT_EQ(1u, contours.size());
    EXPECT_TRUE(BoxIs(contours[0], 0, 3.85, 0, 3));
}

// Every read of the computation, made to fail in turn: fewer polygons at worst, never a crash or a
// handle left alive. Only the failed read of the wall itself ends the computation (the type check).
TEST_F(LCornerTest, NoFailedReadLeaksOrCrashes)
{
    const std::vector<HostOperation> reads = {HostOperation::HostGetElement, HostOperation::HostGetWallRelation,
                                              HostOperation::HostGet3DInfo, HostOperation::HostGet3DComponent,
                                              HostOperation::HostGetStorySettings};
    // A run without failures counts how often each kind of read is made. Those counts are the
    // upper bounds of the loop below, so it follows the computation if the number of its reads
    // changes.
    host.GetFaults().ResetCounts();
    ASSERT_EQ(1u, Records(b, 0).GetSize());
    std::vector<UInt32> calls;
    for (HostOperation op : reads)
        calls.push_back(host.GetFaults().CallCount(op));

    UInt32 runs = 0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        for (UInt32 n = 1; n <= calls[k]; ++n) {
            SCOPED_TRACE(std::string(ACAPI::GetHostOperationName(reads[k])) + " call " + std::to_string(n));
            // The old rule and the counts both have to go before each run, otherwise `n` would not
            // be counted from the start of this computation.
            host.GetFaults().ClearRules();
            host.GetFaults().ResetCounts();
            host.GetFaults().FailAt(reads[k], n, APIERR_GENERAL);
            try {
                const GS::Array<TileRecord> records = Records(b, 0);
                // The corner gives one polygon when nothing fails, so a failed read may lose it
                // but must not add one.
                EXPECT_LE(records.GetSize(), 1u);
                for (const TileRecord& r : records)
                    EXPECT_TRUE(WellFormed(r));
            } catch (const std::logic_error&) {
                // The wall's own record is the first element read. A std::logic_error from another
                // failed read is reported here, and an exception of another type isn't caught and
                // fails the test.
                EXPECT_TRUE(reads[k] == HostOperation::HostGetElement && n == 1);
            }
            // Shows that the planned failure was really hit, exactly once; otherwise the run would
            // have tested the undisturbed path.
            EXPECT_EQ(1u, host.GetFaults().InjectedCount());
            // Checked inside the loop, after the records have gone out of scope, so that a leak is
            // reported with the read and call number that caused it. The fixture's own check comes
            // just once, at the end.
            EXPECT_EQ(liveBefore, GS::GetLiveHandleCount());
            ++runs;
        }
    }
    // Guards against loops that hardly run: a read with a count of zero contributes no run at all.
    EXPECT_GT(runs, 10u);
}

// The T: C from (5, 4) to (5, 0) stops on A's face y = 0.15 (A from (0, 0) to (10, 0), 3 high); its end
// face lies on that face, facing into A.
struct TCase {
    std::string name;
    double height;      // of C
    double baseOffset;  // of C
    // The outer vector has one entry per record, the inner one per contour with its number of
    // points, the repeated one included. {{5}, {5}} is two rectangles; {{5, 5}} is one rectangle
    // with a rectangular hole.
    std::vector<std::vector<UInt32>> pointsPerContour;  // per record
    double area;        // all records together
};

void PrintTo(const TCase& c, std::ostream* os) { *os << c.name; }

// C is 0.3 thick and covers x from 4.85 to 5.15. At full height it leaves two pieces of 4.85 by 3.
// At height 2 it cuts 0.3 * 2 from the bottom edge, giving 8 corners and the repeat. Raised by 1
// and 1 high, it touches no edge and leaves a hole of 0.3.
const std::vector<TCase> kTCases = {
    {"AsHighSplitsTheFace", 3.0, 0.0, {{5}, {5}}, 2 * 4.85 * 3},
    {"LowerCutsANotch", 2.0, 0.0, {{9}}, 30 - 0.3 * 2},
    {"RaisedCutsAHole", 1.0, 1.0, {{5, 5}}, 30 - 0.3 * 1},
};

class TJunctionTest : public WallFaceTest, public testing::WithParamInterface<TCase> {};

TEST_P(TJunctionTest, AbuttingWallIsCutOutOfTheFace)
{
    const TCase& c = GetParam();
    const API_Guid a = AddWall(WallOf({0, 0}, {10, 0}));
    host::Wall wc = WallOf({5, 4}, {5, 0}, c.height);
    wc.baseOffset = c.baseOffset;
    const API_Guid cw = AddWall(wc);
    ASSERT_EQ(std::vector<std::uint32_t>{cw.time_low}, Connected(a));

    // The context is kept here, unlike in Records, because the face polygons it holds are compared
    // with the records made from them.
    WallFaceContext context(a);
    const GS::Array<TileRecord> records = context.BuildTileRecords(1);
    // Has to stop the test on a mismatch, since the loop indexes the expected counts by record.
    ASSERT_EQ(c.pointsPerContour.size(), records.GetSize());
    ASSERT_EQ(records.GetSize(), context.facePolygons.GetSize());
    double area = 0.0;
    for (UInt32 i = 0; i < records.GetSize(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(WellFormed(records[i]));
        const std::vector<Ring> contours = ContoursOf(records[i]);
        ASSERT_EQ(c.pointsPerContour[i].size(), contours.size());
        for (std::size_t k = 0; k < contours.size(); ++k) {
            EXPECT_EQ(c.pointsPerContour[i][k], contours[k].size());
            // The first contour is the outline and the later ones are holes. AbsArea drops the
            // sign, so the holes are subtracted explicitly.
            area += (k == 0 ? 1 : -1) * AbsArea(contours[k]);
        }
        // Record i is face polygon i, contour by contour, x negated for the unflipped wall.
        UInt32 p = 0;
        for (const KV_Contour& contour : context.facePolygons[i]) {
            for (const KV_Vertex3D& v : contour) {
                // Stops before reading past the record's points if the polygon has more of them;
                // the comparison of `p` after the loops catches the opposite case.
                ASSERT_LT(p, records[i].points.GetSize());
                EXPECT_EQ(-v.x, records[i].points[p].x);
                EXPECT_EQ(v.z, records[i].points[p].y);
                ++p;
            }
        }
        EXPECT_EQ(records[i].points.GetSize(), p);
    }
    EXPECT_NEAR(c.area, area, 1e-4);
    // The other face of A meets nothing.
    const GS::Array<TileRecord> other = Records(a, 0);
    // C ends on side 1, so side 0 keeps its plain rectangle of four corners and the repeat.
    ASSERT_EQ(1u, other.GetSize());
    EXPECT_EQ(5u, other[0].points.GetSize());
}

INSTANTIATE_TEST_SUITE_P(WallFace, TJunctionTest, testing::ValuesIn(kTCases), CaseName<TCase>);

TEST(WallFaceTables, TTableIsNotEmpty) { EXPECT_FALSE(kTCases.empty()); }

TEST_F(WallFaceTest, SplitFaceGivesItsTwoRegionsAsTwoRecords)
{
    const API_Guid a = AddWall(WallOf({0, 0}, {10, 0}));
    AddWall(WallOf({5, 4}, {5, 0}));
    const GS::Array<TileRecord> records = Records(a, 1);
    ASSERT_EQ(2u, records.GetSize());
    std::vector<Box> boxes = {BoxOf(ContoursOf(records[0])[0]), BoxOf(ContoursOf(records[1])[0])};
    // The order of the two records isn't part of what is checked, so the boxes are sorted from
    // left to right first.
    std::sort(boxes.begin(), boxes.end(), [](const Box& l, const Box& r) { return l.minX < r.minX; });
    EXPECT_NEAR(0.0, boxes[0].minX, kGrid);
    EXPECT_NEAR(4.85, boxes[0].maxX, kGrid);
    EXPECT_NEAR(5.15, boxes[1].minX, kGrid);
    EXPECT_NEAR(10.0, boxes[1].maxX, kGrid);
}

TEST_F(WallFaceTest, FailedRelationQueryLeavesTheWholeFace)
{
    const API_Guid a = AddWall(WallOf({0, 0}, {10, 0}));
    AddWall(WallOf({5, 4}, {5, 0}));
    // The cut comes from C, which is found through the relation. With that query failing, A's face
    // stays one rectangle over the full 10.
    host.GetFaults().FailAt(HostOperation::HostGetWallRelation, 1, APIERR_GENERAL);
    const GS::Array<TileRecord> records = Records(a, 1);
    ASSERT_EQ(1u, records.GetSize());
    EXPECT_EQ(5u, records[0].points.GetSize());
    EXPECT_TRUE(BoxIs(ContoursOf(records[0])[0], 0, 10, 0, 3));
}

// ---- Parallel neighbours ----------------------------------------------------------------------------

// D continues A straight on from x = 5 to x = 8: its face lies on A's face plane, facing the same way,
// but a parallel wall is never taken into the face.
struct ParallelCase {
    std::string name;
    host::Vec2 begin;
    host::Vec2 end;
};

void PrintTo(const ParallelCase& c, std::ostream* os) { *os << c.name; }

// D covers the same stretch in both cases. Just its direction vector is reversed, so the parallel
// test has to accept opposite directions as well as equal ones.
const std::vector<ParallelCase> kParallelCases = {
    {"SameDirection", {5, 0}, {8, 0}},
    {"OppositeDirection", {8, 0}, {5, 0}},
};

class ParallelNeighbourTest : public WallFaceTest, public testing::WithParamInterface<ParallelCase> {};

TEST_P(ParallelNeighbourTest, IsIgnoredAndItsModelNotRead)
{
    const API_Guid a = AddWall(WallOf({0, 0}, {5, 0}));
    const API_Guid d = AddWall(WallOf(GetParam().begin, GetParam().end));
    // D is in the connection list, so its absence from the face below comes from the parallel test
    // and not from a missing joint.
    ASSERT_EQ(std::vector<std::uint32_t>{d.time_low}, Connected(a));
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        // Counting starts again for each side; otherwise the second pass would include the model
        // read of the first.
        host.GetFaults().ResetCounts();
        const GS::Array<TileRecord> records = Records(a, side);
        EXPECT_EQ(1u, host.GetFaults().CallCount(HostOperation::HostGet3DInfo)) << "only the wall's model is read";
        ASSERT_EQ(1u, records.GetSize());
        ASSERT_EQ(5u, records[0].points.GetSize());
        EXPECT_TRUE(BoxIs(ContoursOf(records[0])[0], 0, 5, 0, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(WallFace, ParallelNeighbourTest, testing::ValuesIn(kParallelCases), CaseName<ParallelCase>);

TEST(WallFaceTables, ParallelTableIsNotEmpty) { EXPECT_FALSE(kParallelCases.empty()); }

TEST_F(WallFaceTest, NeighbourWhoseRecordCannotBeReadIsModelledWithoutTheParallelTest)
{
    const API_Guid a = AddWall(WallOf({0, 0}, {5, 0}));
    AddWall(WallOf({5, 0}, {8, 0}));
    // Read 1 is the wall's own, read 2 the neighbour's.
    host.GetFaults().FailAt(HostOperation::HostGetElement, 2, APIERR_BADID);
    // With its record unreadable, D can't be recognised as parallel. Its face, flush with A's, is
    // joined to it, and the outline reaches 8 instead of 5.
    const GS::Array<TileRecord> records = Records(a, 1);
    ASSERT_EQ(1u, records.GetSize());
    EXPECT_TRUE(BoxIs(ContoursOf(records[0])[0], 0, 8, 0, 3));
}

// ---- A guid in two connection lists -----------------------------------------------------------------

// The host's wall relation with every item of list 1 and 2 listed a second time in list 4.
GSErrCode (*gHostWallRelation)(API_HostContext, const API_Guid*, const API_ElemTypeRecord*, API_WallRelationRecord*,
                               UInt32) = nullptr;

// Has the signature of the host's table entry so that it can take its slot. A plain function can't
// carry the original along, so gHostWallRelation must be set before a call arrives here.
GSErrCode WallRelationWithDuplicates(API_HostContext context, const API_Guid* wall, const API_ElemTypeRecord* type,
                                     API_WallRelationRecord* relation, UInt32 mask)
{
    const GSErrCode err = gHostWallRelation(context, wall, type, relation, mask);
    // A failed query is passed on unchanged. So is a relation whose crossing list is already
    // filled, since replacing that handle would lose it.
    if (err != NoError || relation->connections[API_Crossing] != nullptr)
        return err;
    std::vector<API_WallConnectionItem> items;
    for (int list : {API_ConnectedAtBegin, API_ConnectedAtEnd}) {
        const API_WallConnectionItem* data = BMHandleData<API_WallConnectionItem>(relation->connections[list]);
        for (Int32 i = 0; i < relation->connectionCounts[list]; ++i)
            items.push_back(data[i]);
    }
    // Without connected walls there is nothing to repeat, and no handle of zero bytes is
    // allocated.
    if (items.empty())
        return err;
    GSHandle copy = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(API_WallConnectionItem)), "duplicates");
    // A handle points to the pointer to its data, hence the single dereference for the target.
    std::memcpy(*copy, items.data(), items.size() * sizeof(API_WallConnectionItem));
    relation->connections[API_Crossing] = copy;  // released with the rest by the host's dispose
    relation->connectionCounts[API_Crossing] = static_cast<Int32>(items.size());
    return err;
}

TEST_F(LCornerTest, GuidInTwoConnectionListsChangesNothing)
{
    // Taken while the host's own table is still installed, as the result to compare with.
    const GS::Array<TileRecord> once = Records(b, 0);

    constexpr HostOperation op = HostOperation::HostGetWallRelation;
    const UInt32 slot = static_cast<UInt32>(ACAPI::GetEntrySlot(op, HostInterfaceVersion));
    const ACAPI::HostEntry* hostEntries = static_cast<const ACAPI::HostEntry*>(host.FunctionTable());
    // A copy is changed, so the host's table stays as it is and can be installed again. All
    // entries but one still lead to the host.
    std::vector<ACAPI::HostEntry> table(hostEntries, hostEntries + ACAPI::GetHostEntryCount(HostInterfaceVersion));
    // The original entry has to be saved before the next statement overwrites its slot.
    gHostWallRelation = ACAPI::FromHostEntry<op, HostInterfaceVersion>(table[slot]);
    table[slot] = ACAPI::ToHostEntry<op, HostInterfaceVersion>(&WallRelationWithDuplicates);
    InstallHostFunctionTable(table.data());

    // Shows that the duplicate really reaches the computation: A appears once from its own list
    // and once from the added one.
    ASSERT_EQ((std::vector<std::uint32_t>{a.time_low, a.time_low}), Connected(b));
    const GS::Array<TileRecord> twice = Records(b, 0);
    ASSERT_EQ(once.GetSize(), twice.GetSize());
    for (UInt32 i = 0; i < once.GetSize(); ++i) {
        EXPECT_EQ(once[i].pointStatus, twice[i].pointStatus);
        ASSERT_EQ(once[i].points.GetSize(), twice[i].points.GetSize());
        for (UInt32 p = 0; p < once[i].points.GetSize(); ++p) {
            // Compared exactly: taking in the same neighbour twice must give the same points in
            // the same order, not just the same area.
            EXPECT_EQ(once[i].points[p].x, twice[i].points[p].x);
            EXPECT_EQ(once[i].points[p].y, twice[i].points[p].y);
        }
    }
    // Puts the host's own table back while the local copy still exists.
    InstallHostFunctionTable(host.FunctionTable());
}

// ---- Stories ----------------------------------------------------------------------------------------

TEST_F(WallFaceTest, FaceFrameStartsAtTheWallsBottomAboveItsStory)
{
    // Story 1 at 3.5 and the base offset of 0.2 put the wall's bottom at 3.7. A frame that ignored
    // either of them would not give heights from 0 to 3.
    ASSERT_TRUE(host.GetProject().SetStories(-1, {-3.0, 0.0, 3.5}).Ok());
    host::Wall w = WallOf({0, 0}, {5, 0}, 3.0);
    w.story = 1;
    w.baseOffset = 0.2;
    const API_Guid wall = AddWall(w);

    const GS::Array<TileRecord> records = Records(wall, 0);
    ASSERT_EQ(1u, records.GetSize());
    EXPECT_TRUE(BoxIs(ContoursOf(records[0])[0], 0, 5, 0, 3));
}

TEST_F(WallFaceTest, FailedStoryQueryPutsTheOriginAboveLevelZero)
{
    ASSERT_TRUE(host.GetProject().SetStories(-1, {-3.0, 0.0, 3.5}).Ok());
    host::Wall w = WallOf({0, 0}, {5, 0}, 3.0);
    w.story = 1;
    w.baseOffset = 0.2;
    const API_Guid wall = AddWall(w);

    // The computation goes on with level 0 for the story, so the face keeps its shape and is
    // shifted up by the 3.5 that the origin lacks: 3.7 - 0.2 = 3.5 to 6.5.
    host.GetFaults().FailAt(HostOperation::HostGetStorySettings, 1, APIERR_GENERAL);
    const GS::Array<TileRecord> records = Records(wall, 0);
    EXPECT_EQ(1u, host.GetFaults().InjectedCount());
    ASSERT_EQ(1u, records.GetSize());
    // The wall's bottom stands at 3.5 + 0.2; the frame's origin only at 0.2.
    EXPECT_TRUE(BoxIs(ContoursOf(records[0])[0], 0, 5, 3.5, 6.5));
}

}  // namespace
