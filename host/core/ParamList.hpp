// An object's parameter list as the host stores it: named values of the host's parameter types,
// single or arrays. Converts to and from the interface form, a handle of API_AddParType records
// whose arrays live in handles of their own (ACAPI/AddParType.hpp). Objects keep theirs in
// ObjectElement::parameters as a std::shared_ptr<const ParamList> (see ParamsOf / SetParams).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ACAPI/AddParType.hpp"
#include "GS/Handle.hpp"
#include "GS/Types.hpp"
#include "model/Elements.hpp"

namespace host {

struct Param {
    std::string name;              // at most API_AddParNameCapacity - 1 bytes
    UInt32 type = API_ParReal;     // API_AddParID
    Int32 dim1 = 0;                // rows of an array; 0 (with dim2 0) for a single value
    Int32 dim2 = 0;
    double number = 0.0;           // a single numeric or boolean (0/1) value
    std::u16string text;           // a single string value, shorter than API_AddParTextCapacity
    std::vector<double> numbers;   // a numeric array: dim1·dim2 values row by row
    std::vector<std::u16string> texts;  // a string array: dim1·dim2 texts row by row

    bool IsArray() const { return dim1 != 0 || dim2 != 0; }
    bool operator==(const Param& o) const;
    bool operator!=(const Param& o) const { return !(*this == o); }
};

class ParamList {
public:
    ParamList() = default;
    explicit ParamList(std::vector<Param> params) : params_(std::move(params)) {}

    const std::vector<Param>& Params() const { return params_; }
    std::vector<Param>& Params() { return params_; }
    std::size_t Size() const { return params_.size(); }
    // By name, byte for byte; null when absent.
    const Param* Find(const std::string& name) const;
    Param* Find(const std::string& name);

    // Reads a list handle. Null handle: an empty list. Fails (nullopt, *error says why) on a handle
    // whose size is no whole number of records, a name without its terminator, an unknown type, a
    // negative dimension, an array whose handle is missing or does not match its dimensions, or a
    // text without its terminator.
    static std::optional<ParamList> FromHandle(GSHandle handle, std::string* error = nullptr);
    // A new handle of records, with a new array handle per array entry; the caller releases it with
    // DisposeHandle. Handles are tagged by the innermost GS::HandleTagScope (the operation that made
    // them). Null when the memory manager refuses.
    GSHandle ToHandle() const;
    // Releases a list handle with the array handles of its entries and sets *handle to null.
    static void DisposeHandle(GSHandle* handle);

    bool operator==(const ParamList& o) const { return params_ == o.params_; }
    bool operator!=(const ParamList& o) const { return !(*this == o); }

private:
    std::vector<Param> params_;
};

// The parameter list an object carries; null when it has none.
const ParamList* ParamsOf(const ObjectElement& object);
std::shared_ptr<const ParamList> SharedParamsOf(const ObjectElement& object);
void SetParams(ObjectElement& object, ParamList params);

}  // namespace host
