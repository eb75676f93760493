#include "operation/TiledNeighbours.hpp"

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/WallRelation.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/TileLinkFlag.hpp"
#include "operation/TileRefresh.hpp"

namespace {

// The walls of the relation's five connection lists, in list order and item order, that have at least
// one link, whatever its flag; once per occurrence.
GS::Array<API_Guid> GatherLinkedConnectedWalls(const API_WallRelationRecord& relation)
{
    GS::Array<API_Guid> gathered;
    for (int list = 0; list < API_WallConnectionListCount; ++list)
        for (const API_Guid& connected : ConnectionListItems(relation, list))
            if (!GetElementLinks(connected).IsEmpty())
                gathered.Push(connected);
    return gathered;
}

}  // namespace

GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& element, bool* hasTiles)
{
    GS::Array<API_Guid> neighbours;
    *hasTiles = CarriesTiles(element);

    API_ElementRecord record = {};
    record.header.guid = element;
    if (HostGetElement(&record, 0) != NoError)
        return neighbours;

    if (record.header.type == API_WallID) {
        OwnedWallRelation relation(element);
        for (const API_Guid& connected : GatherLinkedConnectedWalls(relation.Get()))
            if (CarriesTiles(connected))
                neighbours.Push(connected);
        relation.Release();
    } else if (record.header.type == API_OwnedElemID) {
        neighbours.Push(record.owned.owner);
    }
    return neighbours;
}

void ReleaseNeighbourLinks(const API_Guid& source)
{
    if (CarriesTiles(source))
        return;

    OwnedWallRelation relation(source);
    for (const API_Guid& connected : GatherLinkedConnectedWalls(relation.Get())) {
        for (const API_Guid& target : GetElementLinks(connected)) {
            if (target != source)
                continue;
            // Only a tile link would be stale here; the dependency links stay until their wall changes.
            if (IsTileCarrierFlag(GetElementLinkFlag(connected, source)))
                HostUnlinkElements(connected, source);
        }
    }
    relation.Release();
}
