// The host's element operations through its function table: records, extra data, creation,
// masked changes, deletion, wall relations, types, tool commands and story settings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ACAPI/ElementMask.hpp"
#include "GS/Array.hpp"
#include "GS/UniString.hpp"
#include "HostFixture.hpp"
#include "core/Records.hpp"

namespace host::test {
namespace {

using ACAPI::HostOperation;

// Serves both as the input of an object and as the expected value after it is read back. It mixes
// a number, a string and an array so that the three storage forms are covered. Exactly one entry
// is an array, and the leak count of two in ExtraDataTest (the list plus its one array) depends on
// that.
ParamList SampleParams()
{
    Param number;
    number.name = "kt_wall_length";
    number.type = API_ParLength;
    number.number = 2.5;
    Param text;
    text.name = "label";
    text.type = API_ParString;
    text.text = u"tile";
    Param array;
    array.name = "kt_coords";
    array.type = API_ParReal;
    // The two dimensions must multiply to the number of values: 2 rows of 3 columns need the six
    // numbers below.
    array.dim1 = 2;
    array.dim2 = 3;
    array.numbers = {0, 0, 0, -1, 1, 1};
    return ParamList({number, text, array});
}

// One row of the round-trip table. The element is built by a function rather than stored, because
// an opening needs the guid of a wall that exists only once the test is running.
struct ElementCase {
    const char* name;
    std::function<ElementData(const GS::Guid& wall)> make;  // wall: a straight wall already made
    UInt32 extraMask;                                       // parts the creation needs
};

// Rows with mask 0 are recreated from the record alone. The slab, object and roof rows also need
// the data that their mask requests, and the same mask is used when that data is read.
const ElementCase kElementCases[] = {
    {"Wall", [](const GS::Guid&) { return ElementData(MakeWall({1, 7}, {6, 9}, 0.25, 2.7)); }, 0},
    {"Opening", [](const GS::Guid& w) { return ElementData(Opening{w, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9}); }, 0},
    {"Slab",
     [](const GS::Guid&) { return ElementData(MakeSlab({{0, 10}, {4, 10}, {4, 13}, {0, 13}}, {{{1, 11}, {2, 11}, {2, 12}}})); },
     API_ExtraPolygon},
    {"Object",
     [](const GS::Guid&) {
         // The sizes, position, angle and level are all different numbers, so a value written to
         // the wrong field on creation shows up in the second read.
         ObjectElement o;
         o.libIndex = 3;
         o.a = 0.6;
         o.b = 0.4;
         o.position = {2, 3};
         o.angle = 0.5;
         o.level = 0.1;
         o.optionBytes = {1, 0, 1, 0};
         // The round trip compares the recreated object's list with SampleParams() again, so this
         // row must keep using that same list.
         SetParams(o, SampleParams());
         return ElementData(o);
     },
     API_ExtraParameters},
    {"Roof",
     [](const GS::Guid&) {
         // The pivot line runs along the outline's first edge, from (20, 0) to (26, 0).
         Roof r;
         r.outline = {{20, 0}, {26, 0}, {26, 4}, {20, 4}};
         r.pivotBegin = {20, 0};
         r.pivotEnd = {26, 0};
         return ElementData(r);
     },
     API_ExtraPolygon},
    {"Column",
     [](const GS::Guid&) {
         Column c;
         c.position = {30, 1};
         c.angle = 0.3;
         return ElementData(c);
     },
     0},
};

// Adds nothing to HostTest; it gives these tests a suite name of their own, which the
// ORNAVO_HOST_VERSIONS line after them takes.
class ElementRecordTest : public HostTest {};

// Read an element, delete it, create a new one from the record (and its extra data), read that
// back: the records agree but for the guid.
TEST_P(ElementRecordTest, EveryTypeSurvivesReadAndCreate)
{
    // Made once, outside the loop, and not deleted by it: the opening's record names this wall as
    // its owner, so the wall must still exist when the opening is created again.
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    ASSERT_GT(std::size(kElementCases), 0u);
    for (const ElementCase& c : kElementCases) {
        SCOPED_TRACE(c.name);
        const GS::Guid g = Add(c.make(wall));
        // The guid is the input of the call and the rest is output. Starting from an empty record
        // matters because the records are later compared byte by byte.
        API_ElementRecord read{};
        read.header.guid = ApiGuid(g);
        ASSERT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &read, UInt32{0}), NoError);
        // Checks the type number in the record against the model: it is mapped back to the model's
        // own type and compared with the element stored in the project.
        ElementType type{};
        ASSERT_TRUE(ModelTypeOf(read.header.type, &type));
        EXPECT_EQ(type, host_.GetProject().Find(g)->Type());

