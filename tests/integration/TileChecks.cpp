/*
 * Builds a small host project with tiled walls and slabs, and checks the tiles in it against
 * geometry worked out afresh. The fixture's constructor installs the host's table, loads two tile
 * parts and registers the element handler, after which tests place elements and tile them through
 * the engine's own calls. Stored coordinates and freshly built polygons are both turned into lists
 * of rings, the form in which they are compared. The checkers find tiles through the flags on the
 * project's links, so a wrong flag shows up as a missing tile. All of it relies on the fixture's
 * host being the current one.
 */
#include "TileChecks.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "GS/Handle.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "library/Libraries.hpp"
#include "model/HostPolygon.hpp"
#include "operation/ElementEventHandler.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/TileElementSide.hpp"
#include "tiles/WallFaceContext.hpp"

namespace tilecheck {

namespace {

// A wall tile part with the kt_ parameters and one that the engine leaves alone; a slab tile part.
constexpr const char* kWallPartText = R"(uniqueId = {5B0E7C31-2D4A-4F8E-9A16-3C7D2E1B0F45}-{00000000 0000-0000-0000-000000000000}
name = Refresh wall tile
a = 1.0
b = 0.5
param kt_coords length[5][3] = 0 0 0   0 1 0   0 1 1   0 0 1   -1 0 0
param kt_angles angle[1][2] = 0 0
param kt_wall_length length = 1
param kt_wall_height length = 3
param kt_refside number = 0
param kt_bSameDirection number = 0
param grout_width length = 0.003
)";

// Has no kt_angles, kt_wall_height, kt_refside or kt_bSameDirection, so reading one of these from
// a slab tile with NumberOf is a test failure.
constexpr const char* kSlabPartText = R"(uniqueId = {C81F4A26-7E3B-4D95-B0A2-6F1E9D3C5B78}-{00000000 0000-0000-0000-000000000000}
name = Refresh slab tile
a = 1.0
b = 1.0
param kt_coords length[5][3] = 0 0 0   0 1 0   0 1 1   0 0 1   -1 0 0
param kt_wall_length length = 0
)";

// The tile engine's messages as its string list holds them.
constexpr const char* kMessages = R"([STR# 32600]
19 = Kavrin Ornavo software does not support slanted walls.
20 = Kavrin Ornavo software does not support curved walls.
)";

// For values that should agree but for rounding. Slab outlines turned back into the plan use a
// wider bound of their own.
constexpr double kTolerance = 1e-9;

// Returns the index of the first part added. A failed load is reported and gives 0, so the
// fixture's constructor runs on to its end.
Int32 LoadPart(host::Host& host, const char* text, const char* name)
{
    const host::LoadResult loaded = host.GetLibraries().AddPartText(text, name);
    EXPECT_TRUE(loaded.Ok()) << loaded.message;
    return loaded.added.empty() ? 0 : loaded.added.front();
}

// Fills a template with the part's own default size. The parameter handle that comes back through
// params belongs to the caller, who must release it with HostDisposeParameterHandle once the tiles
// are made.
TileTemplate TemplateOf(Int32 libIndex, GSHandle* params)
{
    TileTemplate t = {};
    t.header.type = API_ObjectID;
    t.header.variation = API_ObjectVariation;
    double a = 0.0;
    double b = 0.0;
    EXPECT_EQ(HostGetLibraryPartParameters(libIndex, &a, &b, params), NoError);
    t.object.libIndex = libIndex;
    t.object.a = a;
    t.object.b = b;
    return t;
}

}  // namespace

// ---- Reading the project ----------------------------------------------------------------------------

std::vector<GS::Guid> LinkedWith(const host::Host& host, const GS::Guid& source, UInt32 flag)
{
    // The flag must be equal as a whole, not merely contain the bits asked for. The order of
    // LinksFrom is kept, and tests rely on it when they index the tiles of a side.
    std::vector<GS::Guid> linked;
    for (const GS::Guid& to : host.GetLinks().LinksFrom(source)) {
        UInt32 f = 0;
        if (host.GetLinks().Flags(source, to, &f) && f == flag)
            linked.push_back(to);
    }
    return linked;
}

