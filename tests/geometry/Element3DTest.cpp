// The element 3D model read from the host: bodies in index order with the host's raw coordinates,
// polygons built from signed edge references, the debug listing, the host's failures (deleted bodies,
// failing components, indices out of range) and the asymmetric copy (construction reads the host
// again, assignment copies what is there).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "GS/DebugPrint.hpp"
#include "geometry/GeometryExpect.hpp"
#include "geometry/KV_Element3D.hpp"
#include "support/Fake3DModel.hpp"
#include "support/ScopedHostTable.hpp"

namespace {

using geometry_test::ContourIs;
using geometry_test::IsPlainPoint;
using geometry_test::Near;
using geometry_test::XYZ;

// A square in the plane y = y0 facing -y, from x0 to x0 + 1 and z 0 to 1: 4 vertices, 4 edges,
// 4 references, 1 normal, 1 polygon.
void AddSquare(FakeBody& body, double x0, double y0)
{
    // Seen from the -y side the corners run counterclockwise, which agrees with the normal (0, -1,
    // 0) by the right-hand rule.
    body.AddPolygon({{{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0, 1}, {x0, y0, 1}}}, {0, -1, 0});
}

// One body of two squares side by side at the given y.
FakeBody TwoSquares(double y0)
{
    FakeBody body;
    AddSquare(body, 0, y0);
    // Starting at x = 2 leaves a gap of 1, so the squares share no corner and the body has 8
    // separate vertices and edges.
    AddSquare(body, 2, y0);
    return body;
}

// The body of the reference patterns: edges 1 to 3 a triangle, edges 4 and 5 run reversed, and three
// polygons with the references 1 2 3 0 -4 -5, 0 1 2 and 1 2 0; a transformation that is not the
// identity (x' = -y + 10, y' = x + 20, z' = z + 30).
FakeBody ReferenceBody()
{
    FakeBody body;
    body.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 0.5, 4}, {1, 0, 1}, {2, 0, 1}, {1, 0, 2}};
    // Vertex numbers count from 1, so {5, 4} runs from (2, 0, 1) to (1, 0, 1).
    body.edges = {{1, 2}, {2, 3}, {3, 1}, {5, 4}, {6, 5}};
    body.normals = {{0, -1, 0}, {0, 0, 1}, {1, 2, 3}};
    // A positive entry uses an edge as stored, a negative one uses it reversed, and 0 separates
    // contours. The three polygons take entries 1 to 6, 7 to 9 and 10 to 12, counted from 1.
    body.edgeRefs = {1, 2, 3, 0, -4, -5, 0, 1, 2, 1, 2, 0};
    // Each entry is the normal index followed by the first and last reference, both inclusive. The
    // sign of the normal index matters: -3 means the third normal negated.
    body.polygons = {{1, 1, 6}, {-3, 7, 9}, {2, 10, 12}};
    // Three rows of four, with the shift in the last column of each row.
    const double m[12] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30};
    for (int k = 0; k < 12; ++k)
        body.transformation[k] = m[k];
    return body;
}

class Element3DTest : public ::testing::Test {
protected:
    // The fake host has to be in the table before a test constructs a model, because the
    // constructor already sends its requests.
    void SetUp() override { host.Install(table); }

    // Every request was made with a clean record and stayed within the host's model.
    void ExpectCleanRequests() const
    {
        EXPECT_EQ(host.dirtyRecords, 0);
        EXPECT_EQ(host.strayRequests, 0);
    }

    ScopedHostTable table;
    Fake3DModel host;
};

