// The fake host's entries: each records its name, then answers from the in-memory model.
#include "operation/FakeTileHost.hpp"

#include <algorithm>
#include <cstring>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"

namespace tiletest {
namespace {

using ACAPI::HostOperation;

// The context-free entries (disposes, resources) reach the fake through this pointer while it is
// installed.
FakeTileHost* gInstalled = nullptr;

// Does nothing while no fake is installed, so a late dispose can still release its handles without
// a journal to write to.
void NoteContextFree(const char* name)
{
    if (gInstalled != nullptr)
        gInstalled->calls.push_back(name);
}

// Undoes the conversion made in Install; both sides must name the same type.
FakeTileHost& Of(API_HostContext context) { return ScopedHostTable::ContextAs<FakeTileHost>(context); }

bool Contains(const std::vector<API_Guid>& list, const API_Guid& guid)
{
    return std::find(list.begin(), list.end(), guid) != list.end();
}

using fakehost::HandleOf;

// Checks the request before answering it: the caller's record must be zero apart from the guid. A
// record with other bytes set only raises nonZeroRecords, and the request goes on, so a test has
// to look at the counter itself.
GSErrCode GetElement(API_HostContext context, API_ElementRecord* element, UInt32 /*mask*/)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostGetElement");
    API_ElementRecord expected = {};
    expected.header.guid = element->header.guid;
    if (std::memcmp(&expected, element, sizeof expected) != 0)
        ++host.nonZeroRecords;
    const auto it = host.elements.find(element->header.guid);
    // An unknown guid and one marked unreadable give the same error, and the caller's record is
    // left as it was.
    if (it == host.elements.end() || Contains(host.unreadable, element->header.guid))
        return APIERR_BADID;
    *element = it->second;
    return NoError;
}

GSErrCode GetExtraData(API_HostContext context, const API_Guid* guid, API_ElementExtraData* extra, UInt32 mask)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostGetElementExtraData");
    const auto it = host.polygons.find(*guid);
    // Elements without a stored polygon, such as walls, fail here just as the fault switch does,
    // and so does a mask that lacks the polygon bit. Nothing has been written to extra at this
    // point.
    if (host.failExtraData || it == host.polygons.end() || (mask & API_ExtraPolygon) == 0)
        return APIERR_BADID;
    extra->coords = HandleOf(it->second.coords, "fake coords");
    extra->contourEnds = HandleOf(it->second.contourEnds, "fake contour ends");
    extra->arcs = HandleOf(it->second.arcs, "fake arcs");
    return NoError;
}

GSErrCode DisposeExtraData(API_ElementExtraData* extra)
{
    NoteContextFree("HostDisposeElementExtraData");
    fakehost::ReleaseExtraData(extra);
    return NoError;
}

// Keeps a full copy of the request, because the caller may release its parameter list as soon as
// this returns. The names, numbers and arrays in created therefore stay readable until the test
// ends.
GSErrCode CreateElement(API_HostContext context, API_ElementRecord* element, API_ElementExtraData* extra)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostCreateElement");
    FakeCreated made;
    // Created elements count up from 9000, the first being 9000 and the second 9001, while the Add
    // methods count from 100. The guid is set before the record is copied, so the caller, created
    // and elements agree on it.
    element->header.guid = FakeTileHost::MakeGuid(static_cast<UInt32>(9000 + host.created.size()));
    made.record = *element;
    const GSHandle params = extra != nullptr ? extra->params : nullptr;
    for (Int32 i = 0; i < BMHandleCount<API_AddParType>(params); ++i) {
        const API_AddParType& p = BMHandleData<API_AddParType>(params)[i];
        // The length is bounded by the field, so a name that fills it without a terminating zero
        // is still read correctly.
        made.params.push_back({std::string(p.name, strnlen(p.name, sizeof p.name)), p.dim1, p.dim2, p.number,
                               ArrayOf(params, i)});
    }
    host.created.push_back(made);
    // Makes the new element readable through HostGetElement. It gets no relation entry, so a wall
    // relation request for it fails.
    host.elements[element->header.guid] = *element;
    return NoError;
}

GSErrCode DeleteElements(API_HostContext context, const GS::Array<API_Guid>* elements)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostDeleteElements");
    // One entry for each request, so a test can tell one deletion of two elements from two
    // deletions. The elements and their links stay in the model.
    host.deletions.emplace_back(elements->begin(), elements->end());
    return NoError;
}