const host::ObjectElement& ObjectOf(const host::Host& host, const GS::Guid& tile)
{
    // Gives the returned reference something to point at when the guid is no object. The failure
    // is recorded without ending the test, so callers go on with default values.
    static const host::ObjectElement none;
    const host::ObjectElement* object = host.GetProject().Get<host::ObjectElement>(tile);
    if (object == nullptr) {
        ADD_FAILURE() << "no object " << tile.ToString();
        return none;
    }
    return *object;
}

// Null both for an object without parameters and for a name that its list lacks.
const host::Param* ParamOf(const host::ObjectElement& object, const std::string& name)
{
    const host::ParamList* params = host::ParamsOf(object);
    return params != nullptr ? params->Find(name) : nullptr;
}

double NumberOf(const host::ObjectElement& object, const std::string& name)
{
    const host::Param* p = ParamOf(object, name);
    if (p == nullptr) {
        ADD_FAILURE() << "the tile has no parameter " << name;
        // NaN compares unequal to everything, so the caller's own EXPECT_EQ or EXPECT_NEAR fails
        // as well instead of passing by chance.
        return std::nan("");
    }
    return p->number;
}

// Each row is a mark and a point. The wall part's default rows 0 0 0, 0 1 0, 0 1 1, 0 0 1, -1 0 0
// give one ring (0,0), (1,0), (1,1), (0,1): the row marked -1 ends the ring and adds no point.
// Further rings follow in the same array.
std::vector<Ring> RingsOfCoords(const host::ObjectElement& object)
{
    std::vector<Ring> rings;
    const host::Param* coords = ParamOf(object, "kt_coords");
    // Checked before any row is read, because the loop below indexes the flat number list by row *
    // 3.
    if (coords == nullptr || coords->dim2 != 3 ||
        coords->numbers.size() != static_cast<std::size_t>(coords->dim1) * 3) {
        ADD_FAILURE() << "the tile's kt_coords is no rows × 3 array";
        return rings;
    }
    Ring ring;
    for (Int32 row = 0; row < coords->dim1; ++row) {
        const double* r = &coords->numbers[static_cast<std::size_t>(row) * 3];
        if (r[0] == -1.0) {
            EXPECT_FALSE(ring.empty());
            if (!ring.empty()) {
                EXPECT_EQ(r[1], ring.front().x) << "a closing row repeats its ring's first point";
                EXPECT_EQ(r[2], ring.front().y);
            }
            rings.push_back(ring);
            ring.clear();
        } else {
            EXPECT_EQ(r[0], 0.0);
            ring.push_back({r[1], r[2]});
        }
    }
    // Points after the last closing row are reported and left out of the result.
    EXPECT_TRUE(ring.empty()) << "kt_coords ends inside a ring";
    return rings;
}

// The outline comes first and the holes follow in their stored order. SameRings compares position
// by position, so this order must agree with that of the rows in kt_coords.
std::vector<Ring> RingsOf(const TilePolygon& polygon)
{
    std::vector<Ring> rings;
    rings.emplace_back(polygon.outline.begin(), polygon.outline.end());
    for (const TilePolygon::Ring& hole : polygon.holes)
        rings.emplace_back(hole.begin(), hole.end());
    return rings;
}

// Strict about order: the same square started from another corner, or with its rings swapped,
// counts as different. The tolerance applies to x and y separately, not to the distance between
// the points.
bool SameRings(const std::vector<Ring>& a, const std::vector<Ring>& b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (std::size_t i = 0; i < a[r].size(); ++i)
            if (std::fabs(a[r][i].x - b[r][i].x) > tolerance || std::fabs(a[r][i].y - b[r][i].y) > tolerance)
                return false;
    }
    return true;
}