        // The extra data has to be fetched before the deletion below, since afterwards the guid no
        // longer leads to an element. The handles in it belong to the test and outlive the
        // element.
        API_ElementExtraData extra{};
        const API_Guid apiGuid = ApiGuid(g);
        ASSERT_EQ(CallEntry<HostOperation::HostGetElementExtraData>(host_, &apiGuid, &extra, c.extraMask), NoError);
        ASSERT_TRUE(host_.GetProject().Delete(g).Ok());
        // The record is copied so that `read` stays untouched for the final comparison. Creation
        // writes the new element's guid into the copy, which starts from the null guid.
        API_ElementRecord made = read;
        made.header.guid = APINULLGuid;
        // Creation runs inside InCommand, as the other successful edits in these tests do. The
        // streamed message is evaluated only when the assertion fails, so the error journal is not
        // read on success.
        ASSERT_EQ(InCommand([&] { return CallEntry<HostOperation::HostCreateElement>(host_, &made, &extra); }), NoError)
            << host_.GetJournal().Texts(JournalKind::HostError).back();
        EXPECT_NE(GS::Guid(made.header.guid), g);
        EXPECT_EQ(made.header.type, read.header.type);
        // Creating an element does not take over the handles, so they are released here; otherwise
        // the leak report after the loop would not be empty.
        CallEntry<HostOperation::HostDisposeElementExtraData>(host_, &extra);

        API_ElementRecord again{};
        again.header.guid = made.header.guid;
        ASSERT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &again, UInt32{0}), NoError);
        // The guid is the one field that must differ. Copying the old one in lets memcmp cover the
        // whole record instead of a list of fields.
        again.header.guid = read.header.guid;
        EXPECT_EQ(std::memcmp(&again, &read, sizeof read), 0);
        // Parameters are not part of the record, so the byte comparison says nothing about them.
        // They are compared separately, for the object row only.
        if (const ObjectElement* o = host_.GetProject().Get<ObjectElement>(GS::Guid(made.header.guid))) {
            ASSERT_NE(ParamsOf(*o), nullptr);
            EXPECT_EQ(*ParamsOf(*o), SampleParams());
        }
    }
    // Checked once after the loop, so a handle left over from any row fails here, without that
    // row's trace.
    EXPECT_TRUE(host_.LeakReport().empty()) << host_.LeakReportText();
}

// The model places the window by its centre, the record by the edge nearer the wall's begin:
// centre 2.0 minus half of width 1.0 gives the expected 1.5.
TEST_P(ElementRecordTest, OpeningRecordNamesItsOwnerAndNearEdge)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid window = Add(Opening{wall, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
    API_ElementRecord r{};
    r.header.guid = ApiGuid(window);
    ASSERT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &r, UInt32{0}), NoError);
    EXPECT_EQ(r.header.type, UInt32{API_OwnedElemID});
    EXPECT_EQ(GS::Guid(r.owned.owner), wall);
    EXPECT_DOUBLE_EQ(r.owned.distanceFromBegin, 1.5);
    EXPECT_EQ(r.header.floorInd, 0);
}

