// The host's element, wall-relation, 3D and story operations.
//
// Elements are found by guid through the project's index. Records are filled from the model on
// every request (nothing is kept between requests but the 3D body cursor). Requests that change the
// project are accepted inside an undoable command or an element notification only
// (APIERR_NEEDSUNDOSCOPE otherwise) and are never notified back to the add-on.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/StorySettings.hpp"
#include "GS/Array.hpp"
#include "GS/UniString.hpp"
#include "api/Registration.hpp"
#include "api/TableBuilder.hpp"
#include "core/ParamList.hpp"
#include "core/Records.hpp"
#include "library/Libraries.hpp"

namespace host {

namespace {

using ACAPI::HostOperation;

constexpr UInt32 kAllExtraParts = API_ExtraPolygon | API_ExtraParameters | API_ExtraVertexIds | API_ExtraContourIds;

// Several statuses share one code: NotFound, InvalidOwner and Duplicate all become APIERR_BADID,
// so the caller cannot tell them apart. Creating and changing therefore write the edit's message
// to the journal before they return the code.
GSErrCode ErrorOf(Status status)
{
    switch (status) {
        case Status::Ok: return NoError;
        case Status::NotFound: return APIERR_BADID;
        case Status::WrongType: return APIERR_BADELEMENTTYPE;
        case Status::InvalidArgument: return APIERR_BADPARS;
        case Status::InvalidStory: return APIERR_INVALFLOOR;
        case Status::InvalidOwner: return APIERR_BADID;
        case Status::Duplicate: return APIERR_BADID;
        case Status::NotSupported: return APIERR_NOTSUPPORTED;
    }
    // Reached only by a value outside the cases above. The switch has no default label, so a
    // compiler can warn when a new Status is not mapped.
    return APIERR_GENERAL;
}

const Element* FindElement(const Host& host, const API_Guid& guid) { return host.GetProject().Find(GS::Guid(guid)); }

// The parts of the element's extra data that mask asks for, as new handles in *extra.
GSErrCode FillExtra(const Project& project, const Element& element, UInt32 mask, API_ElementExtraData* extra)
{
    // Each element type fills only the parts it has, and a type without a branch here leaves
    // *extra as it came and still succeeds. A new type with a polygon or parameters needs its own
    // branch.
    if (const Slab* s = element.As<Slab>()) {
        if (!PolygonToExtra(s->polygon, mask, extra))
            return APIERR_MEMFULL;
    } else if (const Roof* r = element.As<Roof>()) {
        // A roof's polygon is worked out by RoofPolygon, where a slab's is read straight from the
        // element.
        if (!PolygonToExtra(RoofPolygon(*r), mask, extra))
            return APIERR_MEMFULL;
    } else if (const ObjectElement* o = element.As<ObjectElement>()) {
        if (mask & API_ExtraParameters) {
            const ParamList* params = ParamsOf(*o);
            // An object without a list answers with the handle of an empty one, so a null handle
            // below can only mean that memory ran out.
            extra->params = params != nullptr ? params->ToHandle() : ParamList().ToHandle();
            if (extra->params == nullptr)
                return APIERR_MEMFULL;
        }
    }
    (void)project;
    return NoError;
}

// ---- Reading ---------------------------------------------------------------------------------------

// Only mask 0 (the whole record) is known.
GSErrCode GetElement(Host& host, API_ElementRecord* element, UInt32 mask)
{
    if (element == nullptr || mask != 0)
        return APIERR_BADPARS;
    // The guid in the caller's header is the only input; ToRecord then fills the same record from
    // the model.
    const Element* e = FindElement(host, element->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    ToRecord(host.GetProject(), *e, element);
    return NoError;
}

GSErrCode GetElementHeader(Host& host, API_ElementHeader* header)
{
    if (header == nullptr)
        return APIERR_BADPARS;
    // The header is both input and output: its guid is looked up first, and the whole header is
    // replaced only once the element is found.
    const Element* e = FindElement(host, header->guid);
    if (e == nullptr)
        return APIERR_BADID;
    *header = HeaderOf(host.GetProject(), *e);
    return NoError;
}

// Parts an element does not have (a wall's polygon) stay null; that is no failure.
GSErrCode GetElementExtraData(Host& host, const API_Guid* guid, API_ElementExtraData* extra, UInt32 mask)
{
    if (guid == nullptr || extra == nullptr)
        return APIERR_BADPARS;
    const Element* e = FindElement(host, *guid);
    if (e == nullptr)
        return APIERR_BADID;
    return FillExtra(host.GetProject(), *e, mask, extra);
}

// Answers from the project state the running notification keeps as its "before", not from the
// current project, so both the element and its extra data show the values from before the change.
// The guid in *element is not read; the element is chosen by elementGuid.
GSErrCode GetElementBeforeChange(Host& host, API_ElementRecord* element, API_ElementExtraData* extra,
                                 const UInt32* extraMask, const API_Guid* elementGuid)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const RunningNotification* n = host.GetEvents().Current();
    if (n == nullptr || n->before == nullptr)
        return APIERR_GENERAL;  // only while a notification runs
    // Without a guid the caller means the element the notification is about; with one it can ask
    // for another element of the same earlier state.
    const GS::Guid guid = elementGuid != nullptr ? GS::Guid(*elementGuid) : n->element;
    const Element* before = n->before->Find(guid);
    if (before == nullptr)
        return APIERR_BADID;  // new with this action: no earlier state
    // Filled in a local record first, so that a failure in the extra data leaves the caller's
    // *element untouched.
    API_ElementRecord record{};
    ToRecord(*n->before, *before, &record);
    if (extra != nullptr) {
        // A null mask asks for all four parts named in kAllExtraParts, while a mask of 0 asks for
        // none of them.
        const GSErrCode err = FillExtra(*n->before, *before, extraMask != nullptr ? *extraMask : kAllExtraParts, extra);
        if (err != NoError)
            return err;
    }
    *element = record;
    return NoError;
}

GSErrCode DisposeElementExtraData(Host&, API_ElementExtraData* extra)
{
    if (extra == nullptr)
        return APIERR_BADPARS;
    DisposeExtra(extra);
    return NoError;
}

// ---- Changing --------------------------------------------------------------------------------------

GSErrCode CreateElement(Host& host, API_ElementRecord* element, API_ElementExtraData* extra)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    // Tested before the record is read, so a call outside an undo scope gets this code even when
    // its record is bad as well.
    if (!host.CanEdit())
        return APIERR_NEEDSUNDOSCOPE;
    ElementData data;
    std::string why;
    if (!FromRecord(*element, extra, &data, &why)) {
        // A slab or roof that cannot be converted is reported as a bad polygon whatever the reason
        // was; the exact reason is only in the journal text.
        const bool polygon = element->header.type == API_SlabID || element->header.type == API_RoofID;
        host.GetJournal().HostError("HostCreateElement refused: " + why);
        return polygon ? APIERR_BADPOLY : APIERR_BADPARS;
    }
    const EditResult r = host.GetProject().Add(std::move(data));
    if (!r.Ok()) {
        host.GetJournal().HostError("HostCreateElement refused: " + r.message);
        return ErrorOf(r.status);
    }
    // The caller learns the new element's guid from this header. It is read back from the project,
    // so it describes the element as stored, and the lookup relies on a successful Add having
    // stored r.guid.
    element->header = HeaderOf(host.GetProject(), *host.GetProject().Find(r.guid));
    return NoError;
}

// withDelete false merges a given parameter list into the object's (entries by name replaced, the
// others kept); true replaces the list. The caller's handles are copied either way and stay theirs.
GSErrCode ChangeElement(Host& host, API_ElementRecord* element, const API_ElementRecord* mask,
                        API_ElementExtraData* extra, UInt32 extraMask, bool withDelete)
{
    if (element == nullptr || mask == nullptr)
        return APIERR_BADPARS;
    if (!host.CanEdit())
        return APIERR_NEEDSUNDOSCOPE;
    const GS::Guid guid(element->header.guid);
    const Element* e = host.GetProject().Find(guid);
    if (e == nullptr)
        return APIERR_BADID;
    // All the steps below work on this copy. The project is touched only by Project::Change at the
    // end, so a refusal on the way leaves the element as it was.
    ElementData data = e->data;
    std::shared_ptr<const ParamList> oldParams;
    // Taken from the stored element, because ApplyChange may put the caller's list in place of the
    // one in data. It stays null for other element types, which also switches the merge off.
    if (const ObjectElement* o = e->As<ObjectElement>())
        oldParams = SharedParamsOf(*o);
    std::string why;
    if (!ApplyChange(*element, *mask, extra, extraMask, &data, &why)) {
        host.GetJournal().HostError("HostChangeElement refused: " + why);
        return APIERR_BADPARS;
    }
    // At this point data holds the list the caller gave, and the merge puts it on top of the old
    // one. With old A=1, B=2 and given B=5, C=3 the result is A=1, B=5, C=3. Without
    // API_ExtraParameters in the mask no list was given, so there is nothing to merge.
    if (ObjectElement* o = std::get_if<ObjectElement>(&data);
        o != nullptr && !withDelete && oldParams != nullptr && (extraMask & API_ExtraParameters) && extra != nullptr) {
        // A copy, because the old list is shared and const; the stored element must keep it
        // unchanged until the edit is accepted.
        ParamList merged = *oldParams;
        for (const Param& p : ParamsOf(*o)->Params()) {
            // The search runs in the growing list, so a name given twice ends up once, with its
            // last value. Replaced entries keep their place and new ones go to the end.
            if (Param* existing = merged.Find(p.name))
                *existing = p;
            else
                merged.Params().push_back(p);
        }
        SetParams(*o, std::move(merged));
    }
    // Must come after the merge, so that the scripts see the complete list and not only the
    // entries the caller sent, and before Change, so that the derived values are stored in the
    // same edit. It runs for a replaced list too.
    if (ObjectElement* o = std::get_if<ObjectElement>(&data); o != nullptr && (extraMask & API_ExtraParameters))
        host.GetLibraries().DeriveScriptedParameters(o);
    const EditResult r = host.GetProject().Change(guid, std::move(data));
    if (!r.Ok()) {
        host.GetJournal().HostError("HostChangeElement refused: " + r.message);
        return ErrorOf(r.status);
    }
    return NoError;
}

// The guids are converted and handed over in one call, so the host decides about the list as a
// whole. Only the status comes back to the caller; unlike in creating and changing, no message is
// written to the journal here.
GSErrCode DeleteElements(Host& host, const GS::Array<API_Guid>* elements)
{
    if (elements == nullptr)
        return APIERR_BADPARS;
    if (!host.CanEdit())
        return APIERR_NEEDSUNDOSCOPE;
    std::vector<GS::Guid> guids;
    for (const API_Guid& g : *elements)
        guids.push_back(GS::Guid(g));
    return ErrorOf(host.DeleteElements(guids).status);
}

// ---- Wall relation ----------------------------------------------------------------------------------

// Which end of the connected wall takes part in a connection: 1 begin, 2 end, 0 neither.
Int32 ConnectedEnd(const Wall& self, const Wall& other, int list, double along)
{
    // In these two lists the contact involves no end of the other wall, so neither end is
    // measured.
    if (list == kCrossing || list == kStopsAgainstSide)
        return 0;
    Vec2 contact;
    if (list == kJoinedAtBegin)
        contact = self.begin;
    else if (list == kJoinedAtEnd)
        contact = self.end;
    else {
        // The contact lies at the distance along from the begin point. For a wall from (0, 0) to
        // (10, 0) and along 4 it is 0.4 of the way, at (4, 0). A wall of zero length would divide
        // by zero, so its begin point is taken.
        const double length = Distance(self.begin, self.end);
        contact = length > 0.0 ? self.begin + (along / length) * (self.end - self.begin) : self.begin;
    }
    // The end nearer to the contact counts as the connected one: with the contact at (4, 0), a
    // wall from (4, 6) to (4, 0) answers 2. Equal distances answer 1.
    return Distance(other.begin, contact) <= Distance(other.end, contact) ? 1 : 2;
}

// Gives the wall's outline and, for walls as the related type, one handle of items per connection
// list. The handles belong to the caller, who returns them through HostDisposeWallRelation.
GSErrCode GetWallRelation(Host& host, const API_Guid* wall, const API_ElemTypeRecord* relatedType,
                          API_WallRelationRecord* relation, UInt32 mask)
{
    (void)mask;  // every part is always given
    if (wall == nullptr || relatedType == nullptr || relation == nullptr)
        return APIERR_BADPARS;
    const Project& project = host.GetProject();
    const GS::Guid guid(*wall);
    const Element* e = project.Find(guid);
    if (e == nullptr)
        return APIERR_BADID;
    const Wall* self = e->As<Wall>();
    if (self == nullptr)
        return APIERR_BADELEMENTTYPE;
    const std::shared_ptr<const WallRelation> rel = project.GetWallRelation(guid);
    if (rel == nullptr)
        return APIERR_GENERAL;
    // The general polygon conversion is used for the outline, so it goes through a temporary extra
    // record first.
    API_ElementExtraData outline{};
    if (!PolygonToExtra(rel->outline, API_ExtraPolygon, &outline)) {
        DisposeExtra(&outline);
        return APIERR_MEMFULL;
    }
    // Ownership of these two handles moves to the relation record, which is why outline is not
    // disposed as a whole after this point.
    relation->coords = outline.coords;
    relation->contourEnds = outline.contourEnds;
    BMKillHandle(&outline.arcs);  // a curved wall's arcs are not part of the record
    // The host relates walls to walls; any other related type has no connections.
    if (relatedType->type != API_WallID)
        return NoError;
    // Lists are numbered from 1 in the relation but from 0 in the record, hence k - 1 below: list
    // 1 goes to connections[0].
    for (int k = 1; k <= API_WallConnectionListCount; ++k) {
        const std::vector<WallConnection>& list = rel->List(k);
        // An empty list leaves its handle and count in the record as they came in, so the caller
        // should pass a zeroed record.
        if (list.empty())
            continue;
        GSHandle items = BMAllocateHandle(static_cast<Int32>(list.size() * sizeof(API_WallConnectionItem)));
        if (items == nullptr)
            return APIERR_MEMFULL;
        API_WallConnectionItem* out = BMHandleData<API_WallConnectionItem>(items);
        for (std::size_t i = 0; i < list.size(); ++i) {
            out[i].guid = list[i].wall.ToApiGuid();
            const Wall* other = project.Get<Wall>(list[i].wall);
            // A connected wall that the project cannot find keeps its item, with 0 for the end, so
            // the count still matches the list.
            out[i].connectedEnd = other != nullptr ? ConnectedEnd(*self, *other, k, list[i].along) : 0;
        }
        // The handle and its count are stored together once the items are filled, so a reader
        // never sees a count without its list.
        relation->connections[k - 1] = items;
        relation->connectionCounts[k - 1] = static_cast<Int32>(list.size());
    }
    return NoError;
}

// Counterpart of GetWallRelation: it frees the outline and every connection list. The counts go
// back to 0 with them, so that nobody walks a list that is gone.
GSErrCode DisposeWallRelation(Host&, API_WallRelationRecord* relation)
{
    if (relation == nullptr)
        return APIERR_BADPARS;
    BMKillHandle(&relation->coords);
    BMKillHandle(&relation->contourEnds);
    for (int k = 0; k < API_WallConnectionListCount; ++k) {
        BMKillHandle(&relation->connections[k]);
        relation->connectionCounts[k] = 0;
    }
    return NoError;
}

// ---- Types and tools --------------------------------------------------------------------------------

GSErrCode NeigToElementType(Host&, UInt32 neigID, UInt32* type)
{
    if (type == nullptr)
        return APIERR_BADPARS;
    return TypeOfNeig(neigID, type) ? NoError : APIERR_BADID;
}

GSErrCode GetElementTypeName(Host&, const API_ElemTypeRecord* type, GS::UniString* name)
{
    if (type == nullptr || name == nullptr)
        return APIERR_BADPARS;
    const char* text = ApiTypeName(type->type);
    // ApiTypeName answers an unknown type with an empty text, so that is what is tested before
    // *name is written.
    if (*text == '\0')
        return APIERR_BADID;
    *name = GS::UniString(text);
    return NoError;
}

// 'SUSP' toggles group suspension; the host has no other tool command.
GSErrCode ElementToolCommand(Host& host, const GS::Array<API_Guid>* elements, UInt32 command)
{
    // The list must be present but its guids are not read: suspension is one switch for the whole
    // shell, whatever elements are named.
    if (elements == nullptr)
        return APIERR_BADPARS;
    if (command != ACAPI::ToolCommandSuspendGroups)
        return APIERR_NOTSUPPORTED;
    host.GetShell().suspendGroups = !host.GetShell().suspendGroups;
    return NoError;
}

// 'GSTO': par1 API_StorySettings*, par2 UInt32* mask (0: everything).
GSErrCode GetStorySettings(Host& host, void* par1, void*, void*, void*, void*)
{
    auto* settings = static_cast<API_StorySettings*>(par1);
    if (settings == nullptr)
        return APIERR_BADPARS;
    const std::vector<Story>& stories = host.GetProject().Stories();
    // One block for all stories, handed to the caller in settings->stories. The settings are
    // written only after it is filled, so running out of memory leaves them unchanged.
    GSHandle entries = BMAllocateHandle(static_cast<Int32>(stories.size() * sizeof(API_StoryEntry)));
    if (entries == nullptr)
        return APIERR_MEMFULL;
    API_StoryEntry* out = BMHandleData<API_StoryEntry>(entries);
    for (std::size_t i = 0; i < stories.size(); ++i) {
        out[i].index = stories[i].index;
        out[i].level = stories[i].level;
        const std::u16string name = GS::Utf8ToUtf16(stories[i].name);
        // Copies at most 63 UTF-16 units, so a name of 70 units loses its last 7. The limit counts
        // units, not characters, and can cut a surrogate pair in two.
        std::memcpy(out[i].name, name.data(), std::min<std::size_t>(name.size(), 63) * sizeof(char16_t));
    }
    // Needs at least one story in the project, and a list kept in story order, for front and back
    // to be the first and last.
    settings->firstStory = stories.front().index;
    settings->lastStory = stories.back().index;
    settings->currentStory = host.GetShell().currentStory;
    settings->stories = entries;
    return NoError;
}

// ---- 3D ---------------------------------------------------------------------------------------------

// An element without bodies (an opening, an object) answers an empty range.
GSErrCode Get3DInfo(Host& host, const API_ElementHeader* elemHead, API_3DInfoRecord* info3D)
{
    if (elemHead == nullptr || info3D == nullptr)
        return APIERR_BADPARS;
    const GS::Guid guid(elemHead->guid);
    // Looked up separately so that an unknown guid is an error, while a known element without
    // bodies succeeds with an empty range.
    if (host.GetProject().Find(guid) == nullptr)
        return APIERR_BADID;
    const BodyRange range = host.GetProject().Get3DInfo(guid);
    // The empty range is 0 to -1, so a loop from firstBody up to and including lastBody runs zero
    // times.
    info3D->firstBody = range.Empty() ? 0 : range.first;
    info3D->lastBody = range.Empty() ? -1 : range.last;
    return NoError;
}

void PointOut(const Vec3& v, API_3DPointComponent* out) { *out = API_3DPointComponent{v.x, v.y, v.z}; }

// Requests depend on each other: asking for a body makes it the current one, and every other kind
// then takes its index within that body. For a body request the index is the body's number in the
// project. A caller therefore asks for the body first and for its polygons, edges and points
// afterwards.
GSErrCode Get3DComponent(Host& host, API_3DComponentRecord* component)
{
    if (component == nullptr)
        return APIERR_BADPARS;
    Host::BodyCursor& cursor = host.Get3DCursor();
    const Int32 i = component->index;
    if (component->kind == API_BodyComponent) {
        std::shared_ptr<const Body> body = host.GetProject().GetBody(i);
        if (body == nullptr) {
            // Forgets the previous body, so that a caller who ignores this error gets
            // APIERR_BADINDEX next instead of parts of the wrong body.
            cursor = Host::BodyCursor{};
            return APIERR_DELETED;
        }
        // The cursor shares ownership of the body. It stays alive even if the project drops it, so
        // the pointer comparison further down cannot be fooled by a new body at the same address.
        cursor = Host::BodyCursor{i, body};
        API_3DBodyComponent& out = component->body;
        out.polygonCount = body->PolygonCount();
        out.polygonEdgeRefCount = body->EdgeRefCount();
        out.edgeCount = body->EdgeCount();
        out.vertexCount = body->VertexCount();
        out.normalCount = body->NormalCount();
        std::copy(body->transformation.begin(), body->transformation.end(), out.transformation);
        return NoError;
    }
    if (cursor.body == nullptr)
        return APIERR_BADINDEX;  // no body asked for
    // The body's element changed or went since the body was asked for.
    if (host.GetProject().GetBody(cursor.index) != cursor.body)
        return APIERR_DELETED;
    // From here the body is known to be the project's current one. Each case below gets null for
    // an index the body does not have and answers APIERR_BADINDEX without writing the component.
    const Body& body = *cursor.body;
    switch (component->kind) {
        case API_PolygonComponent: {
            const BodyPolygon* p = body.Polygon(i);
            if (p == nullptr)
                return APIERR_BADINDEX;
            component->polygon = API_3DPolygonComponent{p->normalIndex, p->firstEdgeRef, p->lastEdgeRef};
            return NoError;
        }
        case API_PolygonEdgeRefComponent: {
            const Int32* r = body.EdgeRef(i);
            if (r == nullptr)
                return APIERR_BADINDEX;
            component->edgeRef.edgeRef = *r;
            return NoError;
        }
        case API_EdgeComponent: {
            const BodyEdge* e = body.Edge(i);
            if (e == nullptr)
                return APIERR_BADINDEX;
            component->edge = API_3DEdgeComponent{e->begin, e->end};
            return NoError;
        }
        case API_VertexComponent: {
            const Vec3* v = body.Vertex(i);
            if (v == nullptr)
                return APIERR_BADINDEX;
            PointOut(*v, &component->vertex);
            return NoError;
        }
        case API_NormalComponent: {
            const Vec3* n = body.Normal(i);
            if (n == nullptr)
                return APIERR_BADINDEX;
            PointOut(*n, &component->normal);
            return NoError;
        }
        // An unknown kind gets this answer only while a body is current; without one the cursor
        // test above has already returned APIERR_BADINDEX.
        default: return APIERR_BADPARS;
    }
}

}  // namespace