int FaceSideOf(const host::ObjectElement& tile)
{
    const host::Param* same = ParamOf(tile, "kt_bSameDirection");
    // A stored 1 gives face 0 and a stored 0 gives face 1. Rounding keeps a value such as 0.9999
    // on the side of 1, and a tile without the parameter counts as lying on face 1.
    return same != nullptr && std::round(same->number) != 0.0 ? 0 : 1;
}

std::vector<std::vector<Ring>> FreshFace(const GS::Guid& wall, int faceSide)
{
    std::vector<std::vector<Ring>> face;
    // Built by the engine from the wall as it stands now, so a tile left with an old outline no
    // longer matches. As the engine supplies both sides of that comparison, the checkers also test
    // positions against the wall's plan.
    WallFaceContext context(wall.ToApiGuid());
    for (const TilePolygon& polygon : BuildTilePolygons(context.BuildTileRecords(faceSide)))
        face.push_back(RingsOf(polygon));
    return face;
}

// Works on a copy of the parameter list and stores it back whole. If the name is missing the tile
// is left as it was and the test fails.
void SetNumber(host::ObjectElement& tile, const std::string& name, double value)
{
    const host::ParamList* params = host::ParamsOf(tile);
    host::ParamList list = params != nullptr ? *params : host::ParamList();
    host::Param* p = list.Find(name);
    if (p == nullptr) {
        ADD_FAILURE() << "the tile has no parameter " << name;
        return;
    }
    p->number = value;
    host::SetParams(tile, std::move(list));
}

// Unlike SetNumber, does not complain when the name is absent. The list is stored back in either
// case.
void RemoveParam(host::ObjectElement& tile, const std::string& name)
{
    const host::ParamList* params = host::ParamsOf(tile);
    host::ParamList list = params != nullptr ? *params : host::ParamList();
    std::vector<host::Param>& entries = list.Params();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const host::Param& p) { return p.name == name; }),
                  entries.end());
    host::SetParams(tile, std::move(list));
}

// ---- Checkers ---------------------------------------------------------------------------------------

