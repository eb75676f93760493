// The fake host's entries: each writes its journal line, then answers from the tables.
#include "operation/RefreshFakeHost.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"

namespace refreshtest {
namespace {

using ACAPI::HostOperation;

// Stays null while no instance lives, so the dispose entries test it before they journal. Each
// constructor overwrites it and each destructor clears it without checking whose pointer it holds,
// so with two instances the first one to go would stop the journalling of disposes for the other.
RefreshFakeHost* gInstalled = nullptr;

RefreshFakeHost& Of(API_HostContext context) { return ScopedHostTable::ContextAs<RefreshFakeHost>(context); }

using fakehost::HandleOf;

// Expectations here and in the other entries are non-fatal: a wrong argument marks the test as
// failed, yet the request is still answered, so the add-on's path runs on to its end.
GSErrCode GetElement(API_HostContext context, API_ElementRecord* element, UInt32 mask)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("GetElement " + host.NameOf(element->header.guid));
    EXPECT_EQ(mask, 0u);
    // The caller may set nothing but the guid. Comparing the whole record with a zeroed one that
    // carries the same guid catches any leftover field, and it has to happen before the stored
    // record is copied over it.
    API_ElementRecord zero = {};
    zero.header.guid = element->header.guid;
    EXPECT_EQ(std::memcmp(&zero, element, sizeof zero), 0) << "the record was not zero-filled";
    const auto it = host.elements.find(element->header.guid);
    // An unknown guid and one listed in unreadable give the same error, and the caller's record
    // then keeps just its guid.
    if (it == host.elements.end() ||
        std::find(host.unreadable.begin(), host.unreadable.end(), element->header.guid) != host.unreadable.end())
        return APIERR_BADID;
    *element = it->second;
    return NoError;
}

// The mask bits are answered independently. An element without an entry in the matching table
// still gets NoError, with the handle fields left as the caller passed them, so success doesn't
// promise a parameter list or a polygon.
GSErrCode GetExtraData(API_HostContext context, const API_Guid* guid, API_ElementExtraData* extra, UInt32 mask)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("GetExtra " + host.NameOf(*guid) + " " + std::to_string(mask));
    if ((mask & API_ExtraParameters) != 0) {
        const auto it = host.params.find(*guid);
        if (it != host.params.end())
            extra->params = RefreshFakeHost::MakeParams(it->second);
    }
    if ((mask & API_ExtraPolygon) != 0) {
        const auto it = host.polygons.find(*guid);
        if (it != host.polygons.end()) {
            // Entry 0 is a filler that makes the arrays one-based. A square with its closing
            // repeat has 5 points and becomes 6 entries; its ends {5} become {0, 5}, so the first
            // contour runs from 0 + 1 to 5 and an end can be used directly as an index.
            std::vector<API_Coord> coords = {{0.0, 0.0}};
            coords.insert(coords.end(), it->second.coords.begin(), it->second.coords.end());
            std::vector<Int32> ends = {0};
            ends.insert(ends.end(), it->second.ends.begin(), it->second.ends.end());
            extra->coords = HandleOf(coords, "fake coords");
            extra->contourEnds = HandleOf(ends, "fake contour ends");
        }
    }
    return NoError;
}

GSErrCode DisposeExtraData(API_ElementExtraData* extra)
{
    // Only the journal line depends on a living host; the handles are released either way.
    if (gInstalled != nullptr)
        gInstalled->journal.push_back("DisposeExtra");
    fakehost::ReleaseExtraData(extra);
    return NoError;
}

// Serves just the plain form of the request, with no extra data and no guid, so the answer is the
// one record in earlier whichever element the test has in mind. Without it the caller's record
// stays untouched.
GSErrCode GetBeforeChange(API_HostContext context, API_ElementRecord* element, API_ElementExtraData* extra,
                          const UInt32* extraMask, const API_Guid* elementGuid)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("BeforeChange");
    EXPECT_EQ(extra, nullptr);
    EXPECT_EQ(extraMask, nullptr);
    EXPECT_EQ(elementGuid, nullptr);
    if (!host.earlier)
        return APIERR_GENERAL;
    *element = *host.earlier;
    return NoError;
}

// Records the request without applying it: elements and params keep their old content, so a later
// GetElement or GetExtraData still answers the state before the change.
GSErrCode ChangeElement(API_HostContext context, API_ElementRecord* element, const API_ElementRecord* mask,
                        API_ElementExtraData* extra, UInt32 extraMask, bool withDelete)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("Change " + host.NameOf(element->header.guid));
    EXPECT_EQ(extraMask, API_ExtraParameters);
    EXPECT_TRUE(withDelete);
    // The parameter values are copied out during the call, because the list belongs to the caller,
    // who may release it afterwards.
    host.changes.push_back(
        {*element, *mask, RefreshFakeHost::ReadParams(extra != nullptr ? extra->params : nullptr)});
    return NoError;
}