// Covers two separate refusals. The unknown guid is tried first; then the guid of a real wall is
// put in, so that the second refusal can come only from the mask. The wall part must still equal
// that of an empty record, which shows that nothing was written before the mask was rejected.
TEST_P(ElementRecordTest, UnknownGuidAndUnknownMaskAreRefused)
{
    API_ElementRecord r{};
    r.header.guid = GS::Guid::Generate().ToApiGuid();
    EXPECT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &r, UInt32{0}), APIERR_BADID);
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementHeader>(host_, &r.header), APIERR_BADID);
    r.header.guid = ApiGuid(Add(MakeWall({0, 0}, {5, 0})));
    EXPECT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &r, UInt32{1}), APIERR_BADPARS);
    API_ElementRecord empty{};
    empty.header.guid = r.header.guid;
    EXPECT_EQ(std::memcmp(&r.wall, &empty.wall, sizeof r.wall), 0) << "a refused read leaves the record";
}

ORNAVO_HOST_VERSIONS(ElementRecordTest);

// Tests of the handles that accompany a record: their layout, who releases them, and what happens
// to parts an element does not have.
class ExtraDataTest : public HostTest {};

// The slab polygon in the host's form: coordinates from 1, contour ends, arcs; ids on request.
TEST_P(ExtraDataTest, SlabPolygonComesInTheHostForm)
{
    // MakeSlab supplies the other slab fields; its polygon is then replaced by one with an arc.
    // The pair {1, 0.5} bends the outer edge that starts at corner 1, counted from 0, by an angle
    // of 0.5. The hole has no arcs.
    Slab s = MakeSlab({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{{1, 1}, {2, 1}, {2, 2}}});
    s.polygon = MakeHostPolygon({{{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{1, 0.5}}}, {{{1, 1}, {2, 1}, {2, 2}}, {}}});
    const API_Guid g = ApiGuid(Add(s));
    API_ElementExtraData extra{};
    ASSERT_EQ(CallEntry<HostOperation::HostGetElementExtraData>(host_, &g, &extra, UInt32{0xC0001}), NoError);
    // Slot 0 is unused. The outer contour takes its 4 corners plus a repeat of the first, the hole
    // its 3 plus a repeat: 10 slots, indices 0 to 9.
    ASSERT_EQ(BMHandleCount<API_Coord>(extra.coords), 1 + 5 + 4);
    const API_Coord* c = BMHandleData<API_Coord>(extra.coords);
    EXPECT_EQ(c[1].x, 0.0);
    EXPECT_EQ(c[2].x, 4.0);
    // Index 5 repeats index 1 and closes the outer contour, so the hole starts at 6 with (1, 1)
    // and closes at 9 with the same point.
    EXPECT_EQ(c[5].x, c[1].x);
    EXPECT_EQ(c[5].y, c[1].y);
    EXPECT_EQ(c[6].x, 1.0);
    EXPECT_EQ(c[9].y, 1.0);
    ASSERT_EQ(BMHandleCount<Int32>(extra.contourEnds), 3);
    const Int32* ends = BMHandleData<Int32>(extra.contourEnds);
    // Entry k is the index of contour k's last coordinate, and the 0 in front makes the rule
    // uniform: contour k runs from ends[k - 1] + 1 to ends[k], here 1 to 5 and 6 to 9.
    EXPECT_EQ(ends[0], 0);
    EXPECT_EQ(ends[1], 5);
    EXPECT_EQ(ends[2], 9);
    ASSERT_EQ(BMHandleCount<API_PolygonArc>(extra.arcs), 1);
    // Arc ends are coordinate indices counted from 1, so the model's edge 1, from its corner 1 to
    // corner 2, becomes 2 to 3.
    EXPECT_EQ(BMHandleData<API_PolygonArc>(extra.arcs)[0].begIndex, 2);
    EXPECT_EQ(BMHandleData<API_PolygonArc>(extra.arcs)[0].endIndex, 3);
    EXPECT_DOUBLE_EQ(BMHandleData<API_PolygonArc>(extra.arcs)[0].arcAngle, 0.5);
    // Vertex ids run parallel to the coordinates, including the unused slot 0, hence 10 again.
    ASSERT_EQ(BMHandleCount<UInt32>(extra.vertexIds), 10);
    EXPECT_EQ(BMHandleData<UInt32>(extra.vertexIds)[5], BMHandleData<UInt32>(extra.vertexIds)[1])
        << "the closing coordinate is the same vertex";
    // Like contourEnds, this has a leading slot before the two contours.
    ASSERT_EQ(BMHandleCount<UInt32>(extra.contourIds), 3);
    EXPECT_EQ(extra.params, nullptr);
    // Disposal also resets the pointers in the structure, so a stale handle cannot be used by
    // mistake afterwards.
    ASSERT_EQ(CallEntry<HostOperation::HostDisposeElementExtraData>(host_, &extra), NoError);
    EXPECT_EQ(extra.coords, nullptr);
    EXPECT_EQ(extra.vertexIds, nullptr);
    EXPECT_TRUE(host_.LeakReport().empty());
}