std::size_t ExpectWallSideMatchesFace(const host::Host& host, const GS::Guid& wall, UInt32 flag,
                                      SideExpectation expectation)
{
    // Returns the number of tiles on the side, or 0 when the wall or its tiles are missing.
    // Because it returns a value it cannot use the ASSERT macros, which need a void function, so
    // it reports and leaves by hand.
    const host::Wall* w = host.GetProject().Get<host::Wall>(wall);
    if (w == nullptr) {
        ADD_FAILURE() << "no wall " << wall.ToString();
        return 0;
    }
    const std::vector<GS::Guid> tiles = LinkedWith(host, wall, flag);
    if (tiles.empty()) {
        ADD_FAILURE() << "the side has no tile";
        return 0;
    }
    // The first tile decides which face is built, and every tile is then held to that face in the
    // loop.
    const int side = FaceSideOf(ObjectOf(host, tiles.front()));
    const std::vector<std::vector<Ring>> face = FreshFace(wall, side);
    // Marks polygons already claimed, so two tiles with the same outline cannot both pass on one
    // polygon.
    std::vector<bool> taken(face.size(), false);

    // The face's line and running direction, from the wall's plan: a face left of the reference line
    // has its frame's origin at the begin and runs along the wall; a face right of it at the end,
    // running back. Unflipped, face 1 is left; flipped mirrors this.
    const double length = host::Distance(w->begin, w->end);
    const host::Vec2 u = (1.0 / length) * (w->end - w->begin);
    const host::Vec2 n = host::LeftNormal(u);
    // For a wall from (0,0) to (10,0), 0.3 thick with faceDistance 0.15, side 1 gives +0.15:
    // origin (0, 0.15), running along +x. Side 0 gives -0.15: origin (10, -0.15), running along
    // -x. A flipped wall swaps the signs and with them the ends.
    const double lateral =
        (side == 1 ? w->faceDistance : -(w->thickness - w->faceDistance)) * (w->flipped ? -1.0 : 1.0);
    const host::Vec2 origin = (lateral > 0.0 ? w->begin : w->end) + lateral * n;
    const host::Vec2 direction = lateral > 0.0 ? u : -u;

    for (const GS::Guid& tile : tiles) {
        SCOPED_TRACE("tile " + tile.ToString());
        const host::ObjectElement& o = ObjectOf(host, tile);
        EXPECT_EQ(FaceSideOf(o), side) << "the tiles of one side lie on one face";
        const std::vector<Ring> rings = RingsOfCoords(o);
        bool matched = false;
        for (std::size_t k = 0; k < face.size() && !matched; ++k) {
            if (!taken[k] && SameRings(rings, face[k])) {
                taken[k] = true;
                matched = true;
            }
        }
        EXPECT_TRUE(matched) << "the tile's outline is no face polygon of its own";
        for (const Ring& ring : rings) {
            for (const API_Coord& p : ring) {
                // x runs along the face from the origin, y up from the wall's bottom.
                EXPECT_GE(p.x, -w->thickness - kTolerance);
                // A face may reach past either end of the reference line by up to the wall's
                // thickness, whereas in height it has to stay within the wall.
                EXPECT_LE(p.x, length + w->thickness + kTolerance);
                EXPECT_GE(p.y, -kTolerance);
                EXPECT_LE(p.y, w->height + kTolerance);
            }
        }

        EXPECT_EQ(o.story, w->story);
        EXPECT_NEAR(o.level, w->baseOffset, kTolerance);
        EXPECT_NEAR(o.position.x, origin.x, kTolerance);
        EXPECT_NEAR(o.position.y, origin.y, kTolerance);
        // Cosine and sine are compared instead of the angle itself, so that angles a full turn
        // apart, such as pi and -pi, count as equal.
        EXPECT_NEAR(std::cos(o.angle), direction.x, kTolerance);
        EXPECT_NEAR(std::sin(o.angle), direction.y, kTolerance);
        EXPECT_EQ(o.optionBytes[1], 0) << "wall tiles have their option cleared";

        EXPECT_NEAR(NumberOf(o, "kt_wall_height"), w->height, kTolerance);
        EXPECT_EQ(NumberOf(o, "kt_refside"), 0.0);
        EXPECT_EQ(NumberOf(o, "kt_bSameDirection"), side == 0 ? 1.0 : 0.0);
        // Can be switched off for tiles whose length and angles are not expected to be up to date;
        // everything above is checked regardless.
        if (expectation.refreshedLength) {
            EXPECT_NEAR(NumberOf(o, "kt_wall_length"), length, kTolerance);
            const host::Param* angles = ParamOf(o, "kt_angles");
            EXPECT_NE(angles, nullptr);
            if (angles != nullptr) {
                EXPECT_EQ(angles->dim2, 2);
                EXPECT_GE(angles->dim1, 1);
                for (double a : angles->numbers) {
                    EXPECT_TRUE(std::isfinite(a));
                }
            }
        }
    }
    // Waiving this allows bare polygons only. A surplus tile still fails, since it finds no free
    // polygon in the loop above.
    if (expectation.everyPolygonTiled) {
        EXPECT_EQ(tiles.size(), face.size()) << "one tile per face polygon";
    }
    return tiles.size();
}

