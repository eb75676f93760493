// Tiles against the simulated host: a fixture with the add-on's table installed, the tile parts
// loaded, the message strings of the tile engine and the element event handler installed as the
// add-on's initialisation installs it; helpers that tile a wall side or a slab top as the tile command
// does; and the checkers that every step of a scenario must pass: the tiles of a side match a fresh
// face computation (outline, holes, placement, level, kt_ values), a slab's tile matches the slab, the
// links between tiles and their sources hold, and no handle is left.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ACAPI/Coord.hpp"
#include "GS/Guid.hpp"
#include "GS/ResModule.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "model/Elements.hpp"
#include "tiles/TilePolygon.hpp"

namespace tilecheck {

using Ring = std::vector<API_Coord>;

// Link flags as the tile engine writes them.
constexpr UInt32 kDependency = 1;
constexpr UInt32 kSideA = 2;
constexpr UInt32 kSideB = 3;
constexpr UInt32 kSlabTop = 4;
constexpr UInt32 kSource = 5;

// The wall tile part loaded by the fixture carries, besides the kt_ parameters, one parameter that the
// tile engine never writes.
constexpr const char* kGroutParameter = "grout_width";

// ---- Reading the project ----------------------------------------------------------------------------

// The elements that source links to with flag, in link order.
std::vector<GS::Guid> LinkedWith(const host::Host& host, const GS::Guid& source, UInt32 flag);

const host::ObjectElement& ObjectOf(const host::Host& host, const GS::Guid& tile);
const host::Param* ParamOf(const host::ObjectElement& object, const std::string& name);
double NumberOf(const host::ObjectElement& object, const std::string& name);

// The rings of a kt_coords array: the points of each ring up to its closing row (status −1).
std::vector<Ring> RingsOfCoords(const host::ObjectElement& object);
// The rings of a tile polygon as WriteCoordsParameter writes them: outline, then holes.
std::vector<Ring> RingsOf(const TilePolygon& polygon);
bool SameRings(const std::vector<Ring>& a, const std::vector<Ring>& b, double tolerance = 1e-9);

// The face side (0 or 1) that a wall tile's kt_bSameDirection names.
int FaceSideOf(const host::ObjectElement& tile);
// A fresh face computation of one side of a wall, through the add-on's table.
std::vector<std::vector<Ring>> FreshFace(const GS::Guid& wall, int faceSide);

// A tile's parameter list with the numeric value of name set, or with every entry of name removed.
void SetNumber(host::ObjectElement& tile, const std::string& name, double value);
void RemoveParam(host::ObjectElement& tile, const std::string& name);

// ---- Checkers (gtest expectations; callers add SCOPED_TRACE) ----------------------------------------

// What a wall side's tiles are expected to carry beyond their outline.
struct SideExpectation {
    // kt_wall_length is the reference line's length (true after an update or a rebuild); the tile
    // command writes the length of the picked side's segment instead.
    bool refreshedLength = true;
    // Every face polygon has exactly one tile (false: each tile has its own polygon, but some polygon
    // may have none, as after a tile was deleted by hand).
    bool everyPolygonTiled = true;
};

// The tiles that wall links to with flag (its side A or B) match a fresh face computation of their
// face side: one face side for all of them; each tile's kt_coords equals one face polygon of its own
// (none shared); its story and level are the wall's, its position the origin end of that face's line
// and its angle that face's running direction, both worked out here from the wall's plan; kt_ values
// the wall's. Returns the number of tiles.
std::size_t ExpectWallSideMatchesFace(const host::Host& host, const GS::Guid& wall, UInt32 flag,
                                      SideExpectation expectation = {});

// The slab's one tile lies at the slab's first vertex, turned along its first edge, at the slab's top,
// on the slab's story, and its kt_coords maps back onto the slab's outline.
// checkLevel false leaves the level out (a test that moved the tile on purpose checks it itself).
void ExpectSlabTileMatches(const host::Host& host, const GS::Guid& slab, bool checkLevel = true);

// Every object is a tile with exactly one TileSource link, to an existing wall or slab that links back
// to it with TileSideA, TileSideB (a wall) or TileSlab (a slab); every tile link of a wall or slab
// leads to such an object; no link leads to an element that is not in the project.
void ExpectLinkInvariant(const host::Host& host);

// ---- The fixture ------------------------------------------------------------------------------------

class TiledProjectTest : public ::testing::Test {
protected:
    TiledProjectTest();
    ~TiledProjectTest() override;
    // No handle made during the test is left alive, and the host blames none on its operations.
    void TearDown() override;

    // A straight wall put into the project directly: no notification, not observed.
    GS::Guid PutWall(host::Vec2 begin, host::Vec2 end, double height = 3.0, double thickness = 0.3);
    GS::Guid PutSlab(const std::vector<host::Vec2>& ring, double level = 0.0, double topOffset = 0.0);
    host::Wall WallData(const GS::Guid& wall) const;
    // Changes an element in the project directly, as something the add-on was never told of.
    void EditWall(const GS::Guid& wall, const std::function<void(host::Wall&)>& edit);
    void EditTile(const GS::Guid& tile, const std::function<void(host::ObjectElement&)>& edit);

    // Tiles the side of wall nearer click (plan) as the tile command does: the side segments from the
    // wall's outline, the side pick, then TileElementSide with the wall tile part, in one undoable
    // command. Returns the tiles the side then has and whether it is side A in *sideIsA.
    std::vector<GS::Guid> TileWallSide(const GS::Guid& wall, API_Coord click, bool* sideIsA = nullptr);
    // Tiles the slab's top the same way; returns its tile.
    GS::Guid TileSlabTop(const GS::Guid& slab);

    // The alerts shown so far, as their texts.
    std::vector<std::string> Alerts() const;
    // Handles alive now beyond those alive when the fixture was ready; the host's leak lines.
    void ExpectNoHandleLeft() const;

    host::Host host_;
    Int32 wallPart_ = 0;
    Int32 slabPart_ = 0;

private:
    GSResModule messages_ = InvalidResModule;
    UInt32 liveAtStart_ = 0;
};

}  // namespace tilecheck
