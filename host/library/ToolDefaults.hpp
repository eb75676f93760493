// Per-tool element defaults: one element record per tool of the host's toolbox, with the Object
// tool's default parameter list, and how a mask record changes them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ACAPI/ElementRecord.hpp"
#include "GS/Types.hpp"
#include "core/ParamList.hpp"

namespace host {

struct ToolDefaults {
    // The header names the tool (type and variation; guid null, everything else zero); the form of
    // its type holds the defaults.
    API_ElementRecord record{};
    ParamList params;  // the Object tool's default parameters; empty for every other tool
};

class ToolDefaultsTable {
public:
    // The host's factory defaults for the wall, column, object, slab, roof and opening tools.
    ToolDefaultsTable();

    // The tool named by type and variation; null for a tool the host does not have. The Object
    // tool is type 6 with variation 'SYMB' or 0 (its plain form); every other tool has variation 0.
    const ToolDefaults* Find(UInt32 type, UInt32 variation) const;
    ToolDefaults* Find(UInt32 type, UInt32 variation);

    // Copies into *target the fields of type's form that mask marks (0xFF in a field's first byte),
    // taking them from values; the header is never changed. Returns the names of the fields copied,
    // in layout order ("libIndex", "a", ...). A composite field (a position) is one field.
    static std::vector<std::string> ApplyMask(UInt32 type, const API_ElementRecord& values,
                                              const API_ElementRecord& mask, API_ElementRecord* target);

private:
    std::map<UInt32, ToolDefaults> tools_;  // by element type
};

}  // namespace host