// Vertices are listed after the body's transformation: the third, (4, 0.5, 4), becomes (-0.5 + 10,
// 4 + 20, 4 + 30). Normals are listed as delivered. Each polygon's references come out last to
// first, so 1 2 3 0 -4 -5 is printed from -5 to 1. The edge heading has no entries below it.
const char ReferenceBodyListing[] =
    " Vertice Indexes:\n"
    "1: { 10.000000, 20.000000, 30.000000},\n"
    "2: { 10.000000, 24.000000, 30.000000},\n"
    "3: { 9.500000, 24.000000, 34.000000},\n"
    "4: { 10.000000, 21.000000, 31.000000},\n"
    "5: { 10.000000, 22.000000, 31.000000},\n"
    "6: { 10.000000, 21.000000, 32.000000},\n"
    "\n Edge Indexes:\n"
    " Normal V Indexes:\n"
    "1: { 0.000000, -1.000000, 0.000000},\n"
    "2: { 0.000000, 0.000000, 1.000000},\n"
    "3: { 1.000000, 2.000000, 3.000000},\n"
    "\n Poly Edge Refs: 1 2 3 0 -4 -5 0 1 2 1 2 0 "
    "\n Poly Refs:\n"
    "1\n-5\t-4\t0\t3\t2\t1\t\n"
    "2\n2\t1\t0\t\n"
    "3\n0\t2\t1\t\n";

// ---- Reading ----

TEST_F(Element3DTest, DebugListingShowsTransformedVerticesWhileTheModelKeepsRawOnes)
{
    host.bodies = {ReferenceBody()};
    // Must exist before the model, since the listing is written during construction.
    GS::DebugCapture capture;
    const KV_Element3D model(host.guid);
    EXPECT_EQ(capture.Text(), ReferenceBodyListing);

    ASSERT_EQ(model.GetBodies().GetSize(), 1u);
    const KV_Body3D& body = model.GetBodies()[0];
    // The listing shows this vertex at (9.5, 24, 34), but the model holds the host's raw values;
    // the transformation is only stored next to them.
    EXPECT_TRUE(IsPlainPoint(body.vertices[2], {4, 0.5, 4}));
    EXPECT_TRUE(IsPlainPoint(body.edges[1].end, {4, 0.5, 4}));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(body.transformation[k], host.bodies[0].transformation[k]) << k;
    ExpectCleanRequests();
}

TEST_F(Element3DTest, PolygonsFromSignedReferencesAndSeparators)
{
    host.bodies = {ReferenceBody()};
    const KV_Element3D model(host.guid);
    ASSERT_EQ(model.GetBodies().GetSize(), 1u);
    const KV_Body3D& body = model.GetBodies()[0];
    ASSERT_EQ(body.polygons.GetSize(), 3u);

    // 1 2 3 0 -4 -5: six entries, the fourth a separator, the last two reversed; two contours of the
    // begin points of edges 1 to 3 and the end points of edges 4 and 5.
    const KV_Polygon3D_with_Openings& first = body.polygons[0];
    ASSERT_EQ(first.edges.GetSize(), 6u);
    const bool separator[6] = {false, false, false, true, false, false};
    const bool reversed[6] = {false, false, false, false, true, true};
    for (UInt32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first.edges[i].edge.IsSeparator(), separator[i]);
        EXPECT_EQ(first.edges[i].reversed, reversed[i]);
    }
    // A separator entry carries a default edge, so its points are at the origin and belong to no
    // contour.
    EXPECT_TRUE(IsPlainPoint(first.edges[3].edge.begin, {0, 0, 0}));
    EXPECT_TRUE(IsPlainPoint(first.edges[4].edge.begin, {2, 0, 1}));  // edge 4 as stored: vertex 5 to 4
    ASSERT_EQ(first.contours.GetSize(), 2u);
    EXPECT_TRUE(ContourIs(first.contours[0], {{0, 0, 0}, {4, 0, 0}, {4, 0.5, 4}}, 0.0));
    // Reversed entries contribute their stored end: edge 4 runs from vertex 5 to 4 and gives (1,
    // 0, 1), edge 5 runs from vertex 6 to 5 and gives (2, 0, 1).
    EXPECT_TRUE(ContourIs(first.contours[1], {{1, 0, 1}, {2, 0, 1}}, 0.0));
    EXPECT_TRUE(IsPlainPoint(first.GetNormal(), {0, -1, 0}));

    // 0 1 2: an empty first contour, then the contour of edges 1 and 2. Normal index -3: the third
    // normal negated, while the body's own list keeps it as delivered.
    const KV_Polygon3D_with_Openings& second = body.polygons[1];
    ASSERT_EQ(second.contours.GetSize(), 2u);
    // A leading 0 closes a contour that has no points yet, and the empty contour is kept so that
    // the following one stays second.
    EXPECT_TRUE(second.contours[0].IsEmpty());
    EXPECT_TRUE(ContourIs(second.contours[1], {{0, 0, 0}, {4, 0, 0}}, 0.0));
    EXPECT_TRUE(IsPlainPoint(second.GetNormal(), {-1, -2, -3}));
    EXPECT_TRUE(IsPlainPoint(body.normals[2], {1, 2, 3}));

    // 1 2 0: only the contour of edges 1 and 2.
    const KV_Polygon3D_with_Openings& third = body.polygons[2];
    // A trailing 0 closes the contour before it and opens no empty one after it, unlike the
    // leading 0 above.
    ASSERT_EQ(third.contours.GetSize(), 1u);
    EXPECT_TRUE(ContourIs(third.contours[0], {{0, 0, 0}, {4, 0, 0}}, 0.0));
    EXPECT_EQ(third.edges.GetSize(), 3u);
    EXPECT_TRUE(third.edges[2].edge.IsSeparator());
    ExpectCleanRequests();
}

