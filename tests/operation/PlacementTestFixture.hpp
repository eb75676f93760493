// The fixture of the placement and tile command tests: a PlacementFakeHost installed with the add-on's
// two tile parts loaded, fresh wall side segments, and a check that every handle the host handed over
// was released by the end of the test.
#pragma once

#include <gtest/gtest.h>

#include "GS/Handle.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/PlacementFakeHost.hpp"
#include "operation/TilePartIds.hpp"
#include "support/ScopedHostTable.hpp"

class PlacementTest : public ::testing::Test {
protected:
    static constexpr Int32 WallPart = 11;
    static constexpr Int32 SlabPart = 12;
    static constexpr Int32 OtherPart = 99;
    static constexpr double SameDirectionSentinel = 7.0;  // kt_bSameDirection before any tiling

    void SetUp() override
    {
        liveBefore_ = GS::GetLiveHandleCount();
        CurrentWallSideSegments() = WallSideSegments{};
        fake.Install(table);
        fake.parts[WallTilePartId] = WallPart;
        fake.parts[SlabTilePartId] = SlabPart;
        fake.partDefaults[WallPart] = {0.5, 0.25,
                                       {{"kt_coords", 0}, {"kt_angles", 0}, {"kt_wall_length", 0},
                                        {"kt_wall_height", 0}, {"kt_refside", 9}, {"kt_bSameDirection", SameDirectionSentinel}}};
        fake.partDefaults[SlabPart] = {0.6, 0.6, {{"kt_coords", 0}, {"kt_refside", 9}}};
        fake.partDefaults[OtherPart] = {2.0, 2.0, {{"width", 1}}};
    }

    void TearDown() override
    {
        EXPECT_EQ(GS::GetLiveHandleCount(), liveBefore_) << "a handle from the host was not released";
    }

    // The 5 long, 0.3 thick wall along +x from (0, 0), centred on its reference line.
    API_Guid AddStraightWall() { return fake.AddWall({0, 0}, {5, 0}); }

    // The run's own parameter list as it was released at the end (the last list released).
    PlacementParameterValues RunParameters() const
    {
        return fake.releasedLists.empty() ? PlacementParameterValues{} : fake.releasedLists.back();
    }

    ScopedHostTable table;
    PlacementFakeHost fake;

private:
    UInt32 liveBefore_ = 0;
};
