// The model on generated layouts that no test typed in: walls on a coarse lattice (so that corners,
// T's, crossings, continuations and nodes of several walls occur often), with random thickness,
// face distance, flip, height and openings. The grid-based relations must equal a computation over
// all walls, the connection lists must agree from both sides, and every body must be closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host/BodyChecker.hpp"
#include "model/Project.hpp"

namespace host::test {
namespace {

std::vector<GS::Guid> Guids(const std::vector<WallConnection>& list)
{
    std::vector<GS::Guid> out;
    for (const WallConnection& c : list)
        out.push_back(c.wall);
    return out;
}

bool Lists(const WallRelation& rel, int k, const GS::Guid& g)
{
    const auto v = Guids(rel.List(k));
    return std::find(v.begin(), v.end(), g) != v.end();
}

Project Generate(unsigned seed, int walls)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    Project p;
    int made = 0;
    while (made < walls) {
        Wall w;
        w.begin = {2.0 * pick(0, 8), 2.0 * pick(0, 8)};
        // Axis-parallel mostly, some diagonals.
        const int dir = pick(0, 5);
        const double len = 2.0 * pick(1, 4);
        const Vec2 d = dir == 0 ? Vec2{1, 0} : dir == 1 ? Vec2{0, 1} : dir == 2 ? Vec2{-1, 0} : dir == 3 ? Vec2{0, -1}
                                                         : dir == 4 ? Vec2{1, 1} : Vec2{1, -1};
        w.end = w.begin + len * d;
        w.thickness = real(0.1, 0.4);
        w.faceDistance = real(0.0, w.thickness);
        w.flipped = pick(0, 1) == 1;
        w.height = real(2.0, 3.5);
        w.baseOffset = pick(0, 4) == 0 ? real(0.0, 1.0) : 0.0;
        const EditResult r = p.AddWall(w);
        if (!r.Ok())
            continue;
        ++made;
        const double length = Distance(w.begin, w.end);
        if (pick(0, 1) == 1)
            p.AddOpening({r.guid, OpeningKind::Window, length / 2.0, std::min(1.0, length / 3.0), 0.8, 0.9});
        if (pick(0, 2) == 0)
            p.AddOpening({r.guid, OpeningKind::Door, length / 5.0, std::min(0.8, length / 6.0), 1.9, 0.0});
    }
    return p;
}

class GeneratedModel : public ::testing::TestWithParam<unsigned> {};

TEST_P(GeneratedModel, RelationsMatchAFullComputationAndBodiesAreClosed)
{
    const Project p = Generate(GetParam(), 60);
    const std::vector<GS::Guid> walls = p.Elements(ElementType::Wall);
    ASSERT_EQ(walls.size(), 60u);
    std::vector<WallInput> all;
    for (const GS::Guid& g : walls)
        all.push_back({g, p.Find(g)->order, p.Get<Wall>(g)});

    int joints = 0;
    for (const GS::Guid& g : walls) {
        SCOPED_TRACE(g.ToString());
        const auto rel = p.GetWallRelation(g);
        const WallRelation full = ComputeWallRelation({g, p.Find(g)->order, p.Get<Wall>(g)}, all);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(Guids(rel->List(k)), Guids(full.List(k))) << "list " << k;
            joints += static_cast<int>(rel->List(k).size());
        }
        EXPECT_EQ(rel->outline.coords.size(), full.outline.coords.size());
        for (std::size_t i = 0; i < rel->outline.coords.size(); ++i)
            EXPECT_EQ(rel->outline.coords[i], full.outline.coords[i]);

        // Each connection is seen from the other side: 1/2 by 1/2, 3 by 5, 5 by 3, 4 by 4.
        for (int k = 1; k <= 5; ++k)
            for (const WallConnection& c : rel->List(k)) {
                const auto other = p.GetWallRelation(c.wall);
                if (k <= 2)
                    EXPECT_TRUE(Lists(*other, 1, g) || Lists(*other, 2, g));
                else
                    EXPECT_TRUE(Lists(*other, k == 4 ? 4 : 8 - k, g)) << "list " << k;
            }

        const auto model = p.GetModel(g);
        ASSERT_EQ(model->bodies.size(), 1u);
        EXPECT_TRUE(IsClosedSolid(model->bodies[0]));
    }
    EXPECT_GT(joints, 30);  // the layout really has joints to check
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedModel, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST(GeneratedModel, ChangesAndDeletionsLeaveTheSameRelationsAsARebuild)
{
    // Editing a project must leave its caches as if the final layout had been built afresh.
    Project p = Generate(11, 50);
    std::mt19937 rng(99);
    std::vector<GS::Guid> walls = p.Elements(ElementType::Wall);
    for (const GS::Guid& g : walls)
        p.GetModel(g);  // fill every cache first
    for (int step = 0; step < 40; ++step) {
        const GS::Guid g = walls[std::uniform_int_distribution<std::size_t>(0, walls.size() - 1)(rng)];
        if (!p.Find(g))
            continue;
        if (step % 5 == 4) {
            ASSERT_TRUE(p.Delete(g).Ok());
            continue;
        }
        Wall w = *p.Get<Wall>(g);
        w.end = w.begin + Vec2{2.0 * std::uniform_int_distribution<int>(-3, 3)(rng), 2.0};
        ASSERT_TRUE(p.Change(g, w).Ok());  // openings that no longer fit are narrowed in the body
    }
    std::vector<WallInput> all;
    for (const GS::Guid& g : p.Elements(ElementType::Wall))
        all.push_back({g, p.Find(g)->order, p.Get<Wall>(g)});
    ASSERT_FALSE(all.empty());
    for (const WallInput& in : all) {
        const auto rel = p.GetWallRelation(in.guid);
        const WallRelation full = ComputeWallRelation(in, all);
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Guids(rel->List(k)), Guids(full.List(k))) << "list " << k;
        EXPECT_EQ(rel->outline.coords.size(), full.outline.coords.size());
        for (std::size_t i = 0; i < full.outline.coords.size(); ++i)
            EXPECT_EQ(rel->outline.coords[i], full.outline.coords[i]);
        EXPECT_TRUE(IsClosedSolid(p.GetModel(in.guid)->bodies.at(0)));
    }
}

}  // namespace
}  // namespace host::test