GSErrCode GetWallRelation(API_HostContext context, const API_Guid* wall, const API_ElemTypeRecord* /*type*/,
                          API_WallRelationRecord* relation, UInt32 /*mask*/)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostGetWallRelation");
    const auto it = host.relations.find(*wall);
    if (host.failWallRelation) {
        // The failure comes with a live handle attached. A caller that skips the dispose after an
        // error leaks it, and the fixture's handle count then fails the test.
        relation->coords = BMAllocateHandle(5 * sizeof(API_Coord), "fake outline");
        return APIERR_GENERAL;
    }
    // Only elements added with AddWall have an entry from the start; an empty one succeeds and
    // means a free-standing wall.
    if (it == host.relations.end())
        return APIERR_BADID;
    fakehost::FillConnections(it->second, relation);
    return NoError;
}

GSErrCode DisposeWallRelation(API_WallRelationRecord* relation)
{
    NoteContextFree("HostDisposeWallRelation");
    fakehost::ReleaseWallRelation(relation);
    return NoError;
}

GSErrCode GetLinks(API_HostContext context, const API_Guid* element, GS::Array<API_Guid>* linked)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostGetLinks");
    if (host.failGetLinks)
        return APIERR_GENERAL;
    fakehost::AppendLinksFrom(host.links, *element, linked);
    return NoError;
}

GSErrCode GetLinkFlags(API_HostContext context, const API_Guid* from, const API_Guid* to, UInt32* flags)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostGetLinkFlags");
    if (host.failGetLinkFlags)
        return APIERR_GENERAL;
    return fakehost::FlagOf(host.links, *from, *to, flags);
}

// The route of the code under test, which is recorded in calls. A test's own setup uses
// FakeTileHost::Link, which adds to the same links without a record.
GSErrCode LinkElements(API_HostContext context, const API_Guid* from, const API_Guid* to, UInt32 flags)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostLinkElements");
    return fakehost::AddLink(host.links, *from, *to, flags);
}

GSErrCode AttachObserver(API_HostContext context, const API_Guid* element, UInt32 flags)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostAttachElementObserver");
    // A wrong flag fails the running test from inside the fake, but the observer is still recorded
    // and the request succeeds.
    EXPECT_EQ(flags, 0u);
    host.observed.push_back(*element);
    return NoError;
}

GSErrCode ParameterDispatch(API_HostContext context, UInt32 code, void* par1, void* par2, void*, void*, void*)
{
    FakeTileHost& host = Of(context);
    // Other selectors are refused before anything is recorded, so they leave no trace in calls.
    if (code != ACAPI::SelectorRunParameterScript)
        return APIERR_NOTSUPPORTED;
    host.calls.push_back("HostRunParameterScript");
    (void)par1;
    // The second parameter must point to a UInt32; the first is ignored.
    host.scriptFlags.push_back(*static_cast<const UInt32*>(par2));
    return NoError;
}

GSErrCode WriteReport(API_HostContext context, const GS::UniString* text, bool alert)
{
    FakeTileHost& host = Of(context);
    host.calls.push_back("HostWriteReport");
    // Each report is counted in calls, but only the text of an alert is kept.
    if (alert)
        host.alerts.push_back(text->ToUtf8());
    return NoError;
}

GSErrCode GetOwnResModule(GSResModule* module)
{
    if (gInstalled == nullptr || gInstalled->failResModule)
        return APIERR_GENERAL;
    *module = 7;
    return NoError;
}

// Answers only for the module number that GetOwnResModule hands out, so the 7 must be the same in
// both. An index the test did not put into strings fails and leaves text unchanged.
GSErrCode GetResourceString(Int32 listId, Int32 index, GSResModule module, GS::UniString* text)
{
    if (gInstalled == nullptr || listId != 32600 || module != 7)
        return APIERR_BADID;
    const auto it = gInstalled->strings.find(index);
    if (it == gInstalled->strings.end())
        return APIERR_BADID;
    *text = GS::UniString(it->second);
    return NoError;
}

}  // namespace

FakeTileHost::~FakeTileHost()
{
    // Clears the pointer only if it is still this object's; a fake installed later stays in place
    // when an earlier one is destroyed.
    if (gInstalled == this)
        gInstalled = nullptr;
}

