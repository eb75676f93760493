// The SVG drawing of a project: tile outlines decoded from their kt_coords parameter, the plan and one
// elevation per tiled face, and a document that a real renderer (rsvg-convert) accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SvgRenderer.hpp"
#include "core/ParamList.hpp"
#include "model/Project.hpp"
#include "svg/ProjectSvg.hpp"
#include "svg/TileShapes.hpp"

namespace host::svg {
namespace {

struct CoordsCase {
    const char* name;
    // Given apart from the values so that a case can make them disagree: DimensionsDoNotMatch
    // claims 2 x 3 = 6 values and supplies 3.
    Int32 rows;
    Int32 columns;
    std::vector<double> values;
    std::vector<std::size_t> ringSizes;  // points per decoded ring
    const char* problem;                 // part of the problem text, "" for none
};

// Each row is status, x, y, where 0 adds a point and -1 ends the ring without adding one. Square
// therefore gives 4 points from 5 rows. A repeated first point with status 0 is kept as a point.
// In RingNotEnded the first ring of 3 points survives and the open second one is dropped, with the
// problem reported; the unknown status and the ring of 2 points leave no ring at all.
const CoordsCase kCoordsCases[] = {
    {"Square", 5, 3, {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0}, {4}, ""},
    {"SquareWithTriangleHole", 9, 3,
     {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0, 0, .2, .2, 0, .6, .2, 0, .2, .6, -1, .2, .2}, {4, 3}, ""},
    {"RingKeepsARepeatedFirstPoint", 5, 3, {0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, -1, 0, 0}, {4}, ""},
    {"Empty", 0, 3, {}, {}, ""},
    {"RingNotEnded", 7, 3, {0, 0, 0, 0, 1, 0, 0, 1, 1, -1, 0, 0, 0, 5, 5, 0, 6, 5, 0, 6, 6}, {3}, "not ended"},
    {"UnknownStatus", 4, 3, {0, 0, 0, 0, 1, 0, 2, 1, 1, -1, 0, 0}, {}, "status 2"},
    {"TooFewPoints", 3, 3, {0, 0, 0, 0, 1, 0, -1, 0, 0}, {}, "fewer than 3 points"},
    {"DimensionsDoNotMatch", 2, 3, {0, 0, 0}, {}, "dimensions"},
    {"TwoColumns", 2, 2, {0, 0, -1, 0}, {}, "fewer than 3 columns"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoordsCase. Failures then show the case's name and not its bytes.
void PrintTo(const CoordsCase& c, std::ostream* os) { *os << c.name; }

class TileCoords : public ::testing::TestWithParam<CoordsCase> {};

TEST_P(TileCoords, DecodeIntoRings)
{
    const CoordsCase& c = GetParam();
    const DecodedCoords d = DecodeTileCoords(c.values, c.rows, c.columns);
    // ASSERT, because the loop uses the index of a decoded ring to read ringSizes.
    ASSERT_EQ(d.rings.size(), c.ringSizes.size()) << d.problem;
    for (std::size_t i = 0; i < d.rings.size(); ++i)
        EXPECT_EQ(d.rings[i].size(), c.ringSizes[i]) << "ring " << i;
    // The empty text needs its own branch: find("") succeeds in any string, so the search below
    // would accept every problem.
    if (*c.problem == '\0')
        EXPECT_EQ(d.problem, "");
    else
        EXPECT_NE(d.problem.find(c.problem), std::string::npos) << d.problem;
}

INSTANTIATE_TEST_SUITE_P(Cases, TileCoords, ::testing::ValuesIn(kCoordsCases),
                         [](const ::testing::TestParamInfo<CoordsCase>& info) { return std::string(info.param.name); });

TEST(TileCoordsTable, IsNotEmpty) { EXPECT_GE(std::size(kCoordsCases), 5u); }

TEST(TileCoordsDecode, KeepsCoordinatesInOrder)
{
    // The points are (0, 0), (3, 0) and (3, 2). With x and y swapped, the second would have x = 0
    // and the third y = 3, so both checks would fail.
    const DecodedCoords d = DecodeTileCoords({0, 0, 0, 0, 3, 0, 0, 3, 2, -1, 0, 0}, 4, 3);
    ASSERT_EQ(d.rings.size(), 1u);
    EXPECT_EQ(d.rings[0][1].x, 3.0);
    EXPECT_EQ(d.rings[0][2].y, 2.0);
}

// kt_coords values of rings given as points (each ring closed by a -1 row with its first point).
std::vector<double> Coords(const std::vector<std::vector<Vec2>>& rings, Int32* rows)
{
    // A ring of 4 points adds 5 rows, that is 15 values. Every ring must have at least one point,
    // as the closing row reads ring[0].
    std::vector<double> v;
    *rows = 0;
    for (const auto& ring : rings) {
        for (Vec2 p : ring) {
            v.insert(v.end(), {0.0, p.x, p.y});
            ++*rows;
        }
        v.insert(v.end(), {-1.0, ring[0].x, ring[0].y});
        ++*rows;
    }
    return v;
}

ObjectElement Tile(const std::vector<std::vector<Vec2>>& rings, Vec2 position, double angle, double a, double b)
{
    ObjectElement o;
    o.position = position;
    o.angle = angle;
    o.a = a;
    o.b = b;
    Param coords;
    coords.name = "kt_coords";
    // One call fills both fields, so the row count in dim1 agrees with the values; dim2 below is
    // the 3 numbers of each row.
    coords.numbers = Coords(rings, &coords.dim1);
    coords.dim2 = 3;
    Param other;
    other.name = "kt_wall_length";
    other.number = 5.0;
    // kt_coords is put second, so a reader has to find it by name and not by its place in the
    // list.
    SetParams(o, ParamList({other, coords}));
    return o;
}

// A small building: an L of walls with a window, a slab with a hole, a column, a roof, a plain
// object, two tiles on one wall face (one with a hole) and one slab tile.
struct Drawing : ::testing::Test {
    Project project;
    // Guids of the two walls, kept because the opening needs its owner and the labels are keyed by
    // them.
    GS::Guid a, b;
    void SetUp() override
    {
        Wall wa;
        wa.end = {5, 0};
        a = project.AddWall(wa).guid;
        Wall wb;
        wb.begin = {5, 0};
        wb.end = {5, 4};
        b = project.AddWall(wb).guid;
        Opening window;
        // The opening refers to its wall by guid, so the wall has to be in the project first.
        window.owner = a;
        window.position = 2.5;
        ASSERT_TRUE(project.AddOpening(window).Ok());
        Slab slab;
        // The first contour is the slab's outline and the second its hole.
        slab.polygon = MakeHostPolygon({{{{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {}}});
        ASSERT_TRUE(project.AddSlab(slab).Ok());
        Column column;
        column.position = {7, 1};
        ASSERT_TRUE(project.AddColumn(column).Ok());
        Roof roof;
        roof.outline = {{-1, -1}, {6, -1}, {6, 5}, {-1, 5}};
        roof.pivotBegin = {-1, -1};
        roof.pivotEnd = {6, -1};
        ASSERT_TRUE(project.AddRoof(roof).Ok());
        ObjectElement plain;
        plain.position = {8, 3};
        ASSERT_TRUE(project.AddObject(plain).Ok());
        // These rings repeat their first point before Coords adds the closing row, so the left
        // tile has 5 points and 6 rows. The slab tile's ring below does without the repeat.
        const std::vector<Vec2> left = {{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}};
        const std::vector<Vec2> right = {{3, 0}, {5, 0}, {5, 3}, {3, 3}, {3, 0}};
        const std::vector<Vec2> hole = {{3.5, 1}, {4.5, 1}, {4.5, 2}, {3.5, 2}, {3.5, 1}};
        // This tile and the next share position, angle and size, which puts them on one face. The
        // slab tile differs in position and size and so gets a face of its own.
        ASSERT_TRUE(project.AddObject(Tile({left}, {0, 0.15}, 0.0, 0.3, 0.2)).Ok());
        ASSERT_TRUE(project.AddObject(Tile({right, hole}, {0, 0.15}, 0.0, 0.3, 0.2)).Ok());
        ASSERT_TRUE(project.AddObject(Tile({{{0, 0}, {5, 0}, {5, 4}, {0, 4}}}, {0, 0}, 0.0, 0.6, 0.6)).Ok());
    }
};

TEST_F(Drawing, TilesAreTheObjectsWithCoordsGroupedByPlacement)
{
    const std::vector<TileShape> tiles = CollectTileShapes(project);
    // The project has four objects, but the plain one carries no kt_coords and is left out. The
    // tiles keep the order in which they were added, so index 1 is the one with the hole.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[1].rings.size(), 2u);
    EXPECT_EQ(tiles[0].a, 0.3);
    EXPECT_EQ(tiles[0].face, tiles[1].face);
    EXPECT_NE(tiles[0].face, tiles[2].face);
}

// Counts matches that do not overlap, by searching on from the end of each one. The text sought
// must not be empty, or the search would stay at the same place.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

TEST_F(Drawing, HasAPlanAndOneElevationPerFaceWithEvenOddClipsPerTile)
{
    SvgOptions options;
    // Holds characters that XML reserves, to check that the title is escaped on its way into the
    // document.
    options.title = "Walls <&> slabs";
    options.labels[a] = "A";
    options.labels[b] = "B";
    const std::string svg = WriteProjectSvg(project, CollectTileShapes(project), options);
    EXPECT_EQ(Count(svg, "class=\"plan\""), 1u);
    // Three tiles on two faces: elevations go by face, while the clip paths and marks below go by
    // tile.
    EXPECT_EQ(Count(svg, "class=\"elevation\""), 2u);
    EXPECT_EQ(Count(svg, "<clipPath "), 3u);
    EXPECT_EQ(Count(svg, "clip-rule=\"evenodd\""), 3u);
    EXPECT_EQ(Count(svg, "clip-path=\"url(#tile-clip-"), 3u);
    EXPECT_EQ(Count(svg, "class=\"tilemark\""), 3u);
    EXPECT_EQ(Count(svg, "class=\"wall\""), 2u);
    EXPECT_EQ(Count(svg, "class=\"opening\""), 1u);
    // Only the plain object is drawn as one; the three tiles are objects too but must not appear a
    // second time under this class.
    EXPECT_EQ(Count(svg, "class=\"object\""), 1u);
    EXPECT_EQ(Count(svg, "class=\"column\""), 1u);
    EXPECT_EQ(Count(svg, "class=\"roof\""), 1u);
    EXPECT_NE(svg.find("Walls &lt;&amp;&gt; slabs"), std::string::npos);
    EXPECT_EQ(svg.find("<&>"), std::string::npos);
    // The tile with a hole is one path of two rings.
    EXPECT_NE(svg.find(" Z M"), std::string::npos);
}

TEST_F(Drawing, ATileGridTooFineToDrawIsLeftOutAndSaid)
{
    std::vector<TileShape> tiles = CollectTileShapes(project);
    // At this step an outline 2 wide would need about 20 million grid lines. The other tiles keep
    // their sizes, and the document must stay under 200000 bytes.
    tiles[0].a = 1e-7;
    SvgOptions options;
    const std::string svg = WriteProjectSvg(project, tiles, options);
    EXPECT_NE(svg.find("tile grid too fine to draw"), std::string::npos);
    EXPECT_LT(svg.size(), 200000u);
}

TEST_F(Drawing, RendersWithRsvgConvert)
{
    const std::string renderer = testsvg::FindRenderer();
    // The renderer is an external program, so the test is skipped where it is not installed.
    if (renderer.empty())
        GTEST_SKIP() << "rsvg-convert not found on PATH (Debian package librsvg2-bin, installed by scripts/setup)";
    SvgOptions options;
    // An unescaped & would make the document malformed XML, which the renderer would refuse.
    options.labels[a] = "A & \"1\"";
    const std::string svg = WriteProjectSvg(project, CollectTileShapes(project), options);
    int width = 0, height = 0;
    ASSERT_TRUE(testsvg::RenderText(renderer, svg, "ornavo_drawing", &width, &height));
    // The PNG has the document's size.
    const std::size_t w = svg.find("width=\""), h = svg.find("height=\"");
    ASSERT_NE(w, std::string::npos);
    // The offsets 7 and 8 skip past width=" and height=", and stod stops at the first character
    // that is not part of the number. The tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(width, std::stod(svg.substr(w + 7)), 1.0);
    EXPECT_NEAR(height, std::stod(svg.substr(h + 8)), 1.0);

    // The renderer does refuse a broken document, so the check above has teeth.
    EXPECT_FALSE(testsvg::RenderText(renderer, svg.substr(0, svg.size() / 2), "ornavo_broken", &width, &height));

    // An empty project draws too.
    EXPECT_TRUE(testsvg::RenderText(renderer, WriteProjectSvg(Project{}, {}, SvgOptions{}), "ornavo_empty", &width, &height));
}

}  // namespace
}  // namespace host::svg