TEST_F(Element3DTest, ReadsEveryComponentOnceInKindOrder)
{
    host.bodies = {TwoSquares(0)};
    const KV_Element3D model(host.guid);
    const API_3DComponentKind order[] = {API_BodyComponent, API_VertexComponent, API_EdgeComponent,
                                         API_NormalComponent, API_PolygonEdgeRefComponent, API_PolygonComponent};
    const Int32 counts[] = {1, 8, 8, 2, 8, 2};
    // Runs through both loops without being reset, as the position in the host's request log: 1 +
    // 8 + 8 + 2 + 8 + 2 = 29 requests in all. Edges refer to vertices, and polygons to references
    // and normals, so those kinds come first.
    UInt32 r = 0;
    for (int k = 0; k < 6; ++k)
        for (Int32 i = 1; i <= counts[k]; ++i, ++r) {
            ASSERT_LT(r, host.requests.GetSize());
            EXPECT_EQ(host.requests[r].kind, UInt32{order[k]}) << r;
            // Components are numbered from 1 within their body, while the body request uses the
            // host's own body index.
            EXPECT_EQ(host.requests[r].index, k == 0 ? host.firstBody : i) << r;
        }
    EXPECT_EQ(host.requests.GetSize(), r);
    EXPECT_EQ(host.infoRequests, 1);
    ExpectCleanRequests();
}

TEST_F(Element3DTest, BodiesInIndexOrderFromTheInfoRange)
{
    // The host's bodies are then 5, 6 and 7, while the model's list still starts at 0. Their
    // different y values show that the order is kept.
    host.firstBody = 5;
    host.bodies = {TwoSquares(0), TwoSquares(1), TwoSquares(2)};
    const KV_Element3D model(host.guid);
    ASSERT_EQ(model.GetBodies().GetSize(), 3u);
    for (UInt32 b = 0; b < 3; ++b)
        EXPECT_TRUE(IsPlainPoint(model.GetBodies()[b].vertices[0], {0, double(b), 0}));
    ExpectCleanRequests();
}

