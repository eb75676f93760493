// The project as a store of elements: guids and creation order, stories, validation of edits,
// openings owned by walls, body numbering, caches, and copies as undo snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/BodyChecker.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

// Sets only the reference line, so the rest keeps the defaults of Wall, such as story 0 and no
// arc. The expected sizes in the tests below rest on those defaults, so a new default thickness or
// height changes them.
Wall MakeWall(Vec2 b, Vec2 e)
{
    Wall w;
    w.begin = b;
    w.end = e;
    return w;
}

TEST(Project, GuidsAreStableDistinctAndInCreationOrder)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid s = p.AddSlab({MakeHostPolygon({{{{0, 0}, {1, 0}, {1, 1}}, {}}}), 0, 0, 0.2, 0}).guid;
    const GS::Guid b = p.AddWall(MakeWall({0, 3}, {5, 3})).guid;
    EXPECT_FALSE(a.IsNull());
    EXPECT_NE(a, b);
    // The slab was added between the two walls, so the unfiltered list proves one creation order
    // across types. The filtered list keeps that order and leaves the slab out.
    EXPECT_EQ(p.Elements(), (std::vector<GS::Guid>{a, s, b}));
    EXPECT_EQ(p.Elements(ElementType::Wall), (std::vector<GS::Guid>{a, b}));
    EXPECT_EQ(p.WallsOnStory(0), (std::vector<GS::Guid>{a, b}));
    EXPECT_EQ(p.Find(s)->Type(), ElementType::Slab);
    EXPECT_LT(p.Find(a)->order, p.Find(b)->order);

    // A change keeps guid and order; a copy never gets a guid again that the original gave.
    Wall moved = *p.Get<Wall>(a);
    moved.end = {6, 0};
    ASSERT_TRUE(p.Change(a, moved).Ok());
    EXPECT_EQ(p.Elements().front(), a);
    Project copy = p;
    // Both projects hold the same state here and add the same wall. A guid taken from a counter
    // that is copied with the project would come out equal in both.
    EXPECT_NE(copy.AddWall(MakeWall({9, 9}, {9, 12})).guid, p.AddWall(MakeWall({9, 9}, {9, 12})).guid);
}

TEST(Project, StoriesMayStartBelowZeroAndMustRise)
{
    Project p;
    EXPECT_EQ(p.FirstStoryIndex(), 0);
    // The first argument is the index of the lowest level and the others count up from it: -6, -3,
    // 0 and 3 belong to stories -2, -1, 0 and 1. Story -1 is therefore at -3, and story 2, one
    // past the top, has no level.
    ASSERT_TRUE(p.SetStories(-2, {-6.0, -3.0, 0.0, 3.0}).Ok());
    EXPECT_EQ(p.FirstStoryIndex(), -2);
    EXPECT_EQ(p.Stories().size(), 4u);
    EXPECT_EQ(p.StoryLevel(-1), -3.0);
    EXPECT_FALSE(p.StoryLevel(2).has_value());

    struct Case {
        const char* name;
        Int16 first;
        std::vector<double> levels;
    };
    // Levels must rise strictly and their indices must include 0. "Equal" covers stories -1 and 0
    // but stays at 0.0, and "WithoutStoryZero" numbers its two levels 1 and 2.
    const Case bad[] = {
        {"Empty", 0, {}},
        {"WithoutStoryZero", 1, {3.0, 6.0}},
        {"Falling", 0, {0.0, 3.0, 2.0}},
        {"Equal", -1, {0.0, 0.0}},
    };
    ASSERT_GT(std::size(bad), 0u);
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.SetStories(c.first, c.levels).status, Status::InvalidStory);
    }

    // Levels -3 and 0 on stories -1 and 0 would satisfy the rules above, so the refusal that
    // follows can come only from this wall standing on story -2.
    Wall basement = MakeWall({0, 0}, {4, 0});
    basement.story = -2;
    const GS::Guid w = p.AddWall(basement).guid;
    EXPECT_EQ(p.SetStories(-1, {-3.0, 0.0}).status, Status::InvalidStory);  // would drop the wall's story
    const EditResult r = p.SetStoryLevel(-2, -7.0);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.affected, std::vector<GS::Guid>{w});
    // The body's height is measured from its story, so lowering story -2 from -6 to -7 takes the
    // wall's lowest point with it.
    EXPECT_DOUBLE_EQ(BoundsOf(p.GetModel(w)->bodies.at(0).vertices).lo.z, -7.0);
}