// Writes one line for the whole batch, such as "Delete T1 T2", or a bare "Delete" for an empty
// array. Elements and links stay in their tables, so a test has to look for deletions in the
// journal.
GSErrCode DeleteElements(API_HostContext context, const GS::Array<API_Guid>* elements)
{
    RefreshFakeHost& host = Of(context);
    std::string line = "Delete";
    for (const API_Guid& g : *elements)
        line += " " + host.NameOf(g);
    host.journal.push_back(line);
    return NoError;
}

GSErrCode GetWallRelation(API_HostContext context, const API_Guid* wall, const API_ElemTypeRecord* type,
                          API_WallRelationRecord* relation, UInt32 mask)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("GetWallRelation " + host.NameOf(*wall));
    EXPECT_EQ(type->type, UInt32{API_WallID});
    EXPECT_EQ(type->variation, 0u);
    EXPECT_EQ(type->classId, APINULLGuid);
    EXPECT_EQ(mask, 0u);
    const auto it = host.relations.find(*wall);
    if (it == host.relations.end())
        return APIERR_BADELEMENTTYPE;
    const Relation& r = it->second;
    // outlineEnds counts only when the outline has points. Both arrays get the same filler at
    // index 0 as the slab polygons.
    if (!r.outline.empty()) {
        std::vector<API_Coord> coords = {{0.0, 0.0}};
        coords.insert(coords.end(), r.outline.begin(), r.outline.end());
        std::vector<Int32> ends = {0};
        ends.insert(ends.end(), r.outlineEnds.begin(), r.outlineEnds.end());
        relation->coords = HandleOf(coords, "fake outline");
        relation->contourEnds = HandleOf(ends, "fake outline ends");
    }
    fakehost::FillConnections(r, relation);
    return NoError;
}

GSErrCode DisposeWallRelation(API_WallRelationRecord* relation)
{
    if (gInstalled != nullptr)
        gInstalled->journal.push_back("DisposeWallRelation");
    fakehost::ReleaseWallRelation(relation);
    return NoError;
}

GSErrCode GetLinks(API_HostContext context, const API_Guid* element, GS::Array<API_Guid>* linked)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("GetLinks " + host.NameOf(*element));
    // Thrown after the journal line and before linked is touched, so a test can still see that the
    // request was made.
    if (host.throwFromGetLinks)
        throw std::runtime_error("the fake's link table is broken");
    fakehost::AppendLinksFrom(host.links, *element, linked);
    return NoError;
}

GSErrCode GetLinkFlags(API_HostContext context, const API_Guid* from, const API_Guid* to, UInt32* flags)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("GetLinkFlags " + host.NameOf(*from) + " " + host.NameOf(*to));
    return fakehost::FlagOf(host.links, *from, *to, flags);
}

// The line is written before the link is tried, so the journal shows the request whatever AddLink
// returns.
GSErrCode LinkElements(API_HostContext context, const API_Guid* from, const API_Guid* to, UInt32 flags)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("Link " + host.NameOf(*from) + " " + host.NameOf(*to) + " " + std::to_string(flags));
    return fakehost::AddLink(host.links, *from, *to, flags);
}

GSErrCode UnlinkElements(API_HostContext context, const API_Guid* from, const API_Guid* to)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("Unlink " + host.NameOf(*from) + " " + host.NameOf(*to));
    // Direction matters and the flag doesn't: a link from W to T1 isn't found when asked for as T1
    // to W. Only the first match in creation order goes, so a duplicate would survive one call.
    const auto it = std::find_if(host.links.begin(), host.links.end(),
                                 [&](const Link& l) { return l.from == *from && l.to == *to; });
    if (it == host.links.end())
        return APIERR_LINKNOTEXIST;
    host.links.erase(it);
    return NoError;
}

GSErrCode AttachObserver(API_HostContext context, const API_Guid* element, UInt32 flags)
{
    RefreshFakeHost& host = Of(context);
    host.journal.push_back("Observe " + host.NameOf(*element));
    EXPECT_EQ(flags, 0u);
    return NoError;
}

}  // namespace

RefreshFakeHost::RefreshFakeHost() { gInstalled = this; }

RefreshFakeHost::~RefreshFakeHost() { gInstalled = nullptr; }

// Only the first field varies, counting up from 1 within this host. Two elements given the same
// name still get different guids, but their journal lines can't be told apart.
API_Guid RefreshFakeHost::NewGuid(const std::string& name)
{
    const API_Guid g = {next_++, 0x52, 0x46, 0, 0, {0, 0, 0, 0, 0, 1}};
    names_[g] = name;
    return g;
}

std::string RefreshFakeHost::NameOf(const API_Guid& guid) const
{
    if (guid == APINULLGuid)
        return "null";
    const auto it = names_.find(guid);
    return it != names_.end() ? it->second : "?";
}