TEST_F(Element3DTest, EmptyInfoRangeGivesNoBodiesAndNoComponentRequests)
{
    host.bodies = {TwoSquares(0)};
    // Replaces the range reported by the host with 3 to 2. The last index is below the first, so
    // nothing may be requested although the host does hold a body.
    host.overrideRange = true;
    host.rangeFirst = 3;
    host.rangeLast = 2;
    const KV_Element3D model(host.guid);
    EXPECT_TRUE(model.GetBodies().IsEmpty());
    EXPECT_TRUE(host.requests.IsEmpty());
}

TEST_F(Element3DTest, FailedInfoRequestPrintsOnlyTheErrorName)
{
    struct Case {
        std::string name;
        GSErrCode infoError;
        bool otherGuid;
        const char* text;
    };
    // The first case makes the host return an error of its own; the second leaves the host working
    // and asks for an element it does not know.
    const std::vector<Case> cases = {
        {"hostRefuses", APIERR_GENERAL, false, "APIERR_GENERAL"},
        {"unknownElement", NoError, true, "APIERR_BADID"},
    };
    ASSERT_FALSE(cases.empty());
    host.bodies = {TwoSquares(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.infoError = c.infoError;
        API_Guid guid = host.guid;
        // Changing one field is enough to make the id differ from the one the host answers to.
        if (c.otherGuid)
            guid.time_low += 1;
        GS::DebugCapture capture;
        const KV_Element3D model(guid);
        // Compared as a whole, so neither a listing nor a line break may follow the name.
        EXPECT_EQ(capture.Text(), c.text);
        EXPECT_TRUE(model.GetBodies().IsEmpty());
        EXPECT_TRUE(host.requests.IsEmpty());
    }
}

TEST_F(Element3DTest, DeletedBodyIsSkippedAndReadingGoesOn)
{
    host.bodies = {TwoSquares(0), TwoSquares(1), TwoSquares(2)};
    host.FailBody(2, APIERR_DELETED);
    const KV_Element3D model(host.guid);
    // The list closes up over the deleted body: position 1 now holds the host's third body,
    // recognised by y = 2. Positions in the model are therefore not host body indices.
    ASSERT_EQ(model.GetBodies().GetSize(), 2u);
    EXPECT_TRUE(IsPlainPoint(model.GetBodies()[0].vertices[0], {0, 0, 0}));
    EXPECT_TRUE(IsPlainPoint(model.GetBodies()[1].vertices[0], {0, 2, 0}));
    ExpectCleanRequests();
}

TEST_F(Element3DTest, OtherBodyErrorStopsReadingAndKeepsTheBodiesBefore)
{
    host.bodies = {TwoSquares(0), TwoSquares(1), TwoSquares(2)};
    host.FailBody(2, APIERR_GENERAL);
    const KV_Element3D model(host.guid);
    ASSERT_EQ(model.GetBodies().GetSize(), 1u);
    EXPECT_TRUE(IsPlainPoint(model.GetBodies()[0].vertices[0], {0, 0, 0}));
    EXPECT_EQ(host.requests.GetLast().kind, UInt32{API_BodyComponent});
    // The refused request is the last one in the log, so neither the components of body 2 nor body
    // 3 were asked for.
    EXPECT_EQ(host.requests.GetLast().index, 2);
    EXPECT_EQ(host.CountRequests(API_BodyComponent), 2);
}

// ---- A failing component, of each kind ----

// What the first of two bodies (two squares each: 8 vertices, 8 edges, 2 normals, 8 references,
// 2 polygons) holds when the given component request fails.
struct ComponentFault {
    std::string name;
    API_3DComponentKind kind;
    // Counted from 1, as the host numbers components. With index 2 failing, exactly one component
    // of that kind has been read.
    Int32 index;
    GSErrCode err;
    // The four counts follow the reading order: kinds read before the fault are complete, the
    // failing kind holds index - 1 entries, and later kinds are empty. References have no count of
    // their own; a fault there shows as 8 vertices, 8 edges, 2 normals and no polygons.
    UInt32 vertices;
    UInt32 edges;
    UInt32 normals;
    UInt32 polygons;
};

std::string ComponentFaultName(const ::testing::TestParamInfo<ComponentFault>& info) { return info.param.name; }

// Inherits the fixture, so every parameter gets its own newly installed host and an empty request
// log.
class Element3DComponentFault : public Element3DTest, public ::testing::WithParamInterface<ComponentFault> {};

TEST_P(Element3DComponentFault, KeepsTheBodyAsReadAndGoesOnOnlyAfterDeleted)
{
    const ComponentFault& c = GetParam();
    host.bodies = {TwoSquares(0), TwoSquares(1)};
    host.FailComponent(1, c.kind, c.index, c.err);
    const KV_Element3D model(host.guid);

    // APIERR_DELETED ends only the body it occurs in; any other error ends the reading of the
    // element. In both cases the partly read body stays in the list.
    const UInt32 expectedBodies = c.err == APIERR_DELETED ? 2 : 1;
    ASSERT_EQ(model.GetBodies().GetSize(), expectedBodies);
    const KV_Body3D& body = model.GetBodies()[0];
    EXPECT_EQ(body.vertices.GetSize(), c.vertices);
    EXPECT_EQ(body.edges.GetSize(), c.edges);
    EXPECT_EQ(body.normals.GetSize(), c.normals);
    EXPECT_EQ(body.polygons.GetSize(), c.polygons);
    if (expectedBodies == 2) {
        EXPECT_EQ(model.GetBodies()[1].polygons.GetSize(), 2u);
        EXPECT_TRUE(IsPlainPoint(model.GetBodies()[1].vertices[0], {0, 1, 0}));
    }

    // The failing request is the first body's last: nothing more of it is asked for.
    UInt32 failed = 0;
    // Finds the first request matching kind and index. Both bodies have components with the same
    // numbers, but body 1 is read first, so its request is the one found.
    while (failed < host.requests.GetSize() &&
           !(host.requests[failed].kind == UInt32{c.kind} && host.requests[failed].index == c.index))
        ++failed;
    ASSERT_LT(failed, host.requests.GetSize());
    // After a deleted component the remaining requests must all be for body 2. After any other
    // error nothing follows and the loop does not run.
    for (UInt32 r = failed + 1; r < host.requests.GetSize(); ++r)
        EXPECT_EQ(host.requests[r].body, 2) << r;
    EXPECT_EQ(host.CountRequests(API_BodyComponent), Int32(expectedBodies));
    ExpectCleanRequests();
}

// Every component kind appears once with APIERR_DELETED and once with another error, so that both
// ways of going on are covered at each stage of reading. A fault at index 1, as in NormalError and
// PolygonError, leaves that kind empty.
INSTANTIATE_TEST_SUITE_P(
    Element3D, Element3DComponentFault,
    ::testing::Values(ComponentFault{"VertexDeleted", API_VertexComponent, 2, APIERR_DELETED, 1, 0, 0, 0},
                      ComponentFault{"VertexError", API_VertexComponent, 2, APIERR_GENERAL, 1, 0, 0, 0},
                      ComponentFault{"EdgeDeleted", API_EdgeComponent, 2, APIERR_DELETED, 8, 1, 0, 0},
                      ComponentFault{"EdgeError", API_EdgeComponent, 2, APIERR_BADINDEX, 8, 1, 0, 0},
                      ComponentFault{"NormalDeleted", API_NormalComponent, 2, APIERR_DELETED, 8, 8, 1, 0},
                      ComponentFault{"NormalError", API_NormalComponent, 1, APIERR_GENERAL, 8, 8, 0, 0},
                      ComponentFault{"ReferenceDeleted", API_PolygonEdgeRefComponent, 2, APIERR_DELETED, 8, 8, 2, 0},
                      ComponentFault{"ReferenceError", API_PolygonEdgeRefComponent, 8, APIERR_GENERAL, 8, 8, 2, 0},
                      ComponentFault{"PolygonDeleted", API_PolygonComponent, 2, APIERR_DELETED, 8, 8, 2, 1},
                      ComponentFault{"PolygonError", API_PolygonComponent, 1, APIERR_GENERAL, 8, 8, 2, 0}),
    ComponentFaultName);

// ---- Indices out of range ----

// An index from the host outside its list counts as a failed component with an error other than
// APIERR_DELETED: the body is kept as read so far and no later body is asked for.
struct IndexFault {
    std::string name;
    // Changes the host's body before the model is read; the host then delivers the bad index
    // without reporting any error itself.
    std::function<void(FakeBody&)> corrupt;
    // The faults lie in edges, references or polygons, all read after the vertices, so the vertex
    // count is 8 in every case and needs no field.
    UInt32 edges;
    UInt32 polygons;
};

std::string IndexFaultName(const ::testing::TestParamInfo<IndexFault>& info) { return info.param.name; }

class Element3DIndexFault : public Element3DTest, public ::testing::WithParamInterface<IndexFault> {};

// A bad edge end is found while edges are read, which leaves 1 edge and no polygon. A bad
// reference is found only when polygon 2 uses it, so all 8 edges and polygon 1 remain. INT32_MIN
// is a case of its own: its positive counterpart does not fit in 32 bits, so a range check cannot
// simply negate it.
TEST_P(Element3DIndexFault, KeepsTheBodyAsReadAndStopsWithoutReadingOutOfRange)
{
    const IndexFault& c = GetParam();
    host.bodies = {TwoSquares(0), TwoSquares(1)};
    c.corrupt(host.bodies[0]);
    const KV_Element3D model(host.guid);

    ASSERT_EQ(model.GetBodies().GetSize(), 1u);
    const KV_Body3D& body = model.GetBodies()[0];
    EXPECT_EQ(body.vertices.GetSize(), 8u);
    EXPECT_EQ(body.edges.GetSize(), c.edges);
    EXPECT_EQ(body.polygons.GetSize(), c.polygons);
    // The fault counts as an error other than deletion, so the second body is not even requested.
    EXPECT_EQ(host.CountRequests(API_BodyComponent), 1);
    ExpectCleanRequests();
}

// Polygon 2 of the first body uses references 5 to 8 and normal 2; edge 2 joins vertices 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Element3D, Element3DIndexFault,
    ::testing::Values(
        IndexFault{"EdgeBeginZero", [](FakeBody& b) { b.edges[1].begin = 0; }, 1, 0},
        IndexFault{"EdgeEndPastVertices", [](FakeBody& b) { b.edges[1].end = 9; }, 1, 0},
        IndexFault{"EdgeBeginNegative", [](FakeBody& b) { b.edges[1].begin = -1; }, 1, 0},
        IndexFault{"ReferencePastEdges", [](FakeBody& b) { b.edgeRefs[5] = 9; }, 8, 1},
        IndexFault{"ReversedReferencePastEdges", [](FakeBody& b) { b.edgeRefs[5] = -9; }, 8, 1},
        IndexFault{"ReferenceMostNegative", [](FakeBody& b) { b.edgeRefs[5] = INT32_MIN; }, 8, 1},
        IndexFault{"NormalIndexZero", [](FakeBody& b) { b.polygons[1].normalIndex = 0; }, 8, 1},
        IndexFault{"NormalIndexPastNormals", [](FakeBody& b) { b.polygons[1].normalIndex = -3; }, 8, 1},
        IndexFault{"RangeFirstZero", [](FakeBody& b) { b.polygons[1].firstRef = 0; }, 8, 1},
        IndexFault{"RangeLastPastReferences", [](FakeBody& b) { b.polygons[1].lastRef = 9; }, 8, 1}),
    IndexFaultName);

