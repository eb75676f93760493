// A host session per interface version for the host's API tests, with helpers that make elements
// and call the host's table as an add-on would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "api/TableCall.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"

namespace host::test {

inline Wall MakeWall(Vec2 begin, Vec2 end, double thickness = 0.3, double height = 3.0)
{
    Wall w;
    w.begin = begin;
    w.end = end;
    w.thickness = thickness;
    w.faceDistance = thickness / 2.0;
    w.height = height;
    return w;
}

inline Slab MakeSlab(std::vector<Vec2> outline, std::vector<std::vector<Vec2>> holes = {})
{
    std::vector<ContourInput> contours{{std::move(outline), {}}};
    for (auto& h : holes)
        contours.push_back({std::move(h), {}});
    Slab s;
    s.polygon = MakeHostPolygon(contours);
    s.level = 0.0;
    s.topOffset = 0.2;
    s.thickness = 0.2;
    return s;
}

inline API_Guid ApiGuid(const GS::Guid& g) { return g.ToApiGuid(); }

// One host per test, of the interface version the parameter names, made current.
class HostTest : public ::testing::TestWithParam<int> {
protected:
    HostTest() : host_(GetParam()) { host_.MakeCurrent(); }

    GS::Guid Add(ElementData data)
    {
        const EditResult r = host_.GetProject().Add(std::move(data));
        EXPECT_TRUE(r.Ok()) << r.message;
        return r.guid;
    }

    // Runs f inside one undoable command, as the add-on's changes run.
    template <typename F>
    GSErrCode InCommand(F&& f)
    {
        return host_.RunUndoable("test command", [&]() -> GSErrCode { return f(); });
    }

    Host host_;
};

inline std::string VersionName(const ::testing::TestParamInfo<int>& info)
{
    return "v" + std::to_string(info.param);
}

#define ORNAVO_HOST_VERSIONS(suite) INSTANTIATE_TEST_SUITE_P(Versions, suite, ::testing::Values(26, 28), VersionName)

}  // namespace host::test
