// FakeTileHost: a small in-memory host for the tile engine's link, object and side operations:
// element records, links with flags, wall relations, slab polygons, object creation, observers,
// deletions, resource strings and reports, with a journal of the calls in order and fault switches.
// Install() sets the entries of a ScopedHostTable and makes this object the host context; it must
// outlive every request made while installed. No 3D model is served, so a wall's face gives no
// polygon here.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "support/FakeHostParts.hpp"
#include "support/ScopedHostTable.hpp"

namespace tiletest {

using FakeLink = fakehost::Link;

// A parameter entry as the fake copied it when an object was created.
struct FakeParam {
    std::string name;
    Int32 dim1;
    Int32 dim2;
    double number;
    std::vector<double> array;
};

struct FakeCreated {
    API_ElementRecord record;  // as passed, with the guid the fake gave it
    std::vector<FakeParam> params;
};

using FakeRelation = fakehost::ConnectionLists;

struct FakeSlabPolygon {
    std::vector<API_Coord> coords;  // numbered from 1: entry 0 unused
    std::vector<Int32> contourEnds;
    std::vector<API_PolygonArc> arcs;
};

class FakeTileHost {
public:
    FakeTileHost() = default;
    ~FakeTileHost();
    FakeTileHost(const FakeTileHost&) = delete;
    FakeTileHost& operator=(const FakeTileHost&) = delete;

    // ---- The model ----
    std::map<API_Guid, API_ElementRecord> elements;
    std::vector<FakeLink> links;  // creation order
    std::map<API_Guid, FakeRelation> relations;
    std::map<API_Guid, FakeSlabPolygon> polygons;
    std::map<Int32, std::string> strings;  // of list 32600

    // ---- Faults ----
    std::vector<API_Guid> unreadable;  // HostGetElement fails for these
    bool failGetLinks = false;         // fails after appending nothing
    bool failGetLinkFlags = false;
    bool failWallRelation = false;     // fails after attaching the outline handle, to test its release
    bool failExtraData = false;
    bool failResModule = false;

    // ---- What the add-on did ----
    std::vector<std::string> calls;  // operation names in call order
    std::vector<API_Guid> observed;  // HostAttachElementObserver, in order
    std::vector<std::vector<API_Guid>> deletions;
    std::vector<FakeCreated> created;
    std::vector<UInt32> scriptFlags;
    std::vector<std::string> alerts;  // HostWriteReport with alert true, UTF-8
    Int32 nonZeroRecords = 0;         // HostGetElement records that were not zero beyond the guid

    API_Guid AddWall(API_Coord begin, API_Coord end, bool flipped = false, double height = 3.0,
                     double baseOffset = 0.0, Int16 story = 0);
    API_Guid AddSlab(const FakeSlabPolygon& polygon, double level, double topOffset, Int16 story = 0);
    API_Guid AddElement(UInt32 type);
    void Link(const API_Guid& from, const API_Guid& to, UInt32 flag) { links.push_back({from, to, flag}); }
    // Links from element in creation order, with their flags.
    std::vector<FakeLink> LinksFrom(const API_Guid& element) const;
    Int32 CountCalls(const std::string& name) const;

    void Install(ScopedHostTable& table);

    static API_Guid MakeGuid(UInt32 n) { return API_Guid{n, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}}; }

private:
    UInt32 nextGuid_ = 100;
};

// A parameter list handle of API_AddParType records with these names, every entry a real number 0 and
// no array. The caller releases it with ReleaseParams (or HostDisposeParameterHandle).
GSHandle MakeParams(const std::vector<std::string>& names);
void ReleaseParams(GSHandle* params);

// The array of entry i of a list, row by row.
std::vector<double> ArrayOf(GSHandle params, Int32 i);

// A test with the fake installed; it fails when the test leaves a handle alive (the lists it made
// included, so a test releases its parameter lists before it ends).
class TileHostTest : public ::testing::Test {
protected:
    TileHostTest() : liveAtStart_(GS::GetLiveHandleCount()) { host_.Install(table_); }
    void TearDown() override { EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_) << "a handle was left alive"; }

    FakeTileHost host_;
    ScopedHostTable table_;

private:
    UInt32 liveAtStart_;
};

}  // namespace tiletest
