// Elements in record form and back.
#include "core/Records.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "ACAPI/ElementMask.hpp"
#include "core/ParamList.hpp"

namespace host {

namespace {

API_Coord ToCoord(Vec2 p) { return API_Coord{p.x, p.y}; }
Vec2 ToVec(const API_Coord& c) { return Vec2{c.x, c.y}; }

}  // namespace

// ModelTypeOf is the way back; a new element type needs an entry in both, and in NeigOf and
// TypeOfNeig as well. The return after the switch covers values outside the enumeration.
UInt32 ApiTypeOf(ElementType type)
{
    switch (type) {
        case ElementType::Wall: return API_WallID;
        case ElementType::Opening: return API_OwnedElemID;
        case ElementType::Slab: return API_SlabID;
        case ElementType::Object: return API_ObjectID;
        case ElementType::Roof: return API_RoofID;
        case ElementType::Column: return API_ColumnID;
    }
    return API_ZombieElemID;
}

UInt32 ApiVariationOf(ElementType type) { return type == ElementType::Object ? API_ObjectVariation : API_PlainVariation; }

// Writes *type only on success, so callers must test the result before using it.
bool ModelTypeOf(UInt32 apiType, ElementType* type)
{
    switch (apiType) {
        case API_WallID: *type = ElementType::Wall; return true;
        case API_OwnedElemID: *type = ElementType::Opening; return true;
        case API_SlabID: *type = ElementType::Slab; return true;
        case API_ObjectID: *type = ElementType::Object; return true;
        case API_RoofID: *type = ElementType::Roof; return true;
        case API_ColumnID: *type = ElementType::Column; return true;
        default: return false;
    }
}

UInt32 NeigOf(ElementType type)
{
    switch (type) {
        case ElementType::Wall: return API_NeigWall;
        case ElementType::Opening: return API_NeigOwned;
        case ElementType::Slab: return API_NeigSlab;
        case ElementType::Object: return API_NeigObject;
        case ElementType::Roof: return API_NeigRoof;
        case ElementType::Column: return API_NeigColumn;
    }
    return API_NeigNone;
}

// Leads to the interface type, not to ElementType; a caller wanting the model's type passes the
// result on to ModelTypeOf.
bool TypeOfNeig(UInt32 neigID, UInt32* apiType)
{
    switch (neigID) {
        case API_NeigWall: *apiType = API_WallID; return true;
        case API_NeigColumn: *apiType = API_ColumnID; return true;
        case API_NeigObject: *apiType = API_ObjectID; return true;
        case API_NeigSlab: *apiType = API_SlabID; return true;
        case API_NeigRoof: *apiType = API_RoofID; return true;
        case API_NeigOwned: *apiType = API_OwnedElemID; return true;
        default: return false;
    }
}

// An unlisted type gives an empty text, never null, so the result can be used as a string
// directly.
const char* ApiTypeName(UInt32 apiType)
{
    switch (apiType) {
        case API_WallID: return "Wall";
        case API_ColumnID: return "Column";
        case API_ObjectID: return "Object";
        case API_SlabID: return "Slab";
        case API_RoofID: return "Roof";
        case API_OwnedElemID: return "Window/Door";
        default: return "";
    }
}

// An opening's story is looked up through its owner wall, so it follows the wall when that changes
// story. If the project has no wall under that guid, the answer is 0.
Int16 ElementStory(const Project& project, const Element& element)
{
    if (const Opening* o = element.As<Opening>()) {
        const Wall* w = project.Get<Wall>(o->owner);
        return w != nullptr ? w->story : 0;
    }
    return StoryOf(element.data);
}

API_ElementHeader HeaderOf(const Project& project, const Element& element)
{
    // Starts from zeros, so slabTileOption reads 0 for everything but objects.
    API_ElementHeader h{};
    h.type = ApiTypeOf(element.Type());
    h.variation = ApiVariationOf(element.Type());
    h.guid = element.guid.ToApiGuid();
    h.floorInd = ElementStory(project, element);
    h.layer = 1;
    if (const ObjectElement* o = element.As<ObjectElement>())
        h.slabTileOption = o->optionBytes[0];
    return h;
}

// Fills the header and the one part that belongs to the element's type. Polygons and parameter
// lists do not fit in the record: for slabs and roofs only the counts go in, and PolygonToExtra
// delivers the coordinates.
void ToRecord(const Project& project, const Element& element, API_ElementRecord* record)
{
    // Clears the whole record first, so fields that no branch writes read as zero and nothing from
    // an earlier use shows through.
    std::memset(record, 0, sizeof *record);
    record->header = HeaderOf(project, element);
    if (const Wall* w = element.As<Wall>()) {
        API_WallType& r = record->wall;
        r.begin = ToCoord(w->begin);
        r.end = ToCoord(w->end);
        r.height = w->height;
        r.baseOffset = w->baseOffset;
        r.thickness = w->thickness;
        r.faceDistance = w->faceDistance;
        r.firstSlantAngle = w->firstSlantAngle;
        r.secondSlantAngle = w->secondSlantAngle;
        r.arcAngle = w->arcAngle;
        r.flipped = w->flipped;
    } else if (const Opening* o = element.As<Opening>()) {
        API_OwnedElementType& r = record->owned;
        r.owner = o->owner.ToApiGuid();
        r.width = o->width;
        r.height = o->height;
        // The model keeps the opening's centre, the record its near edge: position 3.0 with width
        // 1.0 gives 2.5. TakeOpening reverses this.
        r.distanceFromBegin = o->position - o->width / 2.0;
        r.sillHeight = o->sillHeight;
    } else if (const Slab* s = element.As<Slab>()) {
        API_SlabType& r = record->slab;
        r.level = s->level;
        r.topOffset = s->topOffset;
        r.thickness = s->thickness;
        r.coordCount = s->polygon.CoordCount();
        r.contourCount = s->polygon.ContourCount();
        r.arcCount = static_cast<Int32>(s->polygon.arcs.size());
    } else if (const ObjectElement* ob = element.As<ObjectElement>()) {
        API_ObjectType& r = record->object;
        r.libIndex = ob->libIndex;
        r.pos = ToCoord(ob->position);
        r.angle = ob->angle;
        r.level = ob->level;
        r.a = ob->a;
        r.b = ob->b;
        // Bytes 1 and 2 of the options become plain yes or no here, so a value such as 5 comes
        // back as 1 from TakeObject. Byte 0 travels in the header with its value kept.
        r.wallTileOption = ob->optionBytes[1] != 0;
        r.mirrored = ob->optionBytes[2] != 0;
    } else if (const Roof* rf = element.As<Roof>()) {
        API_RoofType& r = record->roof;
        r.level = rf->level;
        r.thickness = rf->thickness;
        r.pitch = rf->pitch;
        r.pivotBegin = ToCoord(rf->pivotBegin);
        r.pivotEnd = ToCoord(rf->pivotEnd);
        // The outline is stored without its closing point, while the record counts it: four
        // corners give 5 coordinates. This must agree with the polygon RoofPolygon builds.
        r.coordCount = static_cast<Int32>(rf->outline.size()) + 1;
        r.contourCount = 1;
        r.arcCount = 0;
    } else if (const Column* c = element.As<Column>()) {
        API_ColumnType& r = record->column;
        r.origin = ToCoord(c->position);
        r.height = c->height;
        r.baseOffset = c->baseOffset;
        r.width = c->width;
        r.depth = c->depth;
        r.angle = c->angle;
    }
}

// ---- Polygon handles --------------------------------------------------------------------------------

HostPolygon RoofPolygon(const Roof& roof)
{
    ContourInput c;
    c.points = roof.outline;
    return MakeHostPolygon({c});
}

// Allocates only the parts the mask asks for and leaves the other fields of extra alone. When an
// allocation fails it returns false with the earlier handles still in extra, so the caller must
// release them with DisposeExtra. Handles already in the requested fields are overwritten, not
// freed.
bool PolygonToExtra(const HostPolygon& polygon, UInt32 mask, API_ElementExtraData* extra)
{
    const Int32 coordCount = polygon.CoordCount();
    const Int32 contourCount = polygon.ContourCount();
    if (mask & API_ExtraPolygon) {
        // Coordinates count from 1, hence the extra entry. A square has 4 corners plus the closing
        // one, so 5 coordinates in 6 entries.
        extra->coords = BMAllocateHandle(static_cast<Int32>((coordCount + 1) * sizeof(API_Coord)));
        extra->contourEnds = BMAllocateHandle(static_cast<Int32>((contourCount + 1) * sizeof(Int32)));
        if (extra->coords == nullptr || extra->contourEnds == nullptr)
            return false;
        API_Coord* coords = BMHandleData<API_Coord>(extra->coords);
        for (Int32 i = 1; i <= coordCount; ++i)
            coords[i] = ToCoord(polygon.coords[static_cast<std::size_t>(i)]);
        Int32* ends = BMHandleData<Int32>(extra->contourEnds);
        // Entry 0 is copied too: it is the 0 before the first contour. A square with a triangular
        // hole has ends 0, 5, 9.
        for (Int32 k = 0; k <= contourCount; ++k)
            ends[k] = polygon.contourEnds[static_cast<std::size_t>(k)];
        // A polygon without arcs gets no arc handle, which PolygonFromExtra reads as no arcs.
        // Unlike the coordinates, arcs count from 0.
        if (!polygon.arcs.empty()) {
            extra->arcs = BMAllocateHandle(static_cast<Int32>(polygon.arcs.size() * sizeof(API_PolygonArc)));
            if (extra->arcs == nullptr)
                return false;
            API_PolygonArc* arcs = BMHandleData<API_PolygonArc>(extra->arcs);
            for (std::size_t a = 0; a < polygon.arcs.size(); ++a)
                arcs[a] = API_PolygonArc{polygon.arcs[a].begIndex, polygon.arcs[a].endIndex, polygon.arcs[a].arcAngle};
        }
    }
    // Vertex ids: the coordinate's own number, the closing coordinate of a contour taking its first
    // one's; entry 0 holds the largest id. Contour ids likewise number the contours from 1.
    if (mask & API_ExtraVertexIds) {
        extra->vertexIds = BMAllocateHandle(static_cast<Int32>((coordCount + 1) * sizeof(UInt32)));
        if (extra->vertexIds == nullptr)
            return false;
        UInt32* ids = BMHandleData<UInt32>(extra->vertexIds);
        UInt32 maxId = 0;
        for (Int32 k = 1; k <= contourCount; ++k) {
            // A contour begins right after the end of the one before. With ends 0, 5, 9 the second
            // runs from 6 to 9, its ids are 6, 7, 8, 6, and entry 0 of the handle becomes 8.
            const Int32 first = polygon.contourEnds[static_cast<std::size_t>(k - 1)] + 1;
            const Int32 last = polygon.contourEnds[static_cast<std::size_t>(k)];
            for (Int32 i = first; i < last; ++i) {
                ids[i] = static_cast<UInt32>(i);
                maxId = std::max(maxId, ids[i]);
            }
            // Guards against a contour without coordinates, for which last would belong to the
            // previous contour and its closing id would be overwritten.
            if (last >= first)
                ids[last] = static_cast<UInt32>(first);
        }
        ids[0] = maxId;
    }
    if (mask & API_ExtraContourIds) {
        extra->contourIds = BMAllocateHandle(static_cast<Int32>((contourCount + 1) * sizeof(UInt32)));
        if (extra->contourIds == nullptr)
            return false;
        UInt32* ids = BMHandleData<UInt32>(extra->contourIds);
        for (Int32 k = 1; k <= contourCount; ++k)
            ids[k] = static_cast<UInt32>(k);
        // Entry 0 holds the largest id here as well, which equals the count because the ids run
        // without gaps.
        ids[0] = static_cast<UInt32>(contourCount);
    }
    return true;
}

// Builds a local polygon and moves it to *polygon only after every check has passed, so a failure
// leaves the caller's polygon as it was. The counts come from the handle sizes; vertex and contour
// ids in extra are not read.
bool PolygonFromExtra(const API_ElementExtraData& extra, HostPolygon* polygon, std::string* error)
{
    auto fail = [&](const std::string& m) {
        if (error != nullptr)
            *error = m;
        return false;
    };
    if (extra.coords == nullptr || extra.contourEnds == nullptr)
        return fail("the polygon's coordinates or contour ends are missing");
    const Int32 coordBytes = BMGetHandleSize(extra.coords);
    const Int32 endBytes = BMGetHandleSize(extra.contourEnds);
    if (coordBytes % static_cast<Int32>(sizeof(API_Coord)) != 0 || endBytes % static_cast<Int32>(sizeof(Int32)) != 0)
        return fail("polygon handle sizes are no whole number of entries");
    // Entry 0 is no coordinate, hence the minus one; an empty handle gives -1 and is refused
    // below. The contour ends keep their leading 0 in the count, so one contour already needs two
    // entries.
    const Int32 coordCount = coordBytes / static_cast<Int32>(sizeof(API_Coord)) - 1;
    const Int32 endCount = endBytes / static_cast<Int32>(sizeof(Int32));
    if (coordCount < 1 || endCount < 2)
        return fail("polygon without coordinates or contours");
    HostPolygon p;
    const API_Coord* coords = BMHandleData<API_Coord>(extra.coords);
    // A placeholder for entry 0, so that contour ends and arc indices can be used on p.coords
    // unchanged.
    p.coords.push_back(Vec2{});
    for (Int32 i = 1; i <= coordCount; ++i)
        p.coords.push_back(ToVec(coords[i]));
    const Int32* ends = BMHandleData<Int32>(extra.contourEnds);
    if (ends[0] != 0)
        return fail("the first contour end must be 0");
    for (Int32 k = 0; k < endCount; ++k) {
        // Strictly rising ends rule out empty contours. Together with the leading 0 and the check
        // of the last end, they keep every end within the coordinates.
        if (k > 0 && ends[k] <= ends[k - 1])
            return fail("contour ends must rise");
        p.contourEnds.push_back(ends[k]);
    }
    if (ends[endCount - 1] != coordCount)
        return fail("the last contour end (" + std::to_string(ends[endCount - 1]) + ") must be the coordinate count (" +
                    std::to_string(coordCount) + ")");
    if (extra.arcs != nullptr) {
        const Int32 arcBytes = BMGetHandleSize(extra.arcs);
        if (arcBytes % static_cast<Int32>(sizeof(API_PolygonArc)) != 0)
            return fail("arc handle size is no whole number of arcs");
        const API_PolygonArc* arcs = BMHandleData<API_PolygonArc>(extra.arcs);
        for (Int32 a = 0; a < arcBytes / static_cast<Int32>(sizeof(API_PolygonArc)); ++a) {
            if (arcs[a].begIndex < 1 || arcs[a].endIndex > coordCount)
                return fail("arc on coordinates outside the polygon");
            p.arcs.push_back(PolygonArc{arcs[a].begIndex, arcs[a].endIndex, arcs[a].arcAngle});
        }
    }
    // Runs last, on the assembled polygon; an empty message means it was accepted.
    if (const std::string m = ValidateHostPolygon(p); !m.empty())
        return fail(m);
    *polygon = std::move(p);
    return true;
}

void DisposeExtra(API_ElementExtraData* extra)
{
    if (extra == nullptr)
        return;
    BMKillHandle(&extra->coords);
    BMKillHandle(&extra->contourEnds);
    BMKillHandle(&extra->arcs);
    BMKillHandle(&extra->vertexIds);
    BMKillHandle(&extra->contourIds);
    // The parameter records own further array handles, so killing this handle alone would leak
    // them.
    ParamList::DisposeHandle(&extra->params);
}

// ---- Records to elements ----------------------------------------------------------------------------

namespace {

bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    return false;
}

// Copies a record field into its model field where the mask marks it, or always when all is set;
// plan coordinates become the model's points.
struct MaskedCopy {
    // Set when a whole element is built from a record; the mask is then not looked at.
    bool all;