TEST(Project, BadEditsAreRefusedAndChangeNothing)
{
    Project p;
    const GS::Guid wall = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid slab = p.AddSlab({MakeHostPolygon({{{{0, 0}, {1, 0}, {1, 1}}, {}}}), 0, 0, 0.2, 0}).guid;
    // The arc itself is accepted, so "InCurvedWall" below is refused for putting an opening into
    // such a wall and not for the wall's shape.
    Wall curvedWall = MakeWall({10, 0}, {14, 0});
    curvedWall.arcAngle = 1.0;
    const GS::Guid curved = p.AddWall(curvedWall).guid;
    ASSERT_TRUE(p.AddOpening({wall, OpeningKind::Window, 1.0, 1.0, 1.0, 1.0}).Ok());

    // Starts from a valid wall and applies one change to it, so that the expected status has a
    // single cause.
    auto wallWith = [](auto change) {
        Wall w = MakeWall({0, 0}, {5, 0});
        change(w);
        return ElementData{w};
    };
    struct Case {
        const char* name;
        ElementData data;
        Status status;
    };
    // An opening lists owner, kind, position, width, height and sill. "AboveTheWall" needs 2.5 +
    // 1.0 = 3.5 of height, more than the default wall has. "OverlappingAnother" spans 1.5 to 2.5
    // in height and meets the first window, which spans 1.0 to 2.0. "FullCircle" uses 6.3, just
    // over two pi (about 6.283). The roof's two pivot points coincide, so they give no axis.
    const Case cases[] = {
        {"ZeroLength", wallWith([](Wall& w) { w.end = w.begin; }), Status::InvalidArgument},
        {"NoThickness", wallWith([](Wall& w) { w.thickness = 0.0; }), Status::InvalidArgument},
        {"FaceDistanceBeyondThickness", wallWith([](Wall& w) { w.faceDistance = 0.4; }), Status::InvalidArgument},
        {"NoHeight", wallWith([](Wall& w) { w.height = -1.0; }), Status::InvalidArgument},
        {"SlantLeavingNoTop", wallWith([](Wall& w) { w.firstSlantAngle = w.secondSlantAngle = 0.05; }),
         Status::InvalidArgument},
        {"FullCircle", wallWith([](Wall& w) { w.arcAngle = 6.3; }), Status::InvalidArgument},
        {"NoSuchStory", wallWith([](Wall& w) { w.story = 3; }), Status::InvalidStory},
        {"OwnerNotAWall", Opening{slab, OpeningKind::Window, 0.5, 0.2, 0.2, 0.1}, Status::InvalidOwner},
        {"OwnerUnknown", Opening{GS::Guid{}, OpeningKind::Window, 0.5, 0.2, 0.2, 0.1}, Status::InvalidOwner},
        {"DoorWithSill", Opening{wall, OpeningKind::Door, 3.5, 0.9, 2.0, 0.1}, Status::InvalidArgument},
        {"BeyondTheWall", Opening{wall, OpeningKind::Window, 4.8, 1.0, 1.0, 1.0}, Status::InvalidArgument},
        {"AboveTheWall", Opening{wall, OpeningKind::Window, 3.0, 1.0, 2.5, 1.0}, Status::InvalidArgument},
        {"OverlappingAnother", Opening{wall, OpeningKind::Window, 1.8, 1.0, 1.0, 1.5}, Status::InvalidArgument},
        {"InCurvedWall", Opening{curved, OpeningKind::Window, 1.0, 1.0, 1.0, 1.0}, Status::NotSupported},
        {"ColumnWithoutSize", Column{{0, 0}, 0.0, 0.4, 0.0, 3.0, 0.0, 0}, Status::InvalidArgument},
        {"RoofWithoutPivot", Roof{{{0, 0}, {1, 0}, {1, 1}}, {0, 0}, {0, 0}, 0.5, 0.2, 3.0, 0}, Status::InvalidArgument},
    };
    ASSERT_GT(std::size(cases), 0u);
    // Taken after the valid setup, so an element left behind by a refused Add shows up as a
    // difference after the loop.
    const std::size_t count = p.ElementCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditResult r = p.Add(c.data);
        EXPECT_EQ(r.status, c.status) << r.message;
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_EQ(p.ElementCount(), count);

    EXPECT_EQ(p.Change(wall, ElementData{Slab{}}).status, Status::WrongType);
    EXPECT_EQ(p.Change(GS::Guid::Generate(), ElementData{MakeWall({0, 0}, {1, 0})}).status, Status::NotFound);
    EXPECT_EQ(p.Delete(GS::Guid::Generate()).status, Status::NotFound);
    // Works on a copy, so the stored wall can change only through Change. The last check of this
    // test reads the stored arc angle again to prove that the refusal left it at 0.
    Wall bent = *p.Get<Wall>(wall);
    bent.arcAngle = 0.5;
    EXPECT_EQ(p.Change(wall, bent).status, Status::NotSupported);  // it has a window
    EXPECT_EQ(p.AddWithGuid(wall, MakeWall({0, 9}, {3, 9})).status, Status::Duplicate);
    EXPECT_EQ(p.Get<Wall>(wall)->arcAngle, 0.0);
}