TEST_F(Element3DTest, EmptyReferenceRangeGivesAPolygonWithoutEdges)
{
    host.bodies = {TwoSquares(0), TwoSquares(1)};
    // First 9 and last 8 describe an empty range. Reference 9 does not exist, but nothing is read
    // from an empty range, so this is no fault: the polygon is kept without edges and the second
    // body is still read.
    host.bodies[0].polygons[1].firstRef = 9;
    host.bodies[0].polygons[1].lastRef = 8;
    const KV_Element3D model(host.guid);
    ASSERT_EQ(model.GetBodies().GetSize(), 2u);
    const KV_Polygon3D_with_Openings& empty = model.GetBodies()[0].polygons[1];
    EXPECT_TRUE(empty.edges.IsEmpty());
    EXPECT_TRUE(empty.contours.IsEmpty());
    EXPECT_TRUE(empty.GetClosedContours().IsEmpty());
}

// ---- Copies ----

TEST_F(Element3DTest, CopyConstructionReadsTheHostAgainAndAssignmentCopiesTheContents)
{
    host.bodies = {TwoSquares(0)};
    KV_Element3D moved(host.guid);
    // Puts the model in a state the host does not have, so a later copy shows where its data came
    // from.
    moved.Translate(10, 0, 0);
    ASSERT_TRUE(IsPlainPoint(moved.GetBodies()[0].vertices[0], {10, 0, 0}));

    host.bodies.Push(TwoSquares(5));  // the element changed in the host since it was read
    GS::DebugCapture capture;
    // Copy construction takes over the id and reads the element anew: the copy has the host's two
    // bodies at their own position, and the shift by 10 is lost.
    const KV_Element3D copy(moved);
    EXPECT_EQ(host.infoRequests, 2);
    EXPECT_FALSE(capture.Text().empty());  // the copy writes its listing again
    ASSERT_EQ(copy.GetBodies().GetSize(), 2u);
    EXPECT_TRUE(IsPlainPoint(copy.GetBodies()[0].vertices[0], {0, 0, 0}));
    EXPECT_EQ(copy.GetGuid(), moved.GetGuid());

    capture.Clear();
    KV_Element3D assigned(copy);
    // Assignment takes the contents as they are, so the target goes from two bodies back to the
    // single shifted one.
    assigned = moved;
    // Taken just before the self-assignment, which must neither ask the host nor lose the contents
    // checked below.
    const Int32 requestsBefore = host.infoRequests;
    assigned = assigned;
    EXPECT_EQ(host.infoRequests, requestsBefore);
    ASSERT_EQ(assigned.GetBodies().GetSize(), 1u);
    EXPECT_TRUE(IsPlainPoint(assigned.GetBodies()[0].vertices[0], {10, 0, 0}));
    // The second square starts at x = 2, and the shift of 10 puts it at 12; the points inside the
    // polygons were copied too.
    EXPECT_TRUE(Near(assigned.GetBodies()[0].polygons[1].contours[0][0], {12, 0, 0}));
}