// Guids are handed out in the order of the Add calls, from 100 upwards, whatever the element's
// type.
API_Guid FakeTileHost::AddWall(API_Coord begin, API_Coord end, bool flipped, double height, double baseOffset,
                               Int16 story)
{
    API_ElementRecord r = fakehost::WallRecord(MakeGuid(nextGuid_++), begin, end);
    r.header.floorInd = story;
    r.wall.height = height;
    r.wall.baseOffset = baseOffset;
    r.wall.flipped = flipped;
    elements[r.header.guid] = r;
    relations[r.header.guid];  // a free-standing wall
    return r.header.guid;
}

API_Guid FakeTileHost::AddSlab(const FakeSlabPolygon& polygon, double level, double topOffset, Int16 story)
{
    API_ElementRecord r = {};
    r.header.type = API_SlabID;
    r.header.guid = MakeGuid(nextGuid_++);
    r.header.floorInd = story;
    r.slab.level = level;
    r.slab.topOffset = topOffset;
    r.slab.thickness = 0.2;
    // Entry 0 of coords is unused and not counted, so six entries give a count of 5; contourEnds
    // is counted the same way, and two entries give one contour. Arcs have no such entry. Both
    // vectors must hold at least entry 0, as an empty one would give -1.
    r.slab.coordCount = static_cast<Int32>(polygon.coords.size()) - 1;
    r.slab.contourCount = static_cast<Int32>(polygon.contourEnds.size()) - 1;
    r.slab.arcCount = static_cast<Int32>(polygon.arcs.size());
    elements[r.header.guid] = r;
    polygons[r.header.guid] = polygon;
    return r.header.guid;
}

// Sets only type and guid. With no polygon or relation stored, requests for either fail for this
// element.
API_Guid FakeTileHost::AddElement(UInt32 type)
{
    API_ElementRecord r = {};
    r.header.type = type;
    r.header.guid = MakeGuid(nextGuid_++);
    elements[r.header.guid] = r;
    return r.header.guid;
}

std::vector<FakeLink> FakeTileHost::LinksFrom(const API_Guid& element) const
{
    std::vector<FakeLink> out;
    for (const FakeLink& l : links)
        if (l.from == element)
            out.push_back(l);
    return out;
}

// Compares whole names, so a misspelt one returns 0 and looks like a request that was never made.
Int32 FakeTileHost::CountCalls(const std::string& name) const
{
    return static_cast<Int32>(std::count(calls.begin(), calls.end(), name));
}

// Sets both ways to reach this object, the pointer for entries without a context and the context
// for the others; they must name the same fake. The last fake installed receives the context-free
// calls. A new entry above has no effect until it is set here.
void FakeTileHost::Install(ScopedHostTable& table)
{
    gInstalled = this;
    table.SetContext(ScopedHostTable::ContextOf(this));
    table.Set<HostOperation::HostGetElement>(&GetElement);
    table.Set<HostOperation::HostGetElementExtraData>(&GetExtraData);
    table.Set<HostOperation::HostDisposeElementExtraData>(&DisposeExtraData);
    table.Set<HostOperation::HostCreateElement>(&CreateElement);
    table.Set<HostOperation::HostDeleteElements>(&DeleteElements);
    table.Set<HostOperation::HostGetWallRelation>(&GetWallRelation);
    table.Set<HostOperation::HostDisposeWallRelation>(&DisposeWallRelation);
    table.Set<HostOperation::HostGetLinks>(&GetLinks);
    table.Set<HostOperation::HostGetLinkFlags>(&GetLinkFlags);
    table.Set<HostOperation::HostLinkElements>(&LinkElements);
    table.Set<HostOperation::HostAttachElementObserver>(&AttachObserver);
    table.Set<HostOperation::HostParameterDispatch>(&ParameterDispatch);
    table.Set<HostOperation::HostWriteReport>(&WriteReport);
    table.Set<HostOperation::HostGetOwnResModule>(&GetOwnResModule);
    table.Set<HostOperation::HostGetResourceString>(&GetResourceString);
}

GSHandle MakeParams(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, double>> entries;
    for (const std::string& name : names)
        entries.emplace_back(name, 0.0);
    return fakehost::MakeRealParams(entries, "test params");
}

void ReleaseParams(GSHandle* params) { fakehost::ReleaseParamList(params); }

// Returns a copy, which stays valid after the list is released. The index must lie within the
// list, as it is not checked here.
std::vector<double> ArrayOf(GSHandle params, Int32 i)
{
    const API_AddParType& p = BMHandleData<API_AddParType>(params)[i];
    const Int32 n = BMHandleCount<double>(p.array);
    const double* d = BMHandleData<double>(p.array);
    return std::vector<double>(d, d + n);
}

}  // namespace tiletest
