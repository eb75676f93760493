// The parts that the operation tests' in-memory hosts share: handles made from plain lists, the release
// of the records they fill, a link table with flags in creation order, wall connection lists as a
// relation record carries them, and a plain wall record. Each fake keeps its own journal and faults
// and answers its entries through these.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ACAPI/Coord.hpp"
#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/WallRelation.hpp"
#include "GS/Array.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"

namespace fakehost {

// A handle holding a copy of items, tagged tag; null for an empty list. Released with BMKillHandle.
template <typename T>
GSHandle HandleOf(const std::vector<T>& items, const char* tag)
{
    if (items.empty())
        return nullptr;
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), tag);
    std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
}

// A parameter list of real-number entries (name, value) without arrays, as the host makes one.
GSHandle MakeRealParams(const std::vector<std::pair<std::string, double>>& entries, const char* tag);
// Releases a parameter list and every entry's array; a null list is fine.
void ReleaseParamList(GSHandle* params);
// Releases every handle of an extra-data record (its parameter list with its arrays).
void ReleaseExtraData(API_ElementExtraData* extra);
// Releases every handle of a wall relation record and zeroes its counts.
void ReleaseWallRelation(API_WallRelationRecord* relation);

// A wall's connection lists (API_ConnectedAtBegin ... ), and per list a count that the record claims
// instead of the list's size when >= 0 (its handle stays as made: null for an empty list).
struct ConnectionLists {
    std::vector<API_Guid> lists[API_WallConnectionListCount];
    Int32 claimedCount[API_WallConnectionListCount] = {-1, -1, -1, -1, -1};
};
// Fills the record's connection handles and counts from lists (items with connected end 0).
void FillConnections(const ConnectionLists& lists, API_WallRelationRecord* relation);

struct Link {
    API_Guid from;
    API_Guid to;
    UInt32 flag;
};

// The link table's answers, links in creation order.
// Appends the targets of from's links to *linked.
void AppendLinksFrom(const std::vector<Link>& links, const API_Guid& from, GS::Array<API_Guid>* linked);
// The flag of from → to; APIERR_LINKNOTEXIST when there is no such link.
GSErrCode FlagOf(const std::vector<Link>& links, const API_Guid& from, const API_Guid& to, UInt32* flag);
bool HasLink(const std::vector<Link>& links, const API_Guid& from, const API_Guid& to);
// Adds from → to; APIERR_LINKEXIST (and nothing added) when that link is there already.
GSErrCode AddLink(std::vector<Link>& links, const API_Guid& from, const API_Guid& to, UInt32 flag);

// A straight vertical wall record: 0.3 thick, centred on its reference line, 3 high, on story 0.
API_ElementRecord WallRecord(const API_Guid& guid, API_Coord begin, API_Coord end);

}  // namespace fakehost