// Puts the functions above into the host's table. An operation added to this group must be
// registered here as well, or the add-on cannot reach it.
void RegisterElementOperations(TableBuilder& builder)
{
    builder.Add<HostOperation::HostGetElement, &GetElement>();
    builder.Add<HostOperation::HostGetElementHeader, &GetElementHeader>();
    builder.Add<HostOperation::HostGetElementExtraData, &GetElementExtraData>();
    builder.Add<HostOperation::HostCreateElement, &CreateElement>();
    builder.Add<HostOperation::HostChangeElement, &ChangeElement>();
    builder.Add<HostOperation::HostDeleteElements, &DeleteElements>();
    builder.Add<HostOperation::HostGetElementBeforeChange, &GetElementBeforeChange>();
    builder.Add<HostOperation::HostDisposeElementExtraData, &DisposeElementExtraData>();
    builder.Add<HostOperation::HostGetWallRelation, &GetWallRelation>();
    builder.Add<HostOperation::HostDisposeWallRelation, &DisposeWallRelation>();
    builder.Add<HostOperation::HostNeigToElementType, &NeigToElementType>();
    builder.Add<HostOperation::HostGetElementTypeName, &GetElementTypeName>();
    builder.Add<HostOperation::HostElementToolCommand, &ElementToolCommand>();
    builder.Add<HostOperation::HostGet3DInfo, &Get3DInfo>();
    builder.Add<HostOperation::HostGet3DComponent, &Get3DComponent>();
    // Registered as a selector because it takes five untyped pointers instead of a typed parameter
    // list; the function is passed as an argument here, not as a template parameter.
    builder.AddSelector<HostOperation::HostGetStorySettings>(&GetStorySettings);
}

}  // namespace host