TEST_P(ExtraDataTest, ObjectParameterListIsANewHandleTheCallerReleases)
{
    // Follows one parameter list from allocation to release. The leak report lists handles still
    // outstanding together with the operation that made them, so it must show two before the
    // disposal and none after it. Disposal therefore has to free the nested array as well as the
    // list.
    ObjectElement o;
    SetParams(o, SampleParams());
    const API_Guid g = ApiGuid(Add(o));
    API_ElementExtraData extra{};
    ASSERT_EQ(CallEntry<HostOperation::HostGetElementExtraData>(host_, &g, &extra, UInt32{API_ExtraParameters}), NoError);
    EXPECT_EQ(extra.coords, nullptr);
    const std::optional<ParamList> read = ParamList::FromHandle(extra.params);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, SampleParams());
    ASSERT_EQ(host_.LeakReport().size(), 2u) << "the list and its one array";
    EXPECT_EQ(host_.LeakReport()[0].operation, "HostGetElementExtraData");
    CallEntry<HostOperation::HostDisposeElementExtraData>(host_, &extra);
    EXPECT_TRUE(host_.LeakReport().empty());
}

// Asking for a part that the element type does not have is not an error: the call returns NoError
// and leaves the handle null, so callers must test the handle, not just the result.
TEST_P(ExtraDataTest, PartsAnElementLacksStayNull)
{
    const API_Guid g = ApiGuid(Add(MakeWall({0, 0}, {5, 0})));
    API_ElementExtraData extra{};
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementExtraData>(host_, &g, &extra, UInt32{0xC0005}), NoError);
    EXPECT_EQ(extra.coords, nullptr);
    EXPECT_EQ(extra.params, nullptr);
}

ORNAVO_HOST_VERSIONS(ExtraDataTest);