TEST_F(Element3DTest, ListsOfModelsReadTheHostForEveryCopy)
{
    host.bodies = {TwoSquares(0)};
    KV_Element3D model(host.guid);
    model.Translate(1, 0, 0);
    GS::Array<KV_Element3D> models;
    models.Push(model);
    // One request for the model and one for the copy in the list. The entry is back at the host's
    // position, so moves made before a Push do not survive it.
    EXPECT_EQ(host.infoRequests, 2);
    EXPECT_TRUE(IsPlainPoint(models[0].GetBodies()[0].vertices[0], {0, 0, 0}));
    models.Push(model);  // growing from one entry to two copies the first entry too
    // Two more requests: one for the new entry and one for the first entry, which is copied when
    // the list grows.
    EXPECT_EQ(host.infoRequests, 4);
    for (const KV_Element3D& m : models)
        EXPECT_TRUE(IsPlainPoint(m.GetBodies()[0].vertices[0], {0, 0, 0}));
}

// ---- Queries and moves ----

TEST_F(Element3DTest, ContoursAndPolygonsOnAPlaneBodyAfterBody)
{
    host.bodies = {TwoSquares(0), TwoSquares(0)};
    // The contour's start point and its closing point both come from this vertex, so the change
    // appears at both ends of the expected contour.
    host.bodies[1].vertices[0].x = -1;  // tell the second body's first square apart
    const KV_Plane3D plane(KV_Vector3D(0, -1, 0), KV_Vertex3D(0, 0, 0));
    const KV_Element3D model(host.guid);

    const GS::Array<KV_ContourPolygon> contours = model.GetContoursOnPlane(plane);
    // Two squares from each of two bodies. Entries 0 and 1 belong to the first body, 2 and 3 to
    // the second, in the polygon order within each.
    ASSERT_EQ(contours.GetSize(), 4u);
    EXPECT_TRUE(ContourIs(contours[0][0], {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}));
    EXPECT_TRUE(ContourIs(contours[1][0], {{2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {2, 0, 1}, {2, 0, 0}}));
    EXPECT_TRUE(ContourIs(contours[2][0], {{-1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {-1, 0, 0}}));
    const GS::Array<KV_Polygon3D_with_Openings> polygons = model.GetPolygonsOnPlane(plane);
    ASSERT_EQ(polygons.GetSize(), 4u);
    EXPECT_TRUE(IsPlainPoint(polygons[2].contours[0][0], {-1, 0, 0}));

    // Same plane with the opposite normal: none of the squares faces that way, so both queries
    // come back empty.
    const KV_Plane3D behind(KV_Vector3D(0, 1, 0), KV_Vertex3D(0, 0, 0));
    EXPECT_TRUE(model.GetContoursOnPlane(behind).IsEmpty());
    EXPECT_TRUE(model.GetPolygonsOnPlane(behind).IsEmpty());

    host.bodies.Clear();
    // An element without bodies must answer the queries with empty lists as well.
    const KV_Element3D empty(host.guid);
    EXPECT_TRUE(empty.GetContoursOnPlane(plane).IsEmpty());
    EXPECT_TRUE(empty.GetPolygonsOnPlane(plane).IsEmpty());
}

TEST_F(Element3DTest, MovesReachEveryBody)
{
    host.bodies = {TwoSquares(0), TwoSquares(1)};
    KV_Element3D model(host.guid);
    model.Translate(0, -1, 0);
    model.RotateZ(geometry_test::Pi / 2);  // (x, y) -> (-y, x)
    // The first body's vertex goes (1, 0, 0) to (1, -1, 0) to (1, 1, 0), and the second's goes (1,
    // 1, 0) to (1, 0, 0) to (0, 1, 0). The normal (0, -1, 0) ignores the shift and turns to (1, 0,
    // 0).
    EXPECT_TRUE(Near(model.GetBodies()[0].vertices[1], {1, 1, 0}));
    EXPECT_TRUE(Near(model.GetBodies()[1].vertices[1], {0, 1, 0}));
    EXPECT_TRUE(Near(model.GetBodies()[1].normals[0], {1, 0, 0}));
    EXPECT_TRUE(Near(model.GetBodies()[1].polygons[0].GetNormal(), {1, 0, 0}));

    model.Transform(TranslationMatrix(0, 0, 2));
    // Turning by a zero angle must leave the positions alone, so only the matrix shift of 2 along
    // z shows in the next check.
    model.RotateX(0);
    model.RotateY(0);
    EXPECT_TRUE(Near(model.GetBodies()[1].vertices[1], {0, 1, 2}));
    model.FlattenOntoPlane({0, 1, 0}, {0, 0, 1}, {0, 0, 0});
    // Checked on the second body, since a move that stopped after the first would leave this
    // normal at (1, 0, 0).
    EXPECT_TRUE(IsPlainPoint(model.GetBodies()[1].normals[0], {0, 0, 1}));
}

}  // namespace