void ExpectSlabTileMatches(const host::Host& host, const GS::Guid& slab, bool checkLevel)
{
    const host::Slab* s = host.GetProject().Get<host::Slab>(slab);
    ASSERT_NE(s, nullptr);
    const std::vector<GS::Guid> tiles = LinkedWith(host, slab, kSlabTop);
    ASSERT_EQ(tiles.size(), 1u);
    const host::ObjectElement& o = ObjectOf(host, tiles.front());
    const std::vector<std::vector<host::Vec2>> slabRings = host::FacetHostPolygon(s->polygon);
    ASSERT_FALSE(slabRings.empty());
    // The tile's frame is taken from the first edge of the slab's first ring: its origin is the
    // first vertex and its x axis points to the second.
    const host::Vec2 first = slabRings[0][0];
    const host::Vec2 second = slabRings[0][1];

    EXPECT_EQ(o.story, s->story);
    if (checkLevel) {
        EXPECT_NEAR(o.level, s->level + s->topOffset, kTolerance);
    }
    EXPECT_NEAR(o.position.x, first.x, kTolerance);
    EXPECT_NEAR(o.position.y, first.y, kTolerance);
    // Compared as a plain number, unlike the wall's angle, so the tile has to store it in the
    // range of atan2, from -pi to pi.
    EXPECT_NEAR(o.angle, std::atan2(second.y - first.y, second.x - first.x), kTolerance);
    EXPECT_EQ(o.optionBytes[0], 1) << "slab tiles carry the slab-tile option";

    // Back in the plan, the tile's rings are the slab's (all counter-clockwise).
    const std::vector<Ring> rings = RingsOfCoords(o);
    ASSERT_EQ(rings.size(), slabRings.size());
    const double c = std::cos(o.angle);
    const double sn = std::sin(o.angle);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        std::vector<host::Vec2> expected = slabRings[r];
        // A clockwise ring is turned round but keeps its first vertex, because the points are
        // compared by index. (0,0), (0,1), (1,1), (1,0) becomes (0,0), (1,0), (1,1), (0,1).
        if (host::SignedArea(expected) < 0.0)
            std::reverse(expected.begin() + 1, expected.end());
        ASSERT_EQ(rings[r].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const API_Coord& p = rings[r][i];
            // Turns the point by the tile's angle, then moves it to the tile's position. With
            // position (2,0) and a quarter turn, the tile's point (1,0) lands on (2,1) in the
            // plan.
            EXPECT_NEAR(o.position.x + c * p.x - sn * p.y, expected[i].x, 1e-6);
            EXPECT_NEAR(o.position.y + sn * p.x + c * p.y, expected[i].y, 1e-6);
        }
    }
}

void ExpectLinkInvariant(const host::Host& host)
{
    const host::Project& project = host.GetProject();
    const host::Links& links = host.GetLinks();
    // The first of three passes: no element may link to one that has been deleted, whatever the
    // flag.
    for (const GS::Guid& g : project.Elements()) {
        for (const GS::Guid& to : links.LinksFrom(g)) {
            EXPECT_NE(project.Find(to), nullptr) << g.ToString() << " links to " << to.ToString() << ", which is gone";
        }
    }

    // Treats every object in the project as a tile, so a test that places any other object cannot
    // use this check.
    for (const GS::Guid& tile : project.Elements(host::ElementType::Object)) {
        SCOPED_TRACE("tile " + tile.ToString());
        const std::vector<GS::Guid> sources = LinkedWith(host, tile, kSource);
        ASSERT_EQ(sources.size(), 1u) << "a tile has one source";
        EXPECT_EQ(links.LinksFrom(tile).size(), 1u) << "a tile links to its source only";
        const host::Element* source = project.Find(sources[0]);
        ASSERT_NE(source, nullptr);
        UInt32 back = 0;
        ASSERT_TRUE(links.Flags(sources[0], tile, &back)) << "the source links back to its tile";
        if (source->Type() == host::ElementType::Wall)
            EXPECT_TRUE(back == kSideA || back == kSideB) << back;
        else if (source->Type() == host::ElementType::Slab)
            EXPECT_EQ(back, kSlabTop);
        else
            ADD_FAILURE() << "a tile's source is a " << host::ElementTypeName(source->Type());
    }

    // The same pairs seen from the source. This finds a wall or slab that claims something other
    // than an object, or a tile whose one source is another element.
    for (const GS::Guid& g : project.Elements()) {
        for (UInt32 flag : {kSideA, kSideB, kSlabTop}) {
            for (const GS::Guid& tile : LinkedWith(host, g, flag)) {
                const host::Element* t = project.Find(tile);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->Type(), host::ElementType::Object);
                UInt32 back = 0;
                EXPECT_TRUE(links.Flags(tile, g, &back) && back == kSource) << "a tile links back to its source";
            }
        }
    }
}