// Tests of edits to existing elements. The helpers create a known object and read its current
// record through the function table.
class ChangeTest : public HostTest {
protected:
    // The tests rely on these values: position (1, 2) is what OnlyMarkedFieldsChange expects to
    // find unchanged.
    GS::Guid MakeObject()
    {
        ObjectElement o;
        o.position = {1, 2};
        o.angle = 0.25;
        SetParams(o, SampleParams());
        return Add(o);
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
    // void. If the read fails, the test is marked as failed but continues with the record as it
    // stands.
    API_ElementRecord Read(const GS::Guid& g)
    {
        API_ElementRecord r{};
        r.header.guid = ApiGuid(g);
        EXPECT_EQ(CallEntry<HostOperation::HostGetElement>(host_, &r, UInt32{0}), NoError);
        return r;
    }
};

TEST_P(ChangeTest, OnlyMarkedFieldsChange)
{
    const GS::Guid g = MakeObject();
    API_ElementRecord r = Read(g);
    r.object.angle = 1.0;
    r.object.pos = {9, 9};  // not marked: stays
    // The mask has the same layout as the element record. An empty one marks nothing, and
    // MarkMaskField marks the field at the matching place.
    API_ElementRecord mask{};
    ACAPI::MarkMaskField(mask.object.angle);
    ASSERT_EQ(InCommand([&] {
                  return CallEntry<HostOperation::HostChangeElement>(host_, &r, &mask, nullptr, UInt32{0}, true);
              }),
              NoError);
    // Read again from the host, because `r` still holds the position (9, 9) that was passed in and
    // would prove nothing.
    const API_ElementRecord after = Read(g);
    EXPECT_EQ(after.object.angle, 1.0);
    EXPECT_EQ(after.object.pos.x, 1.0);
    EXPECT_EQ(after.object.pos.y, 2.0);
}

// withDelete true replaces the list; false merges it by name into the element's.
TEST_P(ChangeTest, ParameterListReplacedOrMerged)
{
    // Shares its name with an entry of SampleParams() whose value is 2.5, so a merge must
    // overwrite that entry with 7.0 rather than add a second one.
    Param only;
    only.name = "kt_wall_length";
    only.type = API_ParLength;
    only.number = 7.0;
    for (const bool withDelete : {true, false}) {
        SCOPED_TRACE(withDelete ? "with delete" : "merged");
        const GS::Guid g = MakeObject();
        API_ElementRecord r = Read(g);
        // Nothing is marked, so the record's own fields stay as they are and only the parameter
        // list is changed.
        const API_ElementRecord mask{};
        API_ElementExtraData extra{};
        extra.params = ParamList({only}).ToHandle();
        ASSERT_EQ(InCommand([&] {
                      return CallEntry<HostOperation::HostChangeElement>(host_, &r, &mask, &extra,
                                                                        UInt32{API_ExtraParameters}, withDelete);
                  }),
                  NoError);
        // The change must not consume or clear the caller's handle. The test made it with ToHandle
        // and therefore releases it itself on the next line.
        ASSERT_NE(extra.params, nullptr) << "the caller's list stays the caller's";
        ParamList::DisposeHandle(&extra.params);
        const ParamList& now = *ParamsOf(*host_.GetProject().Get<ObjectElement>(g));
        ASSERT_NE(now.Find("kt_wall_length"), nullptr);
        EXPECT_EQ(now.Find("kt_wall_length")->number, 7.0);
        // Replacing leaves the one given entry; merging keeps the sample's three, with one value
        // changed.
        EXPECT_EQ(now.Size(), withDelete ? 1u : SampleParams().Size());
    }
}

TEST_P(ChangeTest, RefusedChangesChangeNothing)
{
    const GS::Guid g = MakeObject();
    API_ElementRecord r = Read(g);
    const API_ElementRecord before = r;
    API_ElementRecord mask{};
    ACAPI::MarkMaskField(mask.object.angle);
    r.object.angle = 2.0;
    // This call is valid except that it runs outside InCommand, so the missing undo scope is what
    // gets it refused.
    EXPECT_EQ(CallEntry<HostOperation::HostChangeElement>(host_, &r, &mask, nullptr, UInt32{0}, true),
              APIERR_NEEDSUNDOSCOPE)
        << "outside an undoable command";
    // The angle is still marked beside the forbidden type change. If the host applied fields one
    // by one before refusing, the angle would become 2.0 and the comparison at the end would catch
    // it.
    ACAPI::MarkMaskField(mask.header.type);
    r.header.type = API_WallID;
    EXPECT_EQ(InCommand([&] {
                  return CallEntry<HostOperation::HostChangeElement>(host_, &r, &mask, nullptr, UInt32{0}, true);
              }),
              APIERR_BADPARS);
    const API_ElementRecord after = Read(g);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// The two links run in opposite directions, wall to tile and tile to wall, so both the links from
// a deleted element and those to it must go. The linked tile itself survives, unlike the window,
// which belongs to the wall.
TEST_P(ChangeTest, DeletingAWallTakesItsOpeningsAndLinks)
{
    const GS::Guid wall = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid window = Add(Opening{wall, OpeningKind::Window, 2.0, 1.0, 1.2, 0.9});
    const GS::Guid tile = MakeObject();
    const API_Guid w = ApiGuid(wall), t = ApiGuid(tile);
    ASSERT_EQ(InCommand([&] { return CallEntry<HostOperation::HostLinkElements>(host_, &w, &t, UInt32{2}); }), NoError);
    ASSERT_EQ(InCommand([&] { return CallEntry<HostOperation::HostLinkElements>(host_, &t, &w, UInt32{5}); }), NoError);
    GS::Array<API_Guid> list;
    list.Push(w);
    ASSERT_EQ(InCommand([&] { return CallEntry<HostOperation::HostDeleteElements>(host_, &list); }), NoError);
    EXPECT_EQ(host_.GetProject().Find(wall), nullptr);
    EXPECT_EQ(host_.GetProject().Find(window), nullptr);
    EXPECT_NE(host_.GetProject().Find(tile), nullptr);
    EXPECT_TRUE(host_.GetLinks().Empty());
    // The existing tile comes first and the already deleted wall second. A host that deleted while
    // walking the list would have removed the tile before meeting the unknown guid, so the whole
    // list has to be checked first.
    GS::Array<API_Guid> unknown;
    unknown.Push(t);
    unknown.Push(w);
    EXPECT_EQ(InCommand([&] { return CallEntry<HostOperation::HostDeleteElements>(host_, &unknown); }), APIERR_BADID);
    EXPECT_NE(host_.GetProject().Find(tile), nullptr) << "nothing is deleted when one guid is unknown";
}

// Outside a notification there is no earlier state to return. The call fails both without a guid
// and with the guid of an existing element, and the record stays empty.
TEST_P(ChangeTest, BeforeChangeOnlyWhileANotificationRuns)
{
    const GS::Guid g = MakeObject();
    API_ElementRecord r{};
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementBeforeChange>(host_, &r, nullptr, nullptr, nullptr),
              APIERR_GENERAL);
    const API_Guid guid = ApiGuid(g);
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementBeforeChange>(host_, &r, nullptr, nullptr, &guid), APIERR_GENERAL);
    EXPECT_EQ(r.header.type, 0u);
}