    template <typename Field>
    bool Marked(const Field& mark) const
    {
        return all || ACAPI::IsMaskFieldMarked(mark);
    }
    // Mark and value share one type because the mask is itself a record of the same layout; the
    // target may be of another type that the value converts to.
    template <typename Field, typename Target>
    void operator()(const Field& mark, const Field& value, Target& target) const
    {
        if (Marked(mark))
            target = value;
    }
    // Being no template, this overload is preferred for coordinates bound for a Vec2. A point is
    // taken whole or not at all, never x without y.
    void operator()(const API_Coord& mark, const API_Coord& value, Vec2& target) const
    {
        if (Marked(mark))
            target = ToVec(value);
    }
};

// The story is not handled here or in the other Take functions: it lies in the header, and
// FromRecord and ApplyChange set it.
void TakeWall(const API_WallType& r, const API_WallType& m, bool all, Wall& w)
{
    const MaskedCopy take{all};
    take(m.begin, r.begin, w.begin);
    take(m.end, r.end, w.end);
    take(m.height, r.height, w.height);
    take(m.baseOffset, r.baseOffset, w.baseOffset);
    take(m.thickness, r.thickness, w.thickness);
    take(m.faceDistance, r.faceDistance, w.faceDistance);
    take(m.firstSlantAngle, r.firstSlantAngle, w.firstSlantAngle);
    take(m.secondSlantAngle, r.secondSlantAngle, w.secondSlantAngle);
    take(m.arcAngle, r.arcAngle, w.arcAngle);
    take(m.flipped, r.flipped, w.flipped);
}

// The order matters: the old near edge must be worked out before the width changes, and the
// position after it.
void TakeOpening(const API_OwnedElementType& r, const API_OwnedElementType& m, bool all, Opening& o)
{
    const MaskedCopy take{all};
    if (take.Marked(m.owner))
        o.owner = GS::Guid(r.owner);
    // The record counts from the near edge, the model from the centre.
    const double nearEdge = o.position - o.width / 2.0;
    take(m.width, r.width, o.width);
    o.position = (take.Marked(m.distanceFromBegin) ? r.distanceFromBegin : nearEdge) + o.width / 2.0;
    take(m.height, r.height, o.height);
    take(m.sillHeight, r.sillHeight, o.sillHeight);
    // The kind is not taken from the record but follows from the sill, so changing the sill height
    // can turn a window into a door: 0 or below is a door, 0.9 a window.
    o.kind = o.sillHeight <= 0.0 ? OpeningKind::Door : OpeningKind::Window;
}

// The coordinate, contour and arc counts in the record are ignored; they follow from the polygon,
// which comes through PolygonFromExtra.
void TakeSlab(const API_SlabType& r, const API_SlabType& m, bool all, Slab& s)
{
    const MaskedCopy take{all};
    take(m.level, r.level, s.level);
    take(m.topOffset, r.topOffset, s.topOffset);
    take(m.thickness, r.thickness, s.thickness);
}

// Takes the whole records instead of their object parts because option byte 0 lies in the header.
void TakeObject(const API_ElementRecord& rec, const API_ElementRecord& mask, bool all, ObjectElement& o)
{
    const API_ObjectType& r = rec.object;
    const API_ObjectType& m = mask.object;
    const MaskedCopy take{all};
    take(m.libIndex, r.libIndex, o.libIndex);
    take(m.pos, r.pos, o.position);
    take(m.angle, r.angle, o.angle);
    take(m.level, r.level, o.level);
    take(m.a, r.a, o.a);
    take(m.b, r.b, o.b);
    if (take.Marked(m.wallTileOption))
        o.optionBytes[1] = r.wallTileOption ? 1 : 0;
    if (take.Marked(m.mirrored))
        o.optionBytes[2] = r.mirrored ? 1 : 0;
    if (take.Marked(mask.header.slabTileOption))
        o.optionBytes[0] = rec.header.slabTileOption;
}

// Leaves the outline alone; it arrives as a polygon through RoofOutlineFrom.
void TakeRoof(const API_RoofType& r, const API_RoofType& m, bool all, Roof& f)
{
    const MaskedCopy take{all};
    take(m.level, r.level, f.level);
    take(m.thickness, r.thickness, f.thickness);
    take(m.pitch, r.pitch, f.pitch);
    take(m.pivotBegin, r.pivotBegin, f.pivotBegin);
    take(m.pivotEnd, r.pivotEnd, f.pivotEnd);
}

void TakeColumn(const API_ColumnType& r, const API_ColumnType& m, bool all, Column& c)
{
    const MaskedCopy take{all};
    take(m.origin, r.origin, c.position);
    take(m.height, r.height, c.height);
    take(m.baseOffset, r.baseOffset, c.baseOffset);
    take(m.width, r.width, c.width);
    take(m.depth, r.depth, c.depth);
    take(m.angle, r.angle, c.angle);
}

bool RoofOutlineFrom(const HostPolygon& polygon, Roof& roof, std::string* error)
{
    // A roof stores a bare list of points, which has no room for holes or curved edges.
    if (polygon.ContourCount() != 1 || !polygon.arcs.empty())
        return Fail(error, "a roof's polygon is one contour without arcs");
    // Drops the placeholder at entry 0 and the closing coordinate: a square's 6 entries become 4
    // corners. Needs a polygon with at least those two entries, which PolygonFromExtra ensures.
    roof.outline.assign(polygon.coords.begin() + 1, polygon.coords.end() - 1);
    return true;
}

// Replaces the whole list, with no merging by name. A null handle succeeds and leaves the object
// with an empty list, which differs from having none. On failure the object keeps its old list.
bool ParamsFrom(GSHandle handle, ObjectElement& object, std::string* error)
{
    std::string why;
    std::optional<ParamList> list = ParamList::FromHandle(handle, &why);
    if (!list)
        return Fail(error, "parameter list: " + why);
    SetParams(object, std::move(*list));
    return true;
}

}  // namespace