// ---- The fixture ------------------------------------------------------------------------------------

TiledProjectTest::TiledProjectTest() : host_(HostInterfaceVersion)
{
    // The host is made current and its table and context are installed before anything else, since
    // the later steps call host operations. Failures in here use EXPECT because GoogleTest's
    // ASSERT macros cannot return from a constructor.
    host_.MakeCurrent();
    InstallHostFunctionTable(host_.FunctionTable());
    SetHostContext(host_.Context());

    wallPart_ = LoadPart(host_, kWallPartText, "RefreshWallTile.part");
    slabPart_ = LoadPart(host_, kSlabPartText, "RefreshSlabTile.part");

    // The interface version and process id keep test programs that run side by side from writing
    // the same file. Within one process each test simply overwrites it.
    const std::string file = ::testing::TempDir() + "ornavo_refresh_messages_" + std::to_string(HostInterfaceVersion) +
                             "_" + std::to_string(::getpid()) + ".rsrc";
    {
        // The inner block closes the stream, so the text is fully written before the file is
        // opened as a resource module.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << kMessages;
    }
    messages_ = RSOpenResourceFile(IO::Location(file));
    EXPECT_NE(messages_, InvalidResModule) << RSGetLastError();
    host_.GetLibraries().SetOwnResModule(messages_);

    // As the add-on's initialisation installs the handler.
    API_ToolboxItemRecord walls = {};
    walls.type = API_WallID;
    API_ToolboxItemRecord owned = {};
    owned.type = API_OwnedElemID;
    EXPECT_EQ(HostInstallElementObserver(&ElementEventHandler), NoError);
    EXPECT_EQ(HostCatchNewElements(walls, &ElementEventHandler), NoError);
    EXPECT_EQ(HostCatchNewElements(owned, &ElementEventHandler), NoError);

    // Taken last, so that handles still held from the set-up count as the starting level and only
    // those left by the test itself are reported.
    liveAtStart_ = GS::GetLiveHandleCount();
}

TiledProjectTest::~TiledProjectTest()
{
    ResetHostFunctionTable();
    if (messages_ != InvalidResModule)
        RSCloseResourceModule(messages_);
}

// Runs before the destructor, while the host and its table are still in place. Tests can also call
// the same check at an earlier point.
void TiledProjectTest::TearDown() { ExpectNoHandleLeft(); }

void TiledProjectTest::ExpectNoHandleLeft() const
{
    EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_) << "a handle was left alive";
    EXPECT_EQ(host_.LeakReportText(), "");
}

GS::Guid TiledProjectTest::PutWall(host::Vec2 begin, host::Vec2 end, double height, double thickness)
{
    // Goes to the project directly and not through UserAdd, so the element handler is not told.
    // Half the thickness as faceDistance puts the reference line in the middle, with both faces
    // equally far from it.
    host::Wall w;
    w.begin = begin;
    w.end = end;
    w.height = height;
    w.thickness = thickness;
    w.faceDistance = thickness / 2.0;
    const host::EditResult made = host_.GetProject().AddWall(w);
    EXPECT_TRUE(made.Ok()) << made.message;
    return made.guid;
}

GS::Guid TiledProjectTest::PutSlab(const std::vector<host::Vec2>& ring, double level, double topOffset)
{
    host::Slab s;
    s.polygon = host::MakeHostPolygon({host::ContourInput{ring, {}}});
    s.level = level;
    s.topOffset = topOffset;
    const host::EditResult made = host_.GetProject().AddSlab(s);
    EXPECT_TRUE(made.Ok()) << made.message;
    return made.guid;
}

// Hands out a copy, so changing it does not touch the project. EditWall edits such a copy and
// gives it back through Change.
host::Wall TiledProjectTest::WallData(const GS::Guid& wall) const
{
    const host::Wall* w = host_.GetProject().Get<host::Wall>(wall);
    EXPECT_NE(w, nullptr);
    return w != nullptr ? *w : host::Wall{};
}

