// Library parts as the host reads them: the part's unique id, its name, its default sizes A and B,
// its parameters with their types and defaults, whether it is library-global, and its parameter
// script; one part per file, in a small text format of the host's own.
//
// Format (UTF-8, one statement a line; blank lines and lines starting with '#' are ignored):
//
//   uniqueId = {5E1E3A51-7F1B-4B0E-9C1A-0D6A1F0B7A11}-{00000000 0000-0000-0000-000000000000}
//   name = Wall tile                  the part's name (1 to 127 UTF-16 units)
//   a = 1.0                           default size along the part's x (model units)
//   b = 1.0                           and along its y
//   global = false                    true: a library-global part (it has a settings entry)
//   param <name> <type> = <value>
//   param <name> <type>[<rows>][<columns>] = <value> <value> ...   rows · columns values, row by row
//   script <name> = <expression>      see library/ParamScript.hpp
//
// uniqueId, name, a and b are required, each once; global is optional (false). Types: number,
// length, angle (radians), boolean (true, false, 1 or 0), integer (32-bit) and string (in double
// quotes, with \" \\ and \n escapes; at most 255 UTF-16 units). Parameter names are 1 to 31 bytes of
// letters, digits and '_', not starting with a digit, unique, and neither "A" nor "B". Script lines
// may stand anywhere; they refer to the part's parameters wherever those are declared.
//
// The unique id is the main guid in braces, a hyphen and the revision guid in braces. In the
// revision the first separator is written as a blank; a hyphen there is read too.
#pragma once

#include <optional>
#include <string>

#include "GS/Guid.hpp"
#include "IO/Location.hpp"
#include "core/ParamList.hpp"
#include "library/ParamScript.hpp"

namespace host {

struct PartUniqueId {
    GS::Guid main;      // never null for a loaded part
    GS::Guid revision;

    // Accepts the form above (braces required, any case); nullopt for anything else.
    static std::optional<PartUniqueId> Parse(const std::string& text);
    // The canonical form: upper case, the revision's first separator a blank.
    std::string ToString() const;

    bool operator==(const PartUniqueId& o) const { return main == o.main && revision == o.revision; }
    bool operator!=(const PartUniqueId& o) const { return !(*this == o); }
};

struct PartDefinition {
    PartUniqueId uniqueId;
    std::string name;           // UTF-8
    double a = 1.0;             // model units
    double b = 1.0;
    bool libraryGlobal = false;
    ParamList params;           // the defaults, in declaration order
    ParamScript script;
};

// The host's type word of a parameter type ("length"), and back; nullopt for an unknown word.
const char* ParamTypeWord(UInt32 type);
std::optional<UInt32> ParamTypeOfWord(const std::string& word);

// Parses part text; sourceName names it in messages. On failure false with *error =
// "<sourceName>:<line>: expected ..." and *out unchanged.
bool ParsePartText(const std::string& text, const std::string& sourceName, PartDefinition* out, std::string* error);

// Reads and parses a part file; "<file>: cannot read the part file" when it cannot be read.
bool ReadPartFile(const IO::Location& file, PartDefinition* out, std::string* error);

}  // namespace host
