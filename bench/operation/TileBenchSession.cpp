/*
 * Sets up and drives the add-on against a simulated host for the tile benchmarks. The constructor
 * connects the add-on to the host's function table and context, then prepares one tile template
 * and parameter list that every tiled side shares. Walls go straight into the host's project,
 * while sides are read back through the add-on's own operations and then handed to its tiling
 * routine. A setup step that fails its check throws, so a benchmark does not go on to time a
 * half-built scene.
 */
#include "TileBenchSession.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "Ornavo/HostOperations.hpp"
#include "host/LibraryTestData.hpp"
#include "library/Libraries.hpp"
#include "operation/ElementEventHandler.hpp"
#include "operation/InteractivePlacement.hpp"

namespace benchtiles {

namespace {

void Require(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error("bench setup: " + what);
}

}  // namespace

TileSession::TileSession()
{
    // The table and context go in before the first Host function is called, because the parameter
    // request below already reaches the host through them.
    host_.MakeCurrent();
    InstallHostFunctionTable(table_.Entries());
    SetHostContext(host_.Context());
    // The tests' wall tile part, with the kt_ parameters the tile engine writes.
    const host::LoadResult loaded = host_.GetLibraries().AddFolder(testdata::LibraryFolder());
    Require(loaded.Ok(), "tile part folder: " + loaded.message);
    const host::LibraryPart* part = host_.GetLibraries().FindByUniqueId(testdata::WallTileId);
    Require(part != nullptr, "wall tile part");
    const Int32 libIndex = part->index;
    double a = 0.0;
    double b = 0.0;
    Require(HostGetLibraryPartParameters(libIndex, &a, &b, &params_) == NoError, "tile part parameters");
    template_.header.type = API_ObjectID;
    template_.header.variation = API_ObjectVariation;
    template_.object.libIndex = libIndex;
    template_.object.a = a;
    template_.object.b = b;
}

TileSession::~TileSession()
{
    // The parameter list is released through the installed table, so this must come before the
    // table is reset.
    if (params_ != nullptr)
        HostDisposeParameterHandle(&params_);
    ResetHostFunctionTable();
}

void TileSession::InstallEventHandler()
{
    API_ToolboxItemRecord walls = {};
    walls.type = API_WallID;
    API_ToolboxItemRecord owned = {};
    owned.type = API_OwnedElemID;
    Require(HostInstallElementObserver(&ElementEventHandler) == NoError, "element observer");
    Require(HostCatchNewElements(walls, &ElementEventHandler) == NoError, "new walls");
    Require(HostCatchNewElements(owned, &ElementEventHandler) == NoError, "new owned elements");
}

void TileSession::Observe(const std::vector<GS::Guid>& elements)
{
    for (const GS::Guid& g : elements)
        host_.GetEvents().Observe(g);
}

void TileSession::UseTimedTable(bool timed)
{
    // With the plain table the timing wrappers are bypassed, so the host totals stop growing and
    // shares derived from them mean nothing.
    InstallHostFunctionTable(timed ? table_.Entries() : host_.FunctionTable());
    SetHostContext(host_.Context());
}

std::vector<WallSide> TileSession::SidesOf(const GS::Guid& wall)
{
    API_ElementRecord record = {};
    record.header.guid = wall.ToApiGuid();
    Require(HostGetElement(&record, 0) == NoError, "wall record");
    const API_ElemTypeRecord walls = {API_WallID, API_PlainVariation, APINULLGuid};
    API_WallRelationRecord relation = {};
    HostGetWallRelation(record.header.guid, walls, &relation, 0);
    const bool stored = StoreWallSideSegmentsFromOutline(record.wall, relation);
    // Disposed before the check, so that a throw does not leave the relation allocated.
    HostDisposeWallRelation(&relation);
    Require(stored, "wall outline of four corners");

    const API_Coord b = record.wall.begin;
    const API_Coord e = record.wall.end;
    const double length = std::hypot(e.x - b.x, e.y - b.y);
    // Unit normal to the left of the wall's direction. For a wall from (0, 0) to (8, 0) it is (0,
    // 1), and the clicks fall at (4, 1) and (4, -1). A wall of zero length would divide by zero.
    const API_Coord n = {-(e.y - b.y) / length, (e.x - b.x) / length};
    const API_Coord middle = {(b.x + e.x) / 2.0, (b.y + e.y) / 2.0};
    std::vector<WallSide> sides;
    for (double off : {1.0, -1.0}) {
        WallSide s;
        s.side.element = record.header.guid;
        s.isA = PickWallSide(CurrentWallSideSegments(), b, e, {middle.x + off * n.x, middle.y + off * n.y},
                             &s.side.segment);
        sides.push_back(s);
    }
    // If both clicks picked the same side, one face would be tiled twice and the other left bare.
    Require(sides[0].isA != sides[1].isA, "one click per side");
    return sides;
}

void TileSession::Tile(const WallSide& side) { TileElementSide(side.side, template_, params_, side.isA); }

GS::Guid TileSession::AddWall(host::Vec2 begin, host::Vec2 end, bool window, bool door)
{
    host::Project& p = host_.GetProject();
    host::Wall w;
    w.begin = begin;
    w.end = end;
    const host::EditResult made = p.AddWall(w);
    Require(made.Ok(), "wall: " + made.message);
    const double length = std::hypot(end.x - begin.x, end.y - begin.y);
    // Positions scale with the length: a 4 m wall gets its window at 2.6 and its door at 1.0.
    if (window)
        Require(p.AddOpening({made.guid, host::OpeningKind::Window, length * 0.65, 1.0, 1.2, 0.9}).Ok(), "window");
    if (door)
        Require(p.AddOpening({made.guid, host::OpeningKind::Door, length * 0.25, 0.9, 2.1, 0.0}).Ok(), "door");
    ++wallsMade_;
    return made.guid;
}

std::vector<GS::Guid> TileSession::AddGrid(int roomsX, int roomsY)
{
    constexpr double room = 4.0;
    std::vector<GS::Guid> walls;
    auto add = [&](host::Vec2 from, host::Vec2 to) {
        // AddWall raises the count only after this argument is evaluated, hence the + 1: the
        // third, sixth and ninth walls get doors. The count runs over the whole session, so walls
        // added earlier shift the pattern.
        walls.push_back(AddWall(from, to, true, (wallsMade_ + 1) % 3 == 0));
    };
    // Callers index into this order. In a 10 × 9 grid the rows take indices 0 to 99 and the
    // columns 100 to 198.
    for (int i = 0; i <= roomsY; ++i)
        for (int j = 0; j < roomsX; ++j)
            add({j * room, i * room}, {(j + 1) * room, i * room});
    for (int j = 0; j <= roomsX; ++j)
        for (int i = 0; i < roomsY; ++i)
            add({j * room, i * room}, {j * room, (i + 1) * room});
    return walls;
}

}  // namespace benchtiles