void TiledProjectTest::EditWall(const GS::Guid& wall, const std::function<void(host::Wall&)>& edit)
{
    host::Wall w = WallData(wall);
    edit(w);
    const host::EditResult changed = host_.GetProject().Change(wall, w);
    EXPECT_TRUE(changed.Ok()) << changed.message;
}

// The edit works on a copy that replaces the tile in one Change, so a function that alters several
// fields counts as one change to the project.
void TiledProjectTest::EditTile(const GS::Guid& tile, const std::function<void(host::ObjectElement&)>& edit)
{
    host::ObjectElement o = ObjectOf(host_, tile);
    edit(o);
    const host::EditResult changed = host_.GetProject().Change(tile, o);
    EXPECT_TRUE(changed.Ok()) << changed.message;
}

// Tiles the side nearest the click and returns every tile linked to that side, including those
// from earlier calls. For a wall from (0,0) to (10,0), a click at (5,1) takes side A and one at
// (5,-1) side B.
std::vector<GS::Guid> TiledProjectTest::TileWallSide(const GS::Guid& wall, API_Coord click, bool* sideIsA)
{
    bool isA = false;
    host_.RunUndoable("Tile wall", [&]() {
        API_ElementRecord record = {};
        record.header.guid = wall.ToApiGuid();
        EXPECT_EQ(HostGetElement(&record, 0), NoError);
        const API_ElemTypeRecord walls = {API_WallID, API_PlainVariation, APINULLGuid};
        API_WallRelationRecord relation = {};
        HostGetWallRelation(record.header.guid, walls, &relation, 0);
        // Stores the segments that CurrentWallSideSegments returns a few lines below. It must run
        // for this wall before the side is picked, or the pick would use the segments of a wall
        // handled earlier.
        EXPECT_TRUE(StoreWallSideSegmentsFromOutline(record.wall, relation));
        HostDisposeWallRelation(&relation);

        SideReference side = {record.header.guid, {}};
        // Also fills side.segment, which TileElementSide needs, so the pick has to come before the
        // tiling.
        isA = PickWallSide(CurrentWallSideSegments(), record.wall.begin, record.wall.end, click, &side.segment);
        GSHandle params = nullptr;
        const TileTemplate tileTemplate = TemplateOf(wallPart_, &params);
        TileElementSide(side, tileTemplate, params, isA);
        HostDisposeParameterHandle(&params);
        return NoError;
    });
    if (sideIsA != nullptr)
        *sideIsA = isA;
    return LinkedWith(host_, wall, isA ? kSideA : kSideB);
}

GS::Guid TiledProjectTest::TileSlabTop(const GS::Guid& slab)
{
    host_.RunUndoable("Tile slab", [&]() {
        // A slab is passed with an empty segment and with false for side A, as it has no sides to
        // choose between; its tile is found by the kSlabTop flag.
        SideReference side = {slab.ToApiGuid(), {}};
        GSHandle params = nullptr;
        const TileTemplate tileTemplate = TemplateOf(slabPart_, &params);
        TileElementSide(side, tileTemplate, params, false);
        HostDisposeParameterHandle(&params);
        return NoError;
    });
    const std::vector<GS::Guid> tiles = LinkedWith(host_, slab, kSlabTop);
    EXPECT_EQ(tiles.size(), 1u);
    // A null guid when no tile was made, after the count above has already failed the test.
    return tiles.empty() ? GS::Guid() : tiles.front();
}

// Only the texts, in the order the journal holds them, so a test can compare them with the
// messages written by the constructor.
std::vector<std::string> TiledProjectTest::Alerts() const
{
    std::vector<std::string> texts;
    for (const host::AlertEntry& a : host_.GetJournal().Alerts())
        texts.push_back(a.text);
    return texts;
}

}  // namespace tilecheck
