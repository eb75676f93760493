// The factory defaults of the host's tools and the field tables by which mask records apply.
#include "library/ToolDefaults.hpp"

#include <cstddef>
#include <cstring>

#include "ACAPI/ElementHeader.hpp"
#include "model/Elements.hpp"

namespace host {

namespace {

// Keeps one record of default values per tool and copies marked fields between element records by
// byte position. The table's constructor fills the records from freshly constructed model
// elements, and both Find overloads look a tool up by type and variation. ApplyMask does not use
// that table: it walks the field list of the given type, where an entry of this kind gives the
// mask byte to test, the bytes to copy and the name to report. A member that is absent from its
// type's list is therefore neither copied nor reported.
struct Field {
    const char* name;
    std::size_t offset;  // within the record
    std::size_t size;
};

// The offset is the form's place in the record plus the member's place in the form, so it counts
// from the start of the whole record and one byte pointer serves every form. The member's spelling
// becomes the reported name, so renaming a struct member changes what ApplyMask returns.
#define ORNAVO_FIELD(form, Form, member) \
    Field { #member, offsetof(API_ElementRecord, form) + offsetof(Form, member), sizeof(Form::member) }

// The lists are function-local statics, built on the first call, so the returned reference stays
// valid. The order of the entries is the order in which ApplyMask copies and reports them.
const std::vector<Field>& FieldsOf(UInt32 type)
{
    static const std::vector<Field> wall = {
        ORNAVO_FIELD(wall, API_WallType, begin),           ORNAVO_FIELD(wall, API_WallType, end),
        ORNAVO_FIELD(wall, API_WallType, height),          ORNAVO_FIELD(wall, API_WallType, baseOffset),
        ORNAVO_FIELD(wall, API_WallType, thickness),       ORNAVO_FIELD(wall, API_WallType, faceDistance),
        ORNAVO_FIELD(wall, API_WallType, firstSlantAngle), ORNAVO_FIELD(wall, API_WallType, secondSlantAngle),
        ORNAVO_FIELD(wall, API_WallType, arcAngle),        ORNAVO_FIELD(wall, API_WallType, flipped),
    };
    static const std::vector<Field> slab = {
        ORNAVO_FIELD(slab, API_SlabType, level),
        ORNAVO_FIELD(slab, API_SlabType, topOffset),
        ORNAVO_FIELD(slab, API_SlabType, thickness),
    };
    static const std::vector<Field> object = {
        ORNAVO_FIELD(object, API_ObjectType, libIndex), ORNAVO_FIELD(object, API_ObjectType, pos),
        ORNAVO_FIELD(object, API_ObjectType, angle),    ORNAVO_FIELD(object, API_ObjectType, level),
        ORNAVO_FIELD(object, API_ObjectType, a),        ORNAVO_FIELD(object, API_ObjectType, b),
        ORNAVO_FIELD(object, API_ObjectType, wallTileOption), ORNAVO_FIELD(object, API_ObjectType, mirrored),
    };
    static const std::vector<Field> owned = {
        ORNAVO_FIELD(owned, API_OwnedElementType, width),
        ORNAVO_FIELD(owned, API_OwnedElementType, height),
        ORNAVO_FIELD(owned, API_OwnedElementType, distanceFromBegin),
        ORNAVO_FIELD(owned, API_OwnedElementType, sillHeight),
    };
    static const std::vector<Field> roof = {
        ORNAVO_FIELD(roof, API_RoofType, level),      ORNAVO_FIELD(roof, API_RoofType, thickness),
        ORNAVO_FIELD(roof, API_RoofType, pitch),      ORNAVO_FIELD(roof, API_RoofType, pivotBegin),
        ORNAVO_FIELD(roof, API_RoofType, pivotEnd),
    };
    static const std::vector<Field> column = {
        ORNAVO_FIELD(column, API_ColumnType, origin), ORNAVO_FIELD(column, API_ColumnType, height),
        ORNAVO_FIELD(column, API_ColumnType, baseOffset), ORNAVO_FIELD(column, API_ColumnType, width),
        ORNAVO_FIELD(column, API_ColumnType, depth),  ORNAVO_FIELD(column, API_ColumnType, angle),
    };
    static const std::vector<Field> none;
    switch (type) {
        case API_WallID: return wall;
        case API_SlabID: return slab;
        case API_ObjectID: return object;
        case API_OwnedElemID: return owned;
        case API_RoofID: return roof;
        case API_ColumnID: return column;
        // A type without a list gets the empty one, so ApplyMask copies nothing for it and returns
        // no names.
        default: return none;
    }
}

#undef ORNAVO_FIELD

ToolDefaults MakeTool(UInt32 type, UInt32 variation)
{
    ToolDefaults t;
    t.record.header.type = type;
    t.record.header.variation = variation;
    return t;
}

}  // namespace

ToolDefaultsTable::ToolDefaultsTable()
{
    // The model's own defaults for each kind, so that an element made from the defaults is valid.
    const Wall wall;
    ToolDefaults w = MakeTool(API_WallID, API_PlainVariation);
    // The model's wall is not asked for its end points. An end at (1, 0) with begin left at the
    // origin gives the default wall a length of one unit instead of none.
    w.record.wall.end = API_Coord{1.0, 0.0};
    w.record.wall.height = wall.height;
    w.record.wall.baseOffset = wall.baseOffset;
    w.record.wall.thickness = wall.thickness;
    w.record.wall.faceDistance = wall.faceDistance;
    w.record.wall.firstSlantAngle = wall.firstSlantAngle;
    w.record.wall.secondSlantAngle = wall.secondSlantAngle;
    // The key is the type alone; the variation lives only in the record's header, and Find checks
    // it separately.
    tools_[API_WallID] = w;

    const Slab slab;
    ToolDefaults s = MakeTool(API_SlabID, API_PlainVariation);
    s.record.slab.level = slab.level;
    s.record.slab.topOffset = slab.topOffset;
    s.record.slab.thickness = slab.thickness;
    tools_[API_SlabID] = s;

    const ObjectElement object;
    // The object tool is stored once, under its own variation. A lookup with the plain variation
    // returns this same record, whose header still says API_ObjectVariation.
    ToolDefaults o = MakeTool(API_ObjectID, API_ObjectVariation);
    o.record.object.libIndex = 0;  // no part chosen yet
    o.record.object.a = object.a;
    o.record.object.b = object.b;
    tools_[API_ObjectID] = o;

    const Opening opening;
    ToolDefaults op = MakeTool(API_OwnedElemID, API_PlainVariation);
    op.record.owned.width = opening.width;
    op.record.owned.height = opening.height;
    op.record.owned.sillHeight = opening.sillHeight;
    tools_[API_OwnedElemID] = op;

    const Roof roof;
    ToolDefaults r = MakeTool(API_RoofID, API_PlainVariation);
    r.record.roof.level = roof.level;
    r.record.roof.thickness = roof.thickness;
    r.record.roof.pitch = roof.pitch;
    r.record.roof.pivotEnd = API_Coord{1.0, 0.0};
    tools_[API_RoofID] = r;

    const Column column;
    ToolDefaults c = MakeTool(API_ColumnID, API_PlainVariation);
    c.record.column.height = column.height;
    c.record.column.baseOffset = column.baseOffset;
    c.record.column.width = column.width;
    c.record.column.depth = column.depth;
    tools_[API_ColumnID] = c;
}

const ToolDefaults* ToolDefaultsTable::Find(UInt32 type, UInt32 variation) const
{
    const auto it = tools_.find(type);
    if (it == tools_.end())
        return nullptr;
    const bool plain = variation == API_PlainVariation;
    // An object passes with either of its two variations, any other type only with the plain one:
    // a wall asked for with API_ObjectVariation gives null although its type is in the table.
    if (type == API_ObjectID ? !(plain || variation == API_ObjectVariation) : !plain)
        return nullptr;
    return &it->second;
}

ToolDefaults* ToolDefaultsTable::Find(UInt32 type, UInt32 variation)
{
    // Casting const away is allowed here because this overload runs on a non-const table, so the
    // record found is not const either.
    return const_cast<ToolDefaults*>(static_cast<const ToolDefaultsTable*>(this)->Find(type, variation));
}

std::vector<std::string> ToolDefaultsTable::ApplyMask(UInt32 type, const API_ElementRecord& values,
                                                      const API_ElementRecord& mask, API_ElementRecord* target)
{
    std::vector<std::string> copied;
    if (target == nullptr)
        return copied;
    // The offsets count bytes, hence the byte views. They must be unsigned: where plain char is
    // signed, a byte with all bits set reads as -1 and would not equal 0xFF.
    const auto* src = reinterpret_cast<const unsigned char*>(&values);
    const auto* marks = reinterpret_cast<const unsigned char*>(&mask);
    auto* dst = reinterpret_cast<unsigned char*>(target);
    for (const Field& f : FieldsOf(type)) {
        // The first byte alone decides, and it must be exactly 0xFF. An integer mask field of -1
        // marks its field, while one of 1 does not.
        if (marks[f.offset] != 0xFF)
            continue;
        // The same offset is used on both sides, so values and target must be two separate
        // records: memcpy does not allow overlapping ranges.
        std::memcpy(dst + f.offset, src + f.offset, f.size);
        copied.push_back(f.name);
    }
    return copied;
}

}  // namespace host
