// The host's elements in the interface's record form and back: element type ids and variations,
// headers, the fixed records of every type, mask-driven changes and the polygon handles of the
// extra data. Records are plain data the caller owns; handles made here are tagged by the innermost
// GS::HandleTagScope (the operation that made them) and become the caller's.
#pragma once

#include <string>

#include "ACAPI/ElementExtraData.hpp"
#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Neig.hpp"
#include "model/Project.hpp"

namespace host {

// The interface's type id (API_ElemTypeID) and variation of a model type.
UInt32 ApiTypeOf(ElementType type);
UInt32 ApiVariationOf(ElementType type);
// The model type of an interface type id; false for a type the host does not model.
bool ModelTypeOf(UInt32 apiType, ElementType* type);
// The neig id of a selected element of that type, and back.
UInt32 NeigOf(ElementType type);
bool TypeOfNeig(UInt32 neigID, UInt32* apiType);
// The host's display name of an interface type ("Wall"); empty for an unknown type.
const char* ApiTypeName(UInt32 apiType);

// The story an element stands on (an opening: its wall's, read in `project`).
Int16 ElementStory(const Project& project, const Element& element);

// The header of an element of `project`.
API_ElementHeader HeaderOf(const Project& project, const Element& element);
// The whole record (header and form).
void ToRecord(const Project& project, const Element& element, API_ElementRecord* record);

// A new element's values from a record: the header's type (and story, except for an opening) and the
// form; for a slab or roof the polygon comes from extra (API_ExtraPolygon parts), for an object the
// parameter list from extra->params when given. false with *error on a type the host cannot make or
// values it cannot read; the model validates the rest.
bool FromRecord(const API_ElementRecord& record, const API_ElementExtraData* extra, ElementData* data,
                std::string* error);

// Applies the fields that mask marks (ACAPI/ElementMask.hpp) from record to data, and the extra parts
// that extraMask names (polygon, parameters) from extra. false with *error when a marked field cannot
// be taken (a different type, an owner change, an unreadable polygon or list).
bool ApplyChange(const API_ElementRecord& record, const API_ElementRecord& mask, const API_ElementExtraData* extra,
                 UInt32 extraMask, ElementData* data, std::string* error);

// The polygon parts of a slab's or roof's extra data as new handles (coordinates from 1, contour
// ends, arcs; vertex and contour ids when asked). false when the memory manager refused; what was made
// stays in *extra for the caller's dispose.
bool PolygonToExtra(const HostPolygon& polygon, UInt32 mask, API_ElementExtraData* extra);
// Reads a polygon from the handles; false with *error when they do not form one.
bool PolygonFromExtra(const API_ElementExtraData& extra, HostPolygon* polygon, std::string* error);

// A roof's outline in the host polygon form (one contour, closed) and back.
HostPolygon RoofPolygon(const Roof& roof);

// Releases every handle of the extra data (parameter arrays included) and nulls them.
void DisposeExtra(API_ElementExtraData* extra);

}  // namespace host