API_Guid RefreshFakeHost::AddWall(const std::string& name, API_Coord begin, API_Coord end)
{
    const API_Guid g = NewGuid(name);
    elements[g] = fakehost::WallRecord(g, begin, end);
    // Indexing creates an empty relation, which makes GetWallRelation succeed without an outline;
    // with no entry it would answer APIERR_BADELEMENTTYPE.
    relations[g];
    return g;
}

API_Guid RefreshFakeHost::AddSlab(const std::string& name, double level, const Polygon& polygon)
{
    const API_Guid g = NewGuid(name);
    API_ElementRecord r = {};
    r.header.type = API_SlabID;
    r.header.guid = g;
    r.slab.level = level;
    r.slab.thickness = 0.2;
    elements[g] = r;
    polygons[g] = polygon;
    return g;
}

// Even an empty list makes an entry in params, so GetExtraData builds a handle for it, unlike for
// an element that has no entry.
API_Guid RefreshFakeHost::AddObject(const std::string& name, const std::vector<Param>& list)
{
    const API_Guid g = NewGuid(name);
    API_ElementRecord r = {};
    r.header.type = API_ObjectID;
    r.header.variation = API_ObjectVariation;
    r.header.guid = g;
    r.object.libIndex = 1;
    r.object.a = 1.0;
    r.object.b = 1.0;
    elements[g] = r;
    params[g] = list;
    return g;
}

API_Guid RefreshFakeHost::AddOwned(const std::string& name, const API_Guid& owner)
{
    const API_Guid g = NewGuid(name);
    API_ElementRecord r = {};
    r.header.type = API_OwnedElemID;
    r.header.guid = g;
    r.owned.owner = owner;
    r.owned.width = 1.0;
    r.owned.height = 1.0;
    elements[g] = r;
    return g;
}

// Sets the header alone and adds nothing to the other tables, so a wall made this way has no
// relation until the test adds one.
API_Guid RefreshFakeHost::AddElement(const std::string& name, UInt32 type)
{
    const API_Guid g = NewGuid(name);
    API_ElementRecord r = {};
    r.header.type = type;
    r.header.guid = g;
    elements[g] = r;
    return g;
}

bool RefreshFakeHost::HasLink(const API_Guid& from, const API_Guid& to) const
{
    return fakehost::HasLink(links, from, to);
}

// Matches plain text from the start of the line, not whole words: "GetLinks W" also finds
// "GetLinks W2", while "Link" doesn't find "Unlink W T1". An empty prefix returns the whole
// journal.
std::vector<std::string> RefreshFakeHost::Lines(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : journal)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

GSHandle RefreshFakeHost::MakeParams(const std::vector<Param>& list)
{
    std::vector<std::pair<std::string, double>> entries;
    for (const Param& p : list)
        entries.emplace_back(p.name, p.number);
    return fakehost::MakeRealParams(entries, "fake params");
}

std::map<std::string, double> RefreshFakeHost::ReadParams(GSHandle list)
{
    std::map<std::string, double> values;
    const Int32 count = BMHandleCount<API_AddParType>(list);
    for (Int32 i = 0; i < count; ++i) {
        const API_AddParType& p = BMHandleData<API_AddParType>(list)[i];
        // strnlen stops at the end of the name field, so a name that fills it without a terminator
        // is read correctly. If a name occurs twice, the later value wins.
        values[std::string(p.name, strnlen(p.name, sizeof p.name))] = p.number;
    }
    return values;
}

void RefreshFakeHost::Install(ScopedHostTable& table)
{
    // The entries get back to this object through the context pointer, so the host has to outlive
    // every call made through the table.
    table.SetContext(ScopedHostTable::ContextOf(this));
    table.Set<HostOperation::HostGetElement>(&GetElement);
    table.Set<HostOperation::HostGetElementExtraData>(&GetExtraData);
    table.Set<HostOperation::HostDisposeElementExtraData>(&DisposeExtraData);
    table.Set<HostOperation::HostGetElementBeforeChange>(&GetBeforeChange);
    table.Set<HostOperation::HostChangeElement>(&ChangeElement);
    table.Set<HostOperation::HostDeleteElements>(&DeleteElements);
    table.Set<HostOperation::HostGetWallRelation>(&GetWallRelation);
    table.Set<HostOperation::HostDisposeWallRelation>(&DisposeWallRelation);
    table.Set<HostOperation::HostGetLinks>(&GetLinks);
    table.Set<HostOperation::HostGetLinkFlags>(&GetLinkFlags);
    table.Set<HostOperation::HostLinkElements>(&LinkElements);
    table.Set<HostOperation::HostUnlinkElements>(&UnlinkElements);
    table.Set<HostOperation::HostAttachElementObserver>(&AttachObserver);
}

}  // namespace refreshtest