TEST(Project, DeletingAWallDeletesItsOpenings)
{
    Project p;
    const GS::Guid wall = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid window = p.AddOpening({wall, OpeningKind::Window, 1.0, 1.0, 1.0, 1.0}).guid;
    const GS::Guid door = p.AddOpening({wall, OpeningKind::Door, 3.5, 0.9, 2.0, 0.0}).guid;
    EXPECT_EQ(p.OpeningsOf(wall), (std::vector<GS::Guid>{window, door}));

    const EditResult removedWindow = p.Delete(window);
    // The owner is reported as affected because its body has to be cut anew once the window is
    // gone.
    EXPECT_EQ(removedWindow.affected, std::vector<GS::Guid>{wall});
    // A plain wall has 6 faces. The door reaches the bottom edge, so it adds two sides and a top,
    // and splits the bottom face in two: 6 + 3 + 1 = 10.
    EXPECT_EQ(p.GetModel(wall)->bodies.at(0).PolygonCount(), 10);  // only the door's notch is left

    const EditResult r = p.Delete(wall);
    ASSERT_TRUE(r.Ok());
    // Lists what went along with the wall, not the wall itself. The window is absent because it
    // was deleted before.
    EXPECT_EQ(r.removed, std::vector<GS::Guid>{door});
    EXPECT_EQ(p.Find(door), nullptr);
    EXPECT_EQ(p.Find(wall), nullptr);
    EXPECT_EQ(p.ElementCount(), 0u);
    EXPECT_TRUE(p.OpeningsOf(wall).empty());
}

TEST(Project, OpeningMovedToAnotherWallLeavesTheFirst)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({0, 4}, {5, 4})).guid;
    const GS::Guid o = p.AddOpening({a, OpeningKind::Window, 2.0, 1.0, 1.0, 1.0}).guid;
    const EditResult r = p.Change(o, Opening{b, OpeningKind::Window, 2.0, 1.0, 1.0, 1.0});
    ASSERT_TRUE(r.Ok());
    // Both the old and the new owner need a new body, so both are reported; the opening itself is
    // not in the list.
    EXPECT_EQ(r.affected, (std::vector<GS::Guid>{a, b}));
    EXPECT_TRUE(p.OpeningsOf(a).empty());
    EXPECT_EQ(p.OpeningsOf(b), std::vector<GS::Guid>{o});
    EXPECT_EQ(p.GetModel(a)->bodies.at(0).PolygonCount(), 6);
    // A window clear of the edges adds four inner faces to the 6 of a plain wall, which makes 10.
    // The first wall is back at 6.
    EXPECT_EQ(p.GetModel(b)->bodies.at(0).PolygonCount(), 10);
}

