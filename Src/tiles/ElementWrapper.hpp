// ElementWrapper: the base of the tile engine's per-element contexts: one element record read from
// the host, with the guarantee that it is of the type the context expects.
#pragma once

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/Guid.hpp"
#include "GS/Types.hpp"

class ElementWrapper {
public:
    // The element as read from the host. Holds no handle: the record is plain data.
    API_ElementRecord element;

    // Reads the element that guid names (whole record). Whether the read succeeded is decided by the
    // type alone: when the record's type is not expectedType (a failed read leaves type 0), throws
    // std::logic_error "Tried to create <expected type name>from : <type name read>", the names being
    // the host's display names. Callers check the element's type before they build a context, so the
    // throw guards against misuse only. Host's thread only.
    ElementWrapper(UInt32 expectedType, const API_Guid& guid);
    virtual ~ElementWrapper() = default;

    ElementWrapper(const ElementWrapper&) = default;
    ElementWrapper& operator=(const ElementWrapper&) = default;
};
