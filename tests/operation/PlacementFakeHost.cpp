// The in-memory host of the placement and tile command tests.
#include "operation/PlacementFakeHost.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/FourCharCode.hpp"
#include "ACAPI/Selection.hpp"
#include "ACAPI/WallRelation.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "support/FakeHostParts.hpp"

namespace {

// Replaces the Archicad host functions with entries that work on in-memory maps. Install registers
// the entries in a host table with the fake as context; tests fill elements, outlines and answers,
// the code under test calls the entries, and these record each request for the test to check. Most
// entries reach the fake through their context. The dispose calls get none and use gFake instead,
// which the constructor sets and the destructor clears, so released parameter lists go to the fake
// constructed last.
PlacementFakeHost* gFake = nullptr;

// GetOwnResModule hands this value out and GetResourceString accepts no other, so reading a text
// without first asking for the own module fails.
constexpr GSResModule FakeOwnModule = 7;

// Turns the context back into the fake that Install registered. It works only for tables whose
// context was set there.
PlacementFakeHost& Fake(API_HostContext context) { return ScopedHostTable::ContextAs<PlacementFakeHost>(context); }

// Copies the items bytewise into a new handle, so T must be trivially copyable. The handle passes
// to the caller, who frees it through the matching dispose entry. An empty vector skips the copy
// because its data() may be null.
template <typename T>
GSHandle MakeHandle(const std::vector<T>& items)
{
    GSHandle h = BMAllocateHandle(static_cast<Int32>(items.size() * sizeof(T)), "PlacementFakeHost");
    if (!items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return h;
}

// The counterpart of NeigToElementType for five types. Any other type becomes API_NeigOwned, which
// translates back to API_OwnedElemID and not to the type that came in.
UInt32 NeigOfType(UInt32 type)
{
    switch (type) {
        case API_WallID: return API_NeigWall;
        case API_ColumnID: return API_NeigColumn;
        case API_ObjectID: return API_NeigObject;
        case API_SlabID: return API_NeigSlab;
        case API_RoofID: return API_NeigRoof;
        default: return API_NeigOwned;
    }
}

// ---- Entries ---------------------------------------------------------------------------------------

GSErrCode GetElement(API_HostContext context, API_ElementRecord* element, UInt32)
{
    PlacementFakeHost& f = Fake(context);
    const API_Guid guid = element->header.guid;
    // Checked before the lookup, so a test can make an element that exists fail to read. On either
    // failure the caller's record stays as it was.
    if (std::find(f.unreadable.begin(), f.unreadable.end(), guid) != f.unreadable.end())
        return APIERR_BADID;
    auto it = f.elements.find(guid);
    if (it == f.elements.end())
        return APIERR_BADID;
    *element = it->second;
    return NoError;
}

// The caller must set type and variation first; anything but the plain object is refused. The
// parameter list is built for the part that is current at the time of the call, so after a dialog
// has switched the part, the list follows. A part without stored defaults gives an empty list. The
// caller owns the list and frees it with DisposeElementExtraData.
GSErrCode GetElementDefaults(API_HostContext context, API_ElementRecord* element, API_ElementExtraData* extra)
{
    PlacementFakeHost& f = Fake(context);
    if (element->header.type != API_ObjectID || element->header.variation != API_ObjectVariation)
        return APIERR_BADID;
    if (f.objectDefaultsError != NoError)
        return f.objectDefaultsError;
    *element = f.objectDefaults;
    if (extra != nullptr) {
        const auto part = f.partDefaults.find(f.objectDefaults.object.libIndex);
        extra->params = PlacementFakeHost::MakeParameterList(part != f.partDefaults.end() ? part->second.params
                                                                                        : std::vector<PlacementParameter>{});
    }
    return NoError;
}

// Keeps a full copy of record, mask and parameter values. The values are read out now because the
// handle belongs to the caller, who may free it after the call. A mask is required, while the
// extra data may be null.
GSErrCode ChangeElementDefaults(API_HostContext context, API_ElementRecord* element, API_ElementExtraData* extra,
                                const API_ElementRecord* mask)
{
    PlacementFakeHost& f = Fake(context);
    PlacementDefaultsChange change = {};
    change.record = *element;
    change.mask = *mask;
    change.hadParams = extra != nullptr && extra->params != nullptr;
    if (change.hadParams)
        change.params = PlacementFakeHost::ReadParameterList(extra->params);
    f.defaultsChanges.push_back(change);
    // The masked fields become the defaults, as the host does.
    const unsigned char* m = reinterpret_cast<const unsigned char*>(&mask->object);
    // A field counts as marked when the byte at its offset is 0xFF. Only these three fields are
    // carried over into the defaults; marks on others are visible in the recorded mask but have no
    // effect here.
    if (m[offsetof(API_ObjectType, libIndex)] == 0xFF)
        f.objectDefaults.object.libIndex = element->object.libIndex;
    if (m[offsetof(API_ObjectType, a)] == 0xFF)
        f.objectDefaults.object.a = element->object.a;
    if (m[offsetof(API_ObjectType, b)] == 0xFF)
        f.objectDefaults.object.b = element->object.b;
    return NoError;
}

// Serves slab polygons only, and only when the polygon bit is requested. Index 0 of the
// coordinates is a filler and contour end 0 is 0, so a slab with four corners gives six
// coordinates, filler and closing copy included, and the ends {0, 5}.
GSErrCode GetElementExtraData(API_HostContext context, const API_Guid* guid, API_ElementExtraData* extra, UInt32 mask)
{
    PlacementFakeHost& f = Fake(context);
    const auto ring = f.slabRings.find(*guid);
    if (ring == f.slabRings.end() || (mask & API_ExtraPolygon) == 0)
        return APIERR_BADID;
    std::vector<API_Coord> coords = {API_Coord{0, 0}};
    coords.insert(coords.end(), ring->second.begin(), ring->second.end());
    extra->coords = MakeHandle(coords);
    extra->contourEnds = MakeHandle(std::vector<Int32>{0, static_cast<Int32>(ring->second.size())});
    extra->arcs = MakeHandle(std::vector<API_PolygonArc>{});
    return NoError;
}

// The new guid is written into the caller's record, which lets the caller link the new element
// afterwards. Parameter values are read out at once, so later changes to a reused list don't alter
// what was recorded. Without extra data an empty set is stored, which keeps created and
// createdParams aligned by index.
GSErrCode CreateElement(API_HostContext context, API_ElementRecord* element, API_ElementExtraData* extra)
{
    PlacementFakeHost& f = Fake(context);
    element->header.guid = f.NewGuid();
    f.created.push_back(*element);
    f.createdParams.push_back(extra != nullptr ? PlacementFakeHost::ReadParameterList(extra->params)
                                               : PlacementParameterValues{});
    return NoError;
}

GSErrCode DisposeElementExtraData(API_ElementExtraData* extra)
{
    BMKillHandle(&extra->coords);
    BMKillHandle(&extra->contourEnds);
    BMKillHandle(&extra->arcs);
    BMKillHandle(&extra->vertexIds);
    BMKillHandle(&extra->contourIds);
    // The values are saved before the list is freed; this is how a test can still see a run's
    // final parameters after the run has released them. When no fake is alive the list is freed
    // without being recorded.
    if (extra->params != nullptr) {
        if (gFake != nullptr)
            gFake->releasedLists.push_back(PlacementFakeHost::ReadParameterList(extra->params));
        PlacementFakeHost::ReleaseParameterList(&extra->params);
    }
    return NoError;
}

// Uses the same layout as the slab polygon, with a filler at index 0. A wall from AddWall has five
// outline points including the closing copy, so its ends are {0, 5}. An entry in outlineEnds
// replaces that single contour end, for outlines with several contours or with unusual ends.
GSErrCode GetWallRelation(API_HostContext context, const API_Guid* wall, const API_ElemTypeRecord*,
                          API_WallRelationRecord* relation, UInt32)
{
    PlacementFakeHost& f = Fake(context);
    const auto outline = f.outlines.find(*wall);
    if (outline == f.outlines.end())
        return APIERR_BADID;
    std::vector<API_Coord> coords = {API_Coord{0, 0}};
    coords.insert(coords.end(), outline->second.begin(), outline->second.end());
    std::vector<Int32> ends = {0};
    const auto e = f.outlineEnds.find(*wall);
    if (e != f.outlineEnds.end())
        ends.insert(ends.end(), e->second.begin(), e->second.end());
    else
        ends.push_back(static_cast<Int32>(outline->second.size()));
    relation->coords = MakeHandle(coords);
    relation->contourEnds = MakeHandle(ends);
    return NoError;
}

GSErrCode DisposeWallRelation(API_WallRelationRecord* relation)
{
    fakehost::ReleaseWallRelation(relation);
    return NoError;
}

// An unknown neig is an error and leaves the output unwritten.
GSErrCode NeigToElementType(API_HostContext, UInt32 neigID, UInt32* type)
{
    switch (neigID) {
        case API_NeigWall: *type = API_WallID; return NoError;
        case API_NeigColumn: *type = API_ColumnID; return NoError;
        case API_NeigObject: *type = API_ObjectID; return NoError;
        case API_NeigSlab: *type = API_SlabID; return NoError;
        case API_NeigRoof: *type = API_RoofID; return NoError;
        case API_NeigOwned: *type = API_OwnedElemID; return NoError;
        default: return APIERR_BADID;
    }
}

GSErrCode LinkElements(API_HostContext context, const API_Guid* from, const API_Guid* to, UInt32 flags)
{
    Fake(context).links.push_back(PlacementLink{*from, *to, flags});
    return NoError;
}

// Tests read this list as the record of which elements were tiled and in what order.
GSErrCode AttachElementObserver(API_HostContext context, const API_Guid* element, UInt32)
{
    Fake(context).observed.push_back(*element);
    return NoError;
}

GSErrCode GetSelection(API_HostContext context, API_SelectionInfo* info, GS::Array<API_Neig>* selected, bool onlyEditable,
                       bool ignorePartial, UInt32 maxCount)
{
    PlacementFakeHost& f = Fake(context);
    // Accepts just one way of asking: editable elements only, partial ones ignored, no upper
    // count. Any other combination fails, which pins the arguments that the caller passes.
    if (!onlyEditable || !ignorePartial || maxCount != 0)
        return APIERR_BADPARS;
    // The marquee handle is attached before the error and empty checks, so the caller can receive
    // one even from a failing call and has to free it in that case too.
    if (f.selectionHasMarquee)
        info->marquee = BMAllocateHandle(4 * sizeof(API_Coord), "HostGetSelection");
    if (f.selectionError != NoError)
        return f.selectionError;
    if (f.selection.empty())
        return APIERR_NOSEL;
    info->kind = API_SelectionElements;
    info->selectedCount = static_cast<Int32>(f.selection.size());
    for (const API_Neig& neig : f.selection)
        selected->Push(neig);
    return NoError;
}

// Empties the selection as well as counting the call, so a later GetSelection reports
// APIERR_NOSEL.
GSErrCode DeselectAll(API_HostContext context)
{
    PlacementFakeHost& f = Fake(context);
    ++f.deselectCalls;
    f.selection.clear();
    return NoError;
}

GSErrCode SearchLibraryPart(API_HostContext context, API_LibraryPartRecord* part, bool, bool)
{
    PlacementFakeHost& f = Fake(context);
    const std::string id(part->uniqueId);
    // Noted before the lookup, so searches that find nothing are recorded too.
    f.searched.push_back(id);
    // The host attaches a location whether or not it finds the part.
    part->location = new IO::Location("/libraries/kavrin_Ornavo/part.gsm");
    const auto it = f.parts.find(id);
    if (it == f.parts.end())
        return APIERR_BADNAME;
    part->index = it->second;
    return NoError;
}

// Each call builds a new list, which the caller must free with DisposeParameterHandle. On failure
// none of the three outputs is written.
GSErrCode GetLibraryPartParameters(API_HostContext context, Int32 libIndex, double* a, double* b, GSHandle* params)
{
    PlacementFakeHost& f = Fake(context);
    if (f.partParametersError != NoError)
        return f.partParametersError;
    const auto it = f.partDefaults.find(libIndex);
    if (it == f.partDefaults.end())
        return APIERR_BADID;
    *a = it->second.a;
    *b = it->second.b;
    *params = PlacementFakeHost::MakeParameterList(it->second.params);
    return NoError;
}

GSErrCode DisposeParameterHandle(GSHandle* params)
{
    // Lists freed here and through DisposeElementExtraData end up in the same record, in the order
    // of release.
    if (gFake != nullptr && *params != nullptr)
        gFake->releasedLists.push_back(PlacementFakeHost::ReadParameterList(*params));
    PlacementFakeHost::ReleaseParameterList(params);
    return NoError;
}

// Turns an alert back into its number: "message 14" is stored as 14, so tests can compare message
// constants instead of texts. Reports that are not alerts, or whose text starts differently, are
// kept as plain strings.
GSErrCode WriteReport(API_HostContext context, const GS::UniString* text, bool alert)
{
    PlacementFakeHost& f = Fake(context);
    const std::string t = text->ToUtf8();
    const std::string prefix = "message ";
    if (alert && t.compare(0, prefix.size(), prefix) == 0)
        f.alerts.push_back(std::stoi(t.substr(prefix.size())));
    else
        f.otherReports.push_back(t);
    return NoError;
}

GSErrCode GetOwnResModule(GSResModule* module)
{
    *module = FakeOwnModule;
    return NoError;
}

GSErrCode GetResourceString(Int32 listId, Int32 index, GSResModule module, GS::UniString* text)
{
    if (listId != 32600 || module != FakeOwnModule)
        return APIERR_BADID;
    *text = GS::UniString(PlacementMessageText(index));
    return NoError;
}

// One entry serves several requests, and the code decides what the untyped pointers mean, so each
// branch casts them for itself. Requests are recorded before an answer is looked up, which makes
// cancelled ones countable too.
GSErrCode InputDispatch(API_HostContext context, UInt32 code, void* par1, void* par2, void*, void*, void*)
{
    PlacementFakeHost& f = Fake(context);
    if (code == ACAPI::SelectorToolSettingsDialog) {
        f.dialogsOpened.push_back(*static_cast<const API_ToolboxItemRecord*>(par1));
        // Without a queued answer the dialog is cancelled. This also ends a run that keeps
        // reopening the dialog after a wrong part, instead of letting it loop forever.
        if (f.dialogAnswers.empty())
            return APIERR_CANCEL;
        const PlacementDialogAnswer answer = f.dialogAnswers.front();
        f.dialogAnswers.pop_front();
        if (!answer.accept)
            return APIERR_CANCEL;
        // Accepting stores the chosen part in the defaults, and that is where the caller finds the
        // choice when it next reads them.
        f.objectDefaults.object.libIndex = answer.libIndex;
        return NoError;
    }
    if (code == ACAPI::SelectorGetPoint) {
        auto* pointInfo = static_cast<API_GetPointRecord*>(par1);
        // The second argument is the address of a function pointer, not the pointer itself. The
        // address must be valid, but the pointer it holds may be null.
        const API_RubberLineInputProc callback = *static_cast<API_RubberLineInputProc*>(par2);
        f.pointRequests.push_back(*pointInfo);
        f.pointInputHadCallback = callback != nullptr;
        // Throws after the request has been recorded, so a test can tell that the run had reached
        // the point input when the exception arose.
        if (f.throwFromPointInput)
            throw std::runtime_error("point input failed");
        if (f.pointAnswers.empty())
            return APIERR_CANCEL;
        // Copied, because pop_front destroys the queued element, and the copy is still needed
        // while the callback runs for each cursor position.
        const PlacementPointAnswer answer = f.pointAnswers.front();
        f.pointAnswers.pop_front();
        for (const API_Coord3D& cursor : answer.path)
            if (callback != nullptr)
                callback(cursor);
        // The cursor path is played before the cancel takes effect, as with a user who moves the
        // mouse and then gives up. The position stays unwritten.
        if (answer.cancel)
            return APIERR_CANCEL;
        pointInfo->pos = answer.click;
        return NoError;
    }
    if (code == ACAPI::SelectorDrawRubberLine) {
        f.rubberLines.push_back(*static_cast<const API_RubberLineRecord*>(par1));
        return NoError;
    }
    return APIERR_NOTSUPPORTED;
}

GSErrCode ViewDispatch(API_HostContext context, UInt32 code, void* par1, void* par2, void* par3, void*, void*)
{
    PlacementFakeHost& f = Fake(context);
    if (code != ACAPI::SelectorZoomToBox)
        return APIERR_NOTSUPPORTED;
    // Only the box is expected. Calls that pass a second or third value still succeed but are
    // counted, so a test can require that there were none.
    f.zoomBoxes.push_back(*static_cast<const API_Box*>(par1));
    if (par2 != nullptr || par3 != nullptr)
        ++f.zoomExtraValues;
    return NoError;
}

}  // namespace

// The wording must match the prefix that WriteReport looks for, otherwise alerts would no longer
// be turned back into numbers.
std::string PlacementMessageText(Int32 index) { return "message " + std::to_string(index); }

// Type and variation are set because GetElementDefaults copies this whole record over the
// caller's. The sizes of 1.0 are starting values that a preset is seen to change.
PlacementFakeHost::PlacementFakeHost() : objectDefaults{}
{
    objectDefaults.header.type = API_ObjectID;
    objectDefaults.header.variation = API_ObjectVariation;
    objectDefaults.object.a = 1.0;
    objectDefaults.object.b = 1.0;
    objectDefaults.object.mirrored = true;  // a user setting the preset must keep
    gFake = this;
}

PlacementFakeHost::~PlacementFakeHost()
{
    // Clears the pointer only if it still refers to this object, so destroying an older fake does
    // not disconnect a newer one.
    if (gFake == this)
        gFake = nullptr;
}

// The counter makes each guid of this fake different, and the fixed second field keeps it from
// being all zero whatever the counter holds.
API_Guid PlacementFakeHost::NewGuid()
{
    API_Guid g = {};
    g.time_low = nextGuid_++;
    g.time_mid = 0xFA4E;
    return g;
}

// Adds a vertical wall of height 3 together with its rectangular outline. Begin and end must
// differ, because the normal is divided by the length.
API_Guid PlacementFakeHost::AddWall(API_Coord begin, API_Coord end, double thickness)
{
    const API_Guid guid = NewGuid();
    API_ElementRecord r = {};
    r.header.type = API_WallID;
    r.header.guid = guid;
    r.wall.begin = begin;
    r.wall.end = end;
    r.wall.height = 3.0;
    r.wall.thickness = thickness;
    r.wall.faceDistance = thickness / 2.0;
    r.wall.firstSlantAngle = 1.5707963267948966;
    r.wall.secondSlantAngle = 1.5707963267948966;
    elements[guid] = r;

    const double length = std::hypot(end.x - begin.x, end.y - begin.y);
    // The unit normal to the left of the wall's direction. For (0, 0) → (5, 0) with thickness 0.3
    // it is (0, 1) and h is 0.15, so the corners are (0, 0.15), (5, 0.15), (5, -0.15) and (0,
    // -0.15). The first edge thus runs along the wall on its left, and the first corner is
    // repeated to close the ring.
    const API_Coord n = {-(end.y - begin.y) / length, (end.x - begin.x) / length};
    const double h = thickness / 2.0;
    const API_Coord c1 = {begin.x + h * n.x, begin.y + h * n.y};
    const API_Coord c2 = {end.x + h * n.x, end.y + h * n.y};
    const API_Coord c3 = {end.x - h * n.x, end.y - h * n.y};
    const API_Coord c4 = {begin.x - h * n.x, begin.y - h * n.y};
    outlines[guid] = {c1, c2, c3, c4, c1};
    return guid;
}

// The ring is passed without its closing copy, which is added here, and must hold at least one
// point. The coordinate count includes that copy but not the filler that GetElementExtraData puts
// in front: four corners give 5.
API_Guid PlacementFakeHost::AddSlab(const std::vector<API_Coord>& ring, double level, double topOffset)
{
    const API_Guid guid = NewGuid();
    API_ElementRecord r = {};
    r.header.type = API_SlabID;
    r.header.guid = guid;
    r.slab.level = level;
    r.slab.topOffset = topOffset;
    r.slab.thickness = 0.2;
    r.slab.coordCount = static_cast<Int32>(ring.size()) + 1;
    r.slab.contourCount = 1;
    elements[guid] = r;
    std::vector<API_Coord> closed = ring;
    closed.push_back(ring.front());
    slabRings[guid] = closed;
    return guid;
}

// Stores a header and no geometry. A wall or slab added this way can be read, but asking for its
// outline or polygon fails.
API_Guid PlacementFakeHost::AddElement(UInt32 type)
{
    const API_Guid guid = NewGuid();
    API_ElementRecord r = {};
    r.header.type = type;
    r.header.guid = guid;
    elements[guid] = r;
    return guid;
}

// A non-zero neigID is used as given, which lets a test select an element under a neig that does
// not fit its type. With 0 the neig comes from the stored type, so the element must have been
// added before.
void PlacementFakeHost::Select(const API_Guid& guid, UInt32 neigID)
{
    API_Neig neig = {};
    neig.neigID = neigID != 0 ? neigID : NeigOfType(elements[guid].header.type);
    neig.guid = guid;
    selection.push_back(neig);
}

// The table keeps a pointer to this object as its context, so the fake has to outlive every host
// call made through the table.
void PlacementFakeHost::Install(ScopedHostTable& table)
{
    using Op = ACAPI::HostOperation;
    table.SetContext(ScopedHostTable::ContextOf(this));
    table.Set<Op::HostGetElement>(GetElement);
    table.Set<Op::HostGetElementDefaults>(GetElementDefaults);
    table.Set<Op::HostChangeElementDefaults>(ChangeElementDefaults);
    table.Set<Op::HostGetElementExtraData>(GetElementExtraData);
    table.Set<Op::HostCreateElement>(CreateElement);
    table.Set<Op::HostDisposeElementExtraData>(DisposeElementExtraData);
    table.Set<Op::HostGetWallRelation>(GetWallRelation);
    table.Set<Op::HostDisposeWallRelation>(DisposeWallRelation);
    table.Set<Op::HostNeigToElementType>(NeigToElementType);
    table.Set<Op::HostLinkElements>(LinkElements);
    table.Set<Op::HostAttachElementObserver>(AttachElementObserver);
    table.Set<Op::HostGetSelection>(GetSelection);
    table.Set<Op::HostDeselectAll>(DeselectAll);
    table.Set<Op::HostSearchLibraryPart>(SearchLibraryPart);
    table.Set<Op::HostGetLibraryPartParameters>(GetLibraryPartParameters);
    table.Set<Op::HostDisposeParameterHandle>(DisposeParameterHandle);
    table.Set<Op::HostWriteReport>(WriteReport);
    table.Set<Op::HostGetOwnResModule>(GetOwnResModule);
    table.Set<Op::HostGetResourceString>(GetResourceString);
    table.Set<Op::HostInputDispatch>(InputDispatch);
    table.Set<Op::HostViewDispatch>(ViewDispatch);
}

GSHandle PlacementFakeHost::MakeParameterList(const std::vector<PlacementParameter>& params)
{
    GSHandle h = BMAllocateHandle(static_cast<Int32>(params.size() * sizeof(API_AddParType)), "PlacementFakeHost");
    API_AddParType* entries = BMHandleData<API_AddParType>(h);
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::strncpy(entries[i].name, params[i].name.c_str(), API_AddParNameCapacity - 1);
        entries[i].typeID = API_ParReal;
        entries[i].number = params[i].number;
        // These two parameters are arrays with three and two columns. They start with an empty
        // array handle of their own, since ReadParameterList tells an array from a number by that
        // handle.
        if (params[i].name == "kt_coords" || params[i].name == "kt_angles") {
            entries[i].dim2 = params[i].name == "kt_coords" ? 3 : 2;
            entries[i].array = BMAllocateHandle(0, "PlacementFakeHost");
        }
    }
    return h;
}

// Flattens a list into values by name, so tests can look at it after the handle is gone. If a name
// occurs twice, the later entry wins.
PlacementParameterValues PlacementFakeHost::ReadParameterList(GSHandle params)
{
    PlacementParameterValues values;
    const Int32 count = BMHandleCount<API_AddParType>(params);
    const API_AddParType* entries = BMHandleData<API_AddParType>(params);
    for (Int32 i = 0; i < count; ++i) {
        // An array is seen by its row count.
        values[entries[i].name] = entries[i].array != nullptr ? entries[i].dim1 : entries[i].number;
    }
    return values;
}

// The array handles are stored inside the list's own memory, so they are freed first; once the
// list is gone they could no longer be reached.
void PlacementFakeHost::ReleaseParameterList(GSHandle* params)
{
    const Int32 count = BMHandleCount<API_AddParType>(*params);
    API_AddParType* entries = BMHandleData<API_AddParType>(*params);
    for (Int32 i = 0; i < count; ++i)
        BMKillHandle(&entries[i].array);
    BMKillHandle(params);
}