ORNAVO_HOST_VERSIONS(ChangeTest);

class WallRelationTest : public HostTest {
protected:
    // A copy of the relation in plain vectors, so that tests hold no host handles. lists[k] is the
    // host's list k + 1.
    struct Relation {
        std::vector<API_Coord> outline;
        std::array<std::vector<API_WallConnectionItem>, 5> lists;
    };
    // Fetches the relation of one wall, copies it and disposes of the host's handles before
    // returning, so the copying must come before the disposal.
    Relation Read(const GS::Guid& wall)
    {
        const API_Guid g = ApiGuid(wall);
        const API_ElemTypeRecord walls{API_WallID, 0, APINULLGuid};
        API_WallRelationRecord rel{};
        EXPECT_EQ(CallEntry<HostOperation::HostGetWallRelation>(host_, &g, &walls, &rel, UInt32{0}), NoError);
        Relation out;
        const API_Coord* c = BMHandleData<API_Coord>(rel.coords);
        // A wall's outline is a single contour: four corners plus the repeated first one, at
        // indices 1 to 5.
        EXPECT_EQ(BMHandleData<Int32>(rel.contourEnds)[1], 5);
        for (Int32 i = 1; i <= 5; ++i)
            out.outline.push_back(c[i]);
        for (int k = 0; k < 5; ++k) {
            // A list without entries must be a null handle, not an empty one, and a null handle
            // must go with a count of 0.
            EXPECT_EQ(rel.connections[k] == nullptr, rel.connectionCounts[k] == 0);
            const auto* items = BMHandleData<API_WallConnectionItem>(rel.connections[k]);
            out.lists[static_cast<std::size_t>(k)].assign(items, items + rel.connectionCounts[k]);
        }
        EXPECT_EQ(CallEntry<HostOperation::HostDisposeWallRelation>(host_, &rel), NoError);
        EXPECT_EQ(rel.coords, nullptr);
        EXPECT_EQ(rel.connectionCounts[1], 0);
        return out;
    }
};

