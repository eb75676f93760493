/*
 * Keeps tiles and dependency links in step with element events. The handler picks a routine by
 * event code, and the routines rebuild affected neighbours, update or delete the element's own
 * tiles, and add or drop links. A link runs from the element that shapes a face to the element
 * carrying the tiles, so a later change or removal of the first can find what to rebuild. No state
 * is held here between events; what must be remembered lives in the host's links.
 */
#include "operation/ElementEventHandler.hpp"

#include <exception>

#include "ACAPI/ElementRecord.hpp"
#include "GS/DebugPrint.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/RetileElement.hpp"
#include "operation/TileLinkFlag.hpp"
#include "operation/TileObjects.hpp"
#include "operation/TileRefresh.hpp"
#include "operation/TiledNeighbours.hpp"
#include "operation/UpdateTilesInPlace.hpp"

namespace {

constexpr UInt32 DependencyFlag = ToFlagValue(TileLinkFlag::Dependency);

void OnNewElement(const API_Guid& element, UInt32 type)
{
    if (type == API_WallID) {
        bool hasTiles = false;  // a new wall has none worth knowing of
        for (const API_Guid& neighbour : CollectTiledNeighbours(element, &hasTiles)) {
            RetileElement(neighbour);
            HostLinkElements(element, neighbour, DependencyFlag);
        }
        HostAttachElementObserver(element, 0);
    } else if (type == API_OwnedElemID) {
        API_ElementRecord record = {};
        record.header.guid = element;
        HostGetElement(&record, 0);  // unread: the owner stays null
        const API_Guid owner = record.owned.owner;
        RetileElement(owner);
        HostLinkElements(element, owner, DependencyFlag);
        HostAttachElementObserver(element, 0);
    }
}

void OnChangedElement(const API_Guid& element)
{
    bool hasTiles = false;
    const GS::Array<API_Guid> neighbours = CollectTiledNeighbours(element, &hasTiles);
    // Links that no longer apply are dropped, and their targets rebuilt, before the current
    // neighbours are handled. Links to current neighbours survive this call, and the loop below
    // covers neighbours that had none yet.
    RefreshDependencyLinks(element, neighbours);
    if (hasTiles)
        UpdateTilesInPlace(element);
    for (const API_Guid& neighbour : neighbours) {
        RetileElement(neighbour);
        LinkDependency(element, neighbour);
    }
}

// Every link is looked at, whatever comes before it: a dependency target that follows E's first tile
// link still has a face shaped by E and must be rebuilt without it.
void OnRemovedElement(const API_Guid& element)
{
    // The list is taken once, before deletions and rebuilds start. With two tile links, a
    // dependency on N and a source S, the first link deletes the tiles, the second does nothing
    // more, N is rebuilt, and S waits for the second loop.
    const GS::Array<API_Guid> links = GetElementLinks(element);
    bool tilesDeleted = false;
    GS::Array<API_Guid> sources;
    for (const API_Guid& linked : links) {
        const UInt32 flag = GetElementLinkFlag(element, linked);
        if (IsTileCarrierFlag(flag)) {
            if (!tilesDeleted)
                DeleteTilesOfElement(element);
            tilesDeleted = true;
        } else if (flag == ToFlagValue(TileLinkFlag::TileSource)) {
            sources.Push(linked);
        } else if (flag == DependencyFlag) {
            RetileElement(linked);
        }
    }
    for (const API_Guid& source : sources) {
        // The link goes first, so that the source's neighbour links are looked at when it no
        // longer points to the removed element.
        HostUnlinkElements(source, element);
        ReleaseNeighbourLinks(source);
    }
}

void HandleElementEvent(const API_ElementEventRecord& event)
{
    const API_Guid element = event.header.guid;
    switch (event.eventCode) {
        case API_ElemEventCreated:
        case API_ElemEventCopied:
            OnNewElement(element, event.header.type);
            break;
        case API_ElemEventChanged:
        case API_ElemEventEdited:
            OnChangedElement(element);
            break;
        case API_ElemEventRemoved:
            OnRemovedElement(element);
            break;
        case API_ElemEventUpdateInPlace:
            UpdateTilesInPlace(element);
            break;
        default:
            break;
    }
}

}  // namespace

// An exception does not undo anything: rebuilds and link changes completed before it stay, and the
// host still receives NoError.
GSErrCode ElementEventHandler(const API_ElementEventRecord& event)
{
    // Called by the host: nothing may be thrown back across the boundary.
    try {
        HandleElementEvent(event);
    } catch (const std::exception& e) {
        DBPrintf("Ornavo: element event %u ended early: %s\n", static_cast<unsigned>(event.eventCode), e.what());
    } catch (...) {
        DBPrintf("Ornavo: element event %u ended early\n", static_cast<unsigned>(event.eventCode));
    }
    return NoError;
}

void RefreshDependencyLinks(const API_Guid& element, GS::Array<API_Guid> keep)
{
    for (const API_Guid& linked : GetElementLinks(element)) {
        if (GetElementLinkFlag(element, linked) != DependencyFlag || keep.Contains(linked))
            continue;
        // The target is rebuilt while the link still stands, and the link is then removed whether
        // or not there were tiles. With links to A and B and only B in keep, A is processed and B
        // is left alone; an empty keep drops every dependency link.
        if (CarriesTiles(linked))
            RetileElement(linked);
        HostUnlinkElements(element, linked);
    }
}