// Builds a new element in a local and assigns it to *data only at the end, so a failure leaves
// *data unchanged. The header's guid is not read; it is no part of the element data.
bool FromRecord(const API_ElementRecord& record, const API_ElementExtraData* extra, ElementData* data,
                std::string* error)
{
    ElementType type{};
    if (!ModelTypeOf(record.header.type, &type))
        return Fail(error, "the host makes no element of type " + std::to_string(record.header.type));
    // An empty mask to satisfy the Take functions; with all set to true its contents play no part.
    const API_ElementRecord none{};
    const Int16 story = record.header.floorInd;
    switch (type) {
        case ElementType::Wall: {
            Wall w;
            TakeWall(record.wall, none.wall, true, w);
            w.story = story;
            *data = w;
            return true;
        }
        case ElementType::Opening: {
            // The header's floorInd is not used for an opening, whose story comes from its wall.
            Opening o;
            o.width = record.owned.width;
            TakeOpening(record.owned, none.owned, true, o);
            *data = o;
            return true;
        }
        case ElementType::Slab: {
            Slab s;
            TakeSlab(record.slab, none.slab, true, s);
            s.story = story;
            if (extra == nullptr)
                return Fail(error, "a slab needs its polygon in the extra data");
            if (!PolygonFromExtra(*extra, &s.polygon, error))
                return false;
            *data = std::move(s);
            return true;
        }
        case ElementType::Object: {
            ObjectElement o;
            TakeObject(record, none, true, o);
            o.optionBytes[0] = record.header.slabTileOption;
            o.story = story;
            // Without a parameter handle the object carries no list, so ParamsOf gives null; the
            // test keeps ParamsFrom from storing an empty one.
            if (extra != nullptr && extra->params != nullptr && !ParamsFrom(extra->params, o, error))
                return false;
            // One NaN or infinite value among these six refuses the object, before anything
            // reaches *data.
            if (!std::isfinite(o.position.x) || !std::isfinite(o.position.y) || !std::isfinite(o.angle) ||
                !std::isfinite(o.level) || !std::isfinite(o.a) || !std::isfinite(o.b))
                return Fail(error, "an object's placement must be finite");
            *data = std::move(o);
            return true;
        }
        case ElementType::Roof: {
            Roof f;
            TakeRoof(record.roof, none.roof, true, f);
            f.story = story;
            HostPolygon polygon;
            if (extra == nullptr)
                return Fail(error, "a roof needs its polygon in the extra data");
            // The order counts: RoofOutlineFrom may cut the polygon only after PolygonFromExtra
            // has accepted it.
            if (!PolygonFromExtra(*extra, &polygon, error) || !RoofOutlineFrom(polygon, f, error))
                return false;
            *data = std::move(f);
            return true;
        }
        case ElementType::Column: {
            Column c;
            TakeColumn(record.column, none.column, true, c);
            c.story = story;
            *data = c;
            return true;
        }
    }
    return Fail(error, "unknown element type");
}