TEST(Project, BodyIndicesAreProjectWideAndDieWithTheirModel)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({0, 4}, {5, 4})).guid;
    const GS::Guid object = p.AddObject({}).guid;

    const BodyRange ra = p.Get3DInfo(a), rb = p.Get3DInfo(b);
    EXPECT_EQ(ra.Count(), 1);
    EXPECT_EQ(rb.Count(), 1);
    EXPECT_NE(ra.first, rb.first);
    // An element without bodies and an unknown guid both give an empty range rather than an error.
    EXPECT_TRUE(p.Get3DInfo(object).Empty());
    EXPECT_TRUE(p.Get3DInfo(GS::Guid::Generate()).Empty());
    EXPECT_EQ(p.Get3DInfo(a).first, ra.first);  // asking again gives the same numbers

    const auto body = p.GetBody(rb.first);
    ASSERT_TRUE(body);
    // Compares addresses: the index leads to the very body held by the model, not to a copy of it.
    EXPECT_EQ(body.get(), &p.GetModel(b)->bodies[0]);
    EXPECT_FALSE(p.GetBody(0));
    EXPECT_FALSE(p.GetBody(rb.last + 100));

    // A body read before a change stays readable by its holder, but its index is gone.
    Wall moved = *p.Get<Wall>(b);
    moved.end = {6, 4};
    ASSERT_TRUE(p.Change(b, moved).Ok());
    EXPECT_FALSE(p.GetBody(rb.first));
    EXPECT_TRUE(IsClosedSolid(*body));
    const BodyRange again = p.Get3DInfo(b);
    // Numbers are not used again after a rebuild, so an old index finds nothing instead of
    // silently naming a different body.
    EXPECT_GT(again.first, rb.last);
    EXPECT_TRUE(p.GetBody(again.first));
    EXPECT_TRUE(p.GetBody(ra.first));  // the other wall's model was kept
}

TEST(Project, CopyIsAnIndependentSnapshot)
{
    Project p;
    const GS::Guid a = p.AddWall(MakeWall({0, 0}, {5, 0})).guid;
    const GS::Guid b = p.AddWall(MakeWall({5, 0}, {5, 4})).guid;
    // Asked for before the copy is made, so that there is derived data to share. The check after
    // the copy compares the two results by identity.
    const auto relBefore = p.GetWallRelation(a);
    const Project snapshot = p;
    EXPECT_EQ(snapshot.GetWallRelation(a), relBefore);  // derived data is shared, not recomputed

    ASSERT_TRUE(p.Delete(b).Ok());
    EXPECT_EQ(p.GetWallRelation(a)->atEnd.kind, EndJoint::Free);
    EXPECT_EQ(snapshot.GetWallRelation(a)->atEnd.kind, EndJoint::RunsThrough);
    EXPECT_TRUE(snapshot.Find(b));
    // In the snapshot the first wall runs through the corner and reaches 0.15 past its end at x =
    // 5. With the other wall deleted it stops at 5.0, so each project must build its model from
    // its own walls.
    EXPECT_NEAR(BoundsOf(snapshot.GetModel(a)->bodies.at(0).vertices).hi.x, 5.15, 1e-12);
    EXPECT_NEAR(BoundsOf(p.GetModel(a)->bodies.at(0).vertices).hi.x, 5.0, 1e-12);
}

TEST(Project, ObjectKeepsItsParameterSlotAndOptionBytes)
{
    Project p;
    ObjectElement o;
    o.libIndex = 7;
    o.parameters = std::make_shared<const std::vector<double>>(std::vector<double>{1.5, 2.5});
    o.optionBytes[0] = 1;
    const GS::Guid g = p.AddObject(o).guid;
    const Project copy = p;
    const ObjectElement* kept = copy.Get<ObjectElement>(g);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->libIndex, 7);
    EXPECT_EQ(kept->optionBytes[0], 1);
    // The slot is a std::any, so the cast must name exactly the type that was stored, including
    // the const; a different type would throw.
    const auto params = std::any_cast<std::shared_ptr<const std::vector<double>>>(kept->parameters);
    EXPECT_EQ((*params)[1], 2.5);
}

}  // namespace
}  // namespace host::test