// Returns void so that ASSERT can be used: on a size mismatch it stops before indexing past the
// shorter list. That ends this helper only; the calling test goes on.
void ExpectOutline(const std::vector<API_Coord>& outline, const std::vector<Vec2>& expected)
{
    ASSERT_EQ(outline.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-9) << "corner " << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-9) << "corner " << i;
    }
}

// The L corner of the design: A made first runs through, B stops at A's near face.
TEST_P(WallRelationTest, LCornerOutlinesAndLists)
{
    // The walls' faces lie 0.15 either side of their axes. A therefore ends at x = 5.15, B's far
    // face, and B starts at y = 0.15, A's near face. Corners are listed from the left of the
    // begin, looking along the wall: begin left, end left, end right, begin right, then begin left
    // again.
    const GS::Guid a = Add(MakeWall({0, 0}, {5, 0}));
    const GS::Guid b = Add(MakeWall({5, 0}, {5, 4}));
    const Relation ra = Read(a);
    const Relation rb = Read(b);
    ExpectOutline(ra.outline, {{0, 0.15}, {5.15, 0.15}, {5.15, -0.15}, {0, -0.15}, {0, 0.15}});
    ExpectOutline(rb.outline, {{4.85, 0.15}, {4.85, 4}, {5.15, 4}, {5.15, 0.15}, {4.85, 0.15}});
    // List 1 holds the walls met at this wall's begin, list 2 those at its end. connectedEnd tells
    // which end of the other wall touches: 1 its begin, 2 its end.
    ASSERT_EQ(ra.lists[1].size(), 1u);
    EXPECT_EQ(GS::Guid(ra.lists[1][0].guid), b);
    EXPECT_EQ(ra.lists[1][0].connectedEnd, 1) << "B's begin is at A's end";
    ASSERT_EQ(rb.lists[0].size(), 1u);
    EXPECT_EQ(GS::Guid(rb.lists[0][0].guid), a);
    EXPECT_EQ(rb.lists[0][0].connectedEnd, 2);
    for (int k : {0, 2, 3, 4})
        EXPECT_TRUE(ra.lists[static_cast<std::size_t>(k)].empty()) << "list " << k + 1;
}

// C's end lies in the middle of A, at (5, 0). The two lists describe the same contact from either
// side: A has C in list 3, as a wall meeting its side, and C has A in list 5, as the wall whose
// side it meets.
TEST_P(WallRelationTest, TJunctionListsThreeAndFive)
{
    const GS::Guid a = Add(MakeWall({0, 0}, {10, 0}));
    const GS::Guid c = Add(MakeWall({5, 4}, {5, 0}));
    const Relation ra = Read(a);
    const Relation rc = Read(c);
    ASSERT_EQ(ra.lists[2].size(), 1u);
    EXPECT_EQ(GS::Guid(ra.lists[2][0].guid), c);
    EXPECT_EQ(ra.lists[2][0].connectedEnd, 2) << "C's end meets A's side";
    ASSERT_EQ(rc.lists[4].size(), 1u);
    EXPECT_EQ(GS::Guid(rc.lists[4][0].guid), a);
    // Corner 1 is the left corner at C's end. It lies on A's face at y = 0.15, not on A's axis at
    // y = 0, where C's own line ends.
    EXPECT_NEAR(rc.outline[1].y, 0.15, 1e-9);
}

// The guid is known but belongs to a slab, so the answer is the element type error and not the one
// for a bad id. No handles are handed out, so there is nothing to dispose of.
TEST_P(WallRelationTest, NotAWallIsRefused)
{
    const API_Guid slab = ApiGuid(Add(MakeSlab({{0, 0}, {1, 0}, {1, 1}})));
    const API_ElemTypeRecord walls{API_WallID, 0, APINULLGuid};
    API_WallRelationRecord rel{};
    EXPECT_EQ(CallEntry<HostOperation::HostGetWallRelation>(host_, &slab, &walls, &rel, UInt32{0}),
              APIERR_BADELEMENTTYPE);
    EXPECT_EQ(rel.coords, nullptr);
}

ORNAVO_HOST_VERSIONS(WallRelationTest);

class TypesAndStoriesTest : public HostTest {};

