/*
 * Builds and frees the handles inside host records and answers questions about a plain list of
 * directed links. What MakeRealParams and FillConnections allocate belongs to the record's holder,
 * who gives it back through ReleaseParamList and ReleaseWallRelation. FillConnections overwrites
 * the handles it finds, so a filled record has to be released before it is filled again. The link
 * functions keep no state of their own: they search the caller's vector from the front, and
 * AddLink refuses duplicates so that FlagOf has one possible match.
 */
#include "support/FakeHostParts.hpp"

#include <algorithm>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ErrorCodes.hpp"

namespace fakehost {

GSHandle MakeRealParams(const std::vector<std::pair<std::string, double>>& entries, const char* tag)
{
    GSHandle h = BMAllocateHandle(static_cast<Int32>(entries.size() * sizeof(API_AddParType)), tag);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        API_AddParType& p = BMHandleData<API_AddParType>(h)[i];
        // A name longer than API_AddParNameCapacity - 1 characters is cut short.
        std::strncpy(p.name, entries[i].first.c_str(), API_AddParNameCapacity - 1);
        p.typeID = API_ParReal;
        p.number = entries[i].second;
    }
    return h;
}

// The arrays hang on the entries, so they are released first; once the list is gone, their handles
// could no longer be reached.
void ReleaseParamList(GSHandle* params)
{
    const Int32 count = BMHandleCount<API_AddParType>(*params);
    for (Int32 i = 0; i < count; ++i)
        BMKillHandle(&BMHandleData<API_AddParType>(*params)[i].array);
    BMKillHandle(params);
}

void ReleaseExtraData(API_ElementExtraData* extra)
{
    BMKillHandle(&extra->coords);
    BMKillHandle(&extra->contourEnds);
    BMKillHandle(&extra->arcs);
    BMKillHandle(&extra->vertexIds);
    BMKillHandle(&extra->contourIds);
    ReleaseParamList(&extra->params);
}

void ReleaseWallRelation(API_WallRelationRecord* relation)
{
    BMKillHandle(&relation->coords);
    BMKillHandle(&relation->contourEnds);
    for (int list = 0; list < API_WallConnectionListCount; ++list) {
        BMKillHandle(&relation->connections[list]);
        relation->connectionCounts[list] = 0;
    }
}

void FillConnections(const ConnectionLists& lists, API_WallRelationRecord* relation)
{
    for (int list = 0; list < API_WallConnectionListCount; ++list) {
        std::vector<API_WallConnectionItem> items;
        for (const API_Guid& g : lists.lists[list])
            items.push_back({g, 0, 0});
        relation->connections[list] = HandleOf(items, "fake connections");
        const Int32 claimed = lists.claimedCount[list];
        // A claimed 0 counts as a claim; a negative value falls back to the real size. Two items
        // with a claim of 7 give a handle of two records and a count of 7.
        relation->connectionCounts[list] = claimed >= 0 ? claimed : static_cast<Int32>(items.size());
    }
}

void AppendLinksFrom(const std::vector<Link>& links, const API_Guid& from, GS::Array<API_Guid>* linked)
{
    for (const Link& l : links)
        if (l.from == from)
            linked->Push(l.to);
}

// Direction matters: a link from A to B does not answer for B to A. When no link matches, *flag is
// left as it was.
GSErrCode FlagOf(const std::vector<Link>& links, const API_Guid& from, const API_Guid& to, UInt32* flag)
{
    for (const Link& l : links) {
        if (l.from == from && l.to == to) {
            *flag = l.flag;
            return NoError;
        }
    }
    return APIERR_LINKNOTEXIST;
}

bool HasLink(const std::vector<Link>& links, const API_Guid& from, const API_Guid& to)
{
    return std::any_of(links.begin(), links.end(), [&](const Link& l) { return l.from == from && l.to == to; });
}

GSErrCode AddLink(std::vector<Link>& links, const API_Guid& from, const API_Guid& to, UInt32 flag)
{
    if (HasLink(links, from, to))
        return APIERR_LINKEXIST;
    links.push_back({from, to, flag});
    return NoError;
}

API_ElementRecord WallRecord(const API_Guid& guid, API_Coord begin, API_Coord end)
{
    API_ElementRecord r = {};
    r.header.type = API_WallID;
    r.header.guid = guid;
    r.wall.begin = begin;
    r.wall.end = end;
    r.wall.height = 3.0;
    r.wall.thickness = 0.3;
    // Half of the thickness above; change the two together to keep the wall centred.
    r.wall.faceDistance = 0.15;
    r.wall.firstSlantAngle = 1.5707963267948966;
    r.wall.secondSlantAngle = 1.5707963267948966;
    return r;
}

}  // namespace fakehost