// Changes *data in place, touching only marked fields and the extra parts named in extraMask. The
// record's fields are taken before the polygon or parameters are read, so after a failure there
// *data already holds part of the change; a caller that needs the old state must keep a copy.
bool ApplyChange(const API_ElementRecord& record, const API_ElementRecord& mask, const API_ElementExtraData* extra,
                 UInt32 extraMask, ElementData* data, std::string* error)
{
    // The type comes from the existing element, so the std::get calls below cannot miss. The
    // record's own type matters only when the mask marks it, and naming the same type again is
    // accepted.
    const ElementType type = TypeOf(*data);
    if (ACAPI::IsMaskFieldMarked(mask.header.type) && record.header.type != ApiTypeOf(type))
        return Fail(error, "a change cannot alter an element's type");
    const bool story = ACAPI::IsMaskFieldMarked(mask.header.floorInd);
    // With the polygon bit set but no extra data, the change goes through and the old polygon
    // stays.
    const bool polygonPart = (extraMask & API_ExtraPolygon) != 0 && extra != nullptr;
    switch (type) {
        case ElementType::Wall: {
            Wall& w = std::get<Wall>(*data);
            TakeWall(record.wall, mask.wall, false, w);
            if (story)
                w.story = record.header.floorInd;
            return true;
        }
        // A marked floorInd has no effect here, since ElementStory derives an opening's story from
        // its owner.
        case ElementType::Opening:
            TakeOpening(record.owned, mask.owned, false, std::get<Opening>(*data));
            return true;
        case ElementType::Slab: {
            Slab& s = std::get<Slab>(*data);
            TakeSlab(record.slab, mask.slab, false, s);
            if (story)
                s.story = record.header.floorInd;
            if (polygonPart && !PolygonFromExtra(*extra, &s.polygon, error))
                return false;
            return true;
        }
        case ElementType::Object: {
            ObjectElement& o = std::get<ObjectElement>(*data);
            TakeObject(record, mask, false, o);
            if (story)
                o.story = record.header.floorInd;
            // Unlike in FromRecord, a null handle is passed on: asking for parameters without
            // supplying any empties the object's list.
            if ((extraMask & API_ExtraParameters) != 0 && extra != nullptr && !ParamsFrom(extra->params, o, error))
                return false;
            return true;
        }
        case ElementType::Roof: {
            Roof& f = std::get<Roof>(*data);
            TakeRoof(record.roof, mask.roof, false, f);
            if (story)
                f.story = record.header.floorInd;
            if (polygonPart) {
                // Read into a local first, so the roof's outline is replaced only when both steps
                // succeed.
                HostPolygon polygon;
                if (!PolygonFromExtra(*extra, &polygon, error) || !RoofOutlineFrom(polygon, f, error))
                    return false;
            }
            return true;
        }
        case ElementType::Column: {
            Column& c = std::get<Column>(*data);
            TakeColumn(record.column, mask.column, false, c);
            if (story)
                c.story = record.header.floorInd;
            return true;
        }
    }
    return Fail(error, "unknown element type");
}

}  // namespace host
