// The host's link, observer, handler and selection operations.
//
// A removed element's links stay readable while the notifications of the action that removed it
// run (the add-on's handler reads them), and go afterwards; so the link queries answer for any guid
// that has links, and refuse (APIERR_BADID) only a guid that is neither an element nor has links.
#include "ACAPI/ErrorCodes.hpp"
#include "GS/Array.hpp"
#include "api/Registration.hpp"
#include "api/TableBuilder.hpp"
#include "core/Records.hpp"

namespace host {

namespace {

using ACAPI::HostOperation;

// These operations translate add-on guids and handler pointers into calls on the host's link
// table, event registry and selection. Reading links needs no permission, while making or removing
// one requires that the host can be edited at that moment. Handlers are handed to GetEvents() as
// given, and this code never calls them itself. Exists asks the project alone, so it is false for
// a removed element even while its links can still be read. Most failures are plain return codes
// without a journal line.
bool Exists(const Host& host, const GS::Guid& g) { return host.GetProject().Find(g) != nullptr; }

// Appends the guids that the element links to. The array is not cleared first, so results are
// added after whatever it already holds.
GSErrCode GetLinks(Host& host, const API_Guid* element, GS::Array<API_Guid>* linked)
{
    if (element == nullptr || linked == nullptr)
        return APIERR_BADPARS;
    const GS::Guid from(*element);
    const std::vector<GS::Guid> to = host.GetLinks().LinksFrom(from);
    // An empty result has two meanings, and the project settles which: an existing element without
    // links is a success with nothing added, an unknown guid is an error.
    if (to.empty() && !Exists(host, from))
        return APIERR_BADID;
    for (const GS::Guid& g : to)
        linked->Push(g.ToApiGuid());
    return NoError;
}

GSErrCode GetLinkFlags(Host& host, const API_Guid* from, const API_Guid* to, UInt32* flags)
{
    if (from == nullptr || to == nullptr || flags == nullptr)
        return APIERR_BADPARS;
    // The elements themselves are not looked up, so an unknown guid and a pair without a link both
    // give APIERR_LINKNOTEXIST.
    return host.GetLinks().Flags(GS::Guid(*from), GS::Guid(*to), flags) ? NoError : APIERR_LINKNOTEXIST;
}

GSErrCode LinkElements(Host& host, const API_Guid* from, const API_Guid* to, UInt32 flags)
{
    // An element cannot be linked to itself; equal guids are refused as bad parameters before the
    // project is consulted.
    if (from == nullptr || to == nullptr || *from == *to)
        return APIERR_BADPARS;
    // This comes before the existence test, so outside an undo scope the answer is
    // APIERR_NEEDSUNDOSCOPE even for unknown guids.
    if (!host.CanEdit())
        return APIERR_NEEDSUNDOSCOPE;
    const GS::Guid a(*from), b(*to);
    // Both ends must be in the project when the link is made. Links of a removed element can be
    // read for a while, but no new ones can be attached to it.
    if (!Exists(host, a) || !Exists(host, b))
        return APIERR_BADID;
    // A false result means the link is already there. Linking the same pair again is therefore an
    // error the caller can tell apart, not a silent success.
    return host.GetLinks().Link(a, b, flags) ? NoError : APIERR_LINKEXIST;
}

// Needs an undo scope like LinkElements, but does not ask whether the elements exist: a guid
// without such a link simply gives APIERR_LINKNOTEXIST.
GSErrCode UnlinkElements(Host& host, const API_Guid* from, const API_Guid* to)
{
    if (from == nullptr || to == nullptr)
        return APIERR_BADPARS;
    if (!host.CanEdit())
        return APIERR_NEEDSUNDOSCOPE;
    return host.GetLinks().Unlink(GS::Guid(*from), GS::Guid(*to)) ? NoError : APIERR_LINKNOTEXIST;
}

GSErrCode AttachElementObserver(Host& host, const API_Guid* element, UInt32 flags)
{
    // No flag is supported, so any value other than 0 is refused instead of being ignored.
    if (element == nullptr || flags != 0)
        return APIERR_BADPARS;
    const GS::Guid g(*element);
    if (!Exists(host, g))
        return APIERR_BADID;
    host.GetEvents().Observe(g);
    return NoError;
}

// Sets the handler for observed elements, while AttachElementObserver chooses which elements are
// observed. The pointer is passed on unchecked, null included.
GSErrCode InstallElementObserver(Host& host, API_ElementEventHandlerProc handler)
{
    host.GetEvents().InstallObserver(handler);
    return NoError;
}

GSErrCode CatchNewElements(Host& host, const API_ToolboxItemRecord* item, API_ElementEventHandlerProc handler)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    ElementType type{};
    // The converted type is not used further; the call only checks that the model knows this
    // element type. The variation is passed on without a check.
    if (!ModelTypeOf(item->type, &type))
        return APIERR_BADID;
    host.GetEvents().CatchNewElements(item->type, item->variation, handler);
    return NoError;
}

GSErrCode CatchProjectEvents(Host& host, UInt32 eventMask, API_ProjectEventHandlerProc handler)
{
    host.GetEvents().CatchProjectEvents(eventMask, handler);
    return NoError;
}

GSErrCode CatchSelectionChange(Host& host, API_SelectionChangeHandlerProc handler)
{
    host.GetEvents().CatchSelectionChange(handler);
    return NoError;
}

// Every element is editable and wholly selected here, so the two flags leave nothing out.
GSErrCode GetSelection(Host& host, API_SelectionInfo* info, GS::Array<API_Neig>* selected, bool onlyEditable,
                       bool ignorePartial, UInt32 maxCount)
{
    (void)onlyEditable;
    (void)ignorePartial;
    if (info == nullptr)
        return APIERR_BADPARS;
    const Selection& selection = host.GetSelection();
    // With nothing selected only kind is written, so the counts and the marquee keep what the
    // caller had in them and should not be read after APIERR_NOSEL.
    if (selection.Empty()) {
        info->kind = API_SelectionEmpty;
        return APIERR_NOSEL;
    }
    if (!selection.Marquee().empty()) {
        const std::vector<Vec2>& area = selection.Marquee();
        // Two extra points are needed because the corners are stored from index 1 and the first is
        // repeated at the end. An area of 4 corners takes 6 points: corners at 1 to 4 and the
        // closing one at 5.
        GSHandle marquee = BMAllocateHandle(static_cast<Int32>((area.size() + 2) * sizeof(API_Coord)));
        if (marquee == nullptr)
            return APIERR_MEMFULL;
        API_Coord* c = BMHandleData<API_Coord>(marquee);
        for (std::size_t i = 0; i < area.size(); ++i)
            c[i + 1] = API_Coord{area[i].x, area[i].y};
        // Closes the outline by repeating the first corner, so a reader can walk the edges from 1
        // to the end without wrapping round.
        c[area.size() + 1] = c[1];
        info->kind = API_SelectionMarquee;
        // The handle is now held by the caller's record alone; nothing here keeps or frees it.
        info->marquee = marquee;
    } else {
        info->kind = API_SelectionElements;
    }
    // This is the full size of the selection, whatever the limit below. With 5 elements selected
    // and maxCount 2, the count is 5 and the array gets 2.
    info->selectedCount = static_cast<Int32>(selection.Elements().size());
    info->lockedCount = 0;
    // The array is optional, so a caller that wants only the kind and the count can pass null.
    // Entries are appended to what it holds.
    if (selected != nullptr) {
        UInt32 n = 0;
        for (const GS::Guid& g : selection.Elements()) {
            // A maxCount of 0 means no limit. n counts entries really added, so a guid skipped
            // below does not use up a place.
            if (maxCount != 0 && n == maxCount)
                break;
            const Element* e = host.GetProject().Find(g);
            // A selected guid that the project no longer has is skipped, because its type is
            // needed for the neig. The array can thus be shorter than selectedCount.
            if (e == nullptr)
                continue;
            API_Neig neig{};
            neig.neigID = NeigOf(e->Type());
            neig.guid = g.ToApiGuid();
            selected->Push(neig);
            ++n;
        }
    }
    return NoError;
}

GSErrCode DeselectAll(Host& host)
{
    // Goes through the host's user action and not straight to the selection object.
    host.UserDeselectAll();
    return NoError;
}

}  // namespace

// All of these have table slots of their own and none is a selector, so each function takes typed
// arguments after Host&.
void RegisterLinkEventOperations(TableBuilder& builder)
{
    builder.Add<HostOperation::HostGetLinks, &GetLinks>();
    builder.Add<HostOperation::HostGetLinkFlags, &GetLinkFlags>();
    builder.Add<HostOperation::HostLinkElements, &LinkElements>();
    builder.Add<HostOperation::HostUnlinkElements, &UnlinkElements>();
    builder.Add<HostOperation::HostAttachElementObserver, &AttachElementObserver>();
    builder.Add<HostOperation::HostInstallElementObserver, &InstallElementObserver>();
    builder.Add<HostOperation::HostCatchNewElements, &CatchNewElements>();
    builder.Add<HostOperation::HostCatchProjectEvents, &CatchProjectEvents>();
    builder.Add<HostOperation::HostCatchSelectionChange, &CatchSelectionChange>();
    builder.Add<HostOperation::HostGetSelection, &GetSelection>();
    builder.Add<HostOperation::HostDeselectAll, &DeselectAll>();
}

}  // namespace host
