// A room end to end: four walls joined at L corners around a floor slab, every inner side and the
// floor tiled as the tile command tiles them; then the user's steps, one host event chain each. After
// every step the tiles match a fresh face computation, the links between tiles and sources hold and no
// handle is left.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TileChecks.hpp"

namespace {

using namespace tilecheck;

// A tile as the project holds it, for comparing whole states.
struct TileState {
    host::Vec2 position;
    double angle;
    double level;
    Int16 story;
    std::vector<host::Param> params;

    bool operator==(const TileState& o) const
    {
        return position == o.position && angle == o.angle && level == o.level && story == o.story && params == o.params;
    }
};

class TiledRoomTest : public TiledProjectTest {
protected:
    struct Side {
        const char* name;
        GS::Guid wall;
        UInt32 flag;
        // Updated or rebuilt since the tile command made its tiles (which write the picked side's
        // length as kt_wall_length, and no angles).
        bool refreshed;
    };

    // The room 6 × 4, walls made in order south, east, north, west, each from the previous one's end.
    void BuildRoom()
    {
        south_ = PutWall({0, 0}, {6, 0});
        east_ = PutWall({6, 0}, {6, 4});
        north_ = PutWall({6, 4}, {0, 4});
        west_ = PutWall({0, 4}, {0, 0});
        floor_ = PutSlab({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
        for (const auto& [name, wall] : {std::pair<const char*, GS::Guid>{"south", south_}, {"east", east_},
                                         {"north", north_}, {"west", west_}}) {
            bool sideIsA = false;
            const std::vector<GS::Guid> tiles = TileWallSide(wall, {3, 2}, &sideIsA);
            EXPECT_EQ(tiles.size(), 1u) << name;
            sides_.push_back({name, wall, sideIsA ? kSideA : kSideB, false});
        }
        TileSlabTop(floor_);
    }

    void CheckRoom(const std::string& step)
    {
        SCOPED_TRACE(step);
        for (const Side& side : sides_) {
            SCOPED_TRACE(side.name);
            SideExpectation expectation;
            expectation.refreshedLength = side.refreshed;
            ExpectWallSideMatchesFace(host_, side.wall, side.flag, expectation);
        }
        ExpectSlabTileMatches(host_, floor_);
        ExpectLinkInvariant(host_);
        ExpectNoHandleLeft();
        // Nothing but the sides' tiles and the floor's.
        std::size_t tiles = 1;
        for (const Side& side : sides_)
            tiles += LinkedWith(host_, side.wall, side.flag).size();
        EXPECT_EQ(host_.GetProject().Elements(host::ElementType::Object).size(), tiles);
        EXPECT_TRUE(Alerts().empty());
    }

    void ChangeWall(const GS::Guid& wall, const std::function<void(host::Wall&)>& edit)
    {
        host::Wall w = WallData(wall);
        edit(w);
        const host::EditResult changed = host_.UserChange(wall, w);
        ASSERT_TRUE(changed.Ok()) << changed.message;
    }

    void Forget(const GS::Guid& wall)
    {
        for (std::size_t i = 0; i < sides_.size(); ++i) {
            if (sides_[i].wall == wall) {
                sides_.erase(sides_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::map<GS::Guid, TileState> TileStates() const
    {
        std::map<GS::Guid, TileState> states;
        for (const GS::Guid& g : host_.GetProject().Elements(host::ElementType::Object)) {
            const host::ObjectElement& o = ObjectOf(host_, g);
            const host::ParamList* params = host::ParamsOf(o);
            states[g] = {o.position, o.angle, o.level, o.story,
                         params != nullptr ? params->Params() : std::vector<host::Param>{}};
        }
        return states;
    }

    std::map<GS::Guid, std::vector<std::pair<GS::Guid, UInt32>>> AllLinks() const
    {
        std::map<GS::Guid, std::vector<std::pair<GS::Guid, UInt32>>> all;
        for (const GS::Guid& g : host_.GetProject().Elements()) {
            for (const GS::Guid& to : host_.GetLinks().LinksFrom(g)) {
                UInt32 flag = 0;
                host_.GetLinks().Flags(g, to, &flag);
                all[g].push_back({to, flag});
            }
        }
        return all;
    }

    GS::Guid south_, east_, north_, west_, floor_;
    std::vector<Side> sides_;
};

TEST_F(TiledRoomTest, TilesFollowEveryStepOfTheUser)
{
    BuildRoom();
    CheckRoom("tiled");

    ASSERT_TRUE(host_.UserSetStoryLevel(0, 0.5).Ok());
    for (Side& side : sides_)
        side.refreshed = true;
    CheckRoom("story raised");

    // The east wall goes out by one; the walls it met follow it one after the other.
    ChangeWall(east_, [](host::Wall& w) {
        w.begin = {7, 0};
        w.end = {7, 4};
    });
    CheckRoom("east wall moved out");
    ChangeWall(south_, [](host::Wall& w) { w.end = {7, 0}; });
    CheckRoom("south wall lengthened");
    ChangeWall(north_, [](host::Wall& w) { w.begin = {7, 4}; });
    CheckRoom("north wall lengthened");

    host::Opening window;
    window.owner = south_;
    window.position = 3.5;
    const host::EditResult added = host_.UserAdd(window);
    ASSERT_TRUE(added.Ok()) << added.message;
    CheckRoom("window added");
    EXPECT_EQ(RingsOfCoords(ObjectOf(host_, LinkedWith(host_, south_, sides_[0].flag)[0])).size(), 2u);
    ASSERT_TRUE(host_.UserDelete({added.guid}).Ok());
    CheckRoom("window removed");
    EXPECT_EQ(RingsOfCoords(ObjectOf(host_, LinkedWith(host_, south_, sides_[0].flag)[0])).size(), 1u);

    // A wall that ends on the south wall's inner side cuts that face in two; then it is tiled too, and
    // deleted again: the south wall's face is whole once more.
    host::Wall partition;
    partition.begin = {3.5, 2.5};
    partition.end = {3.5, 0};
    const host::EditResult partitionAdded = host_.UserAdd(partition);
    ASSERT_TRUE(partitionAdded.Ok()) << partitionAdded.message;
    CheckRoom("partition added");
    EXPECT_EQ(LinkedWith(host_, south_, sides_[0].flag).size(), 2u);
    bool partitionSideIsA = false;
    ASSERT_EQ(TileWallSide(partitionAdded.guid, {5, 1}, &partitionSideIsA).size(), 1u);
    sides_.push_back({"partition", partitionAdded.guid, partitionSideIsA ? kSideA : kSideB, false});
    CheckRoom("partition tiled");
    ASSERT_TRUE(host_.UserDelete({partitionAdded.guid}).Ok());
    Forget(partitionAdded.guid);
    CheckRoom("partition deleted");
    EXPECT_EQ(LinkedWith(host_, south_, sides_[0].flag).size(), 1u);

    ASSERT_TRUE(host_.UserDelete({west_}).Ok());
    Forget(west_);
    CheckRoom("west wall deleted");

    const std::map<GS::Guid, TileState> before = TileStates();
    const auto linksBefore = AllLinks();
    const Side north = sides_[2];
    const std::vector<GS::Guid> northTiles = LinkedWith(host_, north_, north.flag);
    ASSERT_EQ(northTiles.size(), 1u);
    ASSERT_TRUE(host_.UserDelete({northTiles[0]}).Ok());
    Forget(north_);
    CheckRoom("north tile deleted by hand");
    EXPECT_TRUE(LinkedWith(host_, north_, north.flag).empty());

    ASSERT_TRUE(host_.Undo());
    sides_.insert(sides_.begin() + 2, north);
    CheckRoom("undone");
    EXPECT_TRUE(TileStates() == before);
    EXPECT_EQ(AllLinks(), linksBefore);
}

}  // namespace