TEST_P(TypesAndStoriesTest, NeigIdsGiveTheirTypes)
{
    const std::pair<UInt32, UInt32> cases[] = {{API_NeigWall, API_WallID},   {API_NeigSlab, API_SlabID},
                                               {API_NeigObject, API_ObjectID}, {API_NeigRoof, API_RoofID},
                                               {API_NeigColumn, API_ColumnID}, {API_NeigOwned, API_OwnedElemID}};
    for (const auto& [neig, type] : cases) {
        SCOPED_TRACE(neig);
        UInt32 out = 0;
        EXPECT_EQ(CallEntry<HostOperation::HostNeigToElementType>(host_, neig, &out), NoError);
        EXPECT_EQ(out, type);
    }
    // 77 is an arbitrary start value that shows a failed call leaves the output variable alone.
    UInt32 out = 77;
    EXPECT_EQ(CallEntry<HostOperation::HostNeigToElementType>(host_, UInt32{0x999}, &out), APIERR_BADID);
    EXPECT_EQ(out, 77u);
    GS::UniString name;
    const API_ElemTypeRecord wall{API_WallID, 0, APINULLGuid};
    EXPECT_EQ(CallEntry<HostOperation::HostGetElementTypeName>(host_, &wall, &name), NoError);
    EXPECT_EQ(name.ToUtf8(), "Wall");
}

// The command carries no on or off value: each call flips the shell's flag, so calling it twice
// restores the start state. The element list may be empty here, and an unknown command code is
// refused.
TEST_P(TypesAndStoriesTest, SuspendToolCommandToggles)
{
    const GS::Array<API_Guid> none;
    EXPECT_FALSE(host_.GetShell().suspendGroups);
    EXPECT_EQ(CallEntry<HostOperation::HostElementToolCommand>(host_, &none, ACAPI::ToolCommandSuspendGroups), NoError);
    EXPECT_TRUE(host_.GetShell().suspendGroups);
    EXPECT_EQ(CallEntry<HostOperation::HostElementToolCommand>(host_, &none, ACAPI::ToolCommandSuspendGroups), NoError);
    EXPECT_FALSE(host_.GetShell().suspendGroups);
    EXPECT_EQ(CallEntry<HostOperation::HostElementToolCommand>(host_, &none, ACAPI::FourCharCode("XXXX")),
              APIERR_NOTSUPPORTED);
}

// Entry of story i at position i - firstStory, the caller's handle.
TEST_P(TypesAndStoriesTest, StorySettingsListStoriesLowestFirst)
{
    // The first argument is the index of the lowest story, so three levels starting at -1 give the
    // stories -1, 0 and 1.
    ASSERT_TRUE(host_.GetProject().SetStories(-1, {-3.0, 0.0, 3.2}).Ok());
    API_StorySettings settings{};
    UInt32 mask = 0;
    ASSERT_EQ(CallSelector<HostOperation::HostGetStorySettings>(host_, &settings, &mask), NoError);
    EXPECT_EQ(settings.firstStory, -1);
    EXPECT_EQ(settings.lastStory, 1);
    ASSERT_EQ(BMHandleCount<API_StoryEntry>(settings.stories), 3);
    const API_StoryEntry* e = BMHandleData<API_StoryEntry>(settings.stories);
    // Position 2 holds story 1, since 1 - (-1) = 2. Using the story index directly as a position
    // would read the wrong entry.
    EXPECT_EQ(e[2].index, 1);
    EXPECT_EQ(e[2].level, 3.2);
    EXPECT_EQ(e[0].level, -3.0);
    // The story list is one handle that the caller now owns. It is checked as outstanding first
    // and then released with BMKillHandle.
    ASSERT_EQ(host_.LeakReport().size(), 1u);
    EXPECT_EQ(host_.LeakReport()[0].operation, "HostGetStorySettings");
    BMKillHandle(&settings.stories);
}

ORNAVO_HOST_VERSIONS(TypesAndStoriesTest);

}  // namespace
}  // namespace host::test
