// The scripted user's settings-dialog changes, applied to the tool defaults.
#include "user/ToolSettings.hpp"

#include <cmath>
#include <cstring>
#include <variant>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ElementHeader.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "GS/UniString.hpp"
#include "core/Host.hpp"
#include "core/ParamList.hpp"
#include "library/Libraries.hpp"

namespace host {
namespace {

// Every type but text is stored as a number, booleans and integers included.
bool IsNumericType(UInt32 type) { return type != API_ParString; }

// The typed value into the parameter; false with *message when it does not fit.
bool SetValue(Param* param, const ParameterSetting& setting, std::string* message)
{
    // Each branch finishes its checks before it writes, so a refused value leaves the parameter as
    // it was.
    const std::string what = "parameter " + setting.name + ": ";
    if (const double* number = std::get_if<double>(&setting.value)) {
        if (param->IsArray() || !IsNumericType(param->type) || !std::isfinite(*number)) {
            *message = what + "a number does not fit it";
            return false;
        }
        if (param->type == API_ParBoolean && *number != 0.0 && *number != 1.0) {
            *message = what + "a boolean is 0 or 1";
            return false;
        }
        // A whole number passes in floating form: 3.0 equals its truncation, 3.5 does not.
        // Infinities and NaN have been refused above.
        if (param->type == API_ParInteger && *number != std::trunc(*number)) {
            *message = what + "an integer has no fraction";
            return false;
        }
        param->number = *number;
        return true;
    }
    if (const std::string* text = std::get_if<std::string>(&setting.value)) {
        // Length is counted in UTF-16 units, not in bytes or characters: an accented letter may
        // take two bytes but one unit, an emoji takes two units.
        const std::u16string units = GS::Utf8ToUtf16(*text);
        if (param->IsArray() || param->type != API_ParString) {
            *message = what + "a text does not fit it";
            return false;
        }
        // One unit of the capacity must stay free, hence >= and the "- 1" in the message: a
        // capacity of 10 would admit 9 units.
        if (units.size() >= static_cast<std::size_t>(API_AddParTextCapacity)) {
            *message = what + "the text is longer than " + std::to_string(API_AddParTextCapacity - 1) + " units";
            return false;
        }
        param->text = units;
        return true;
    }
    const ParameterArray& array = std::get<ParameterArray>(setting.value);
    if (!param->IsArray() || !IsNumericType(param->type)) {
        *message = what + "an array of numbers does not fit it";
        return false;
    }
    // The counts are tested for sign first, because a negative one would turn huge in the cast. A
    // 2 x 3 array then needs exactly 6 values.
    if (array.rows < 1 || array.columns < 1 ||
        array.values.size() != static_cast<std::size_t>(array.rows) * static_cast<std::size_t>(array.columns)) {
        *message = what + "an array needs rows x columns values";
        return false;
    }
    for (double v : array.values) {
        if (!std::isfinite(v)) {
            *message = what + "array values must be finite";
            return false;
        }
    }
    // The array may change its shape, say from 4 x 3 to 6 x 3. Both dimensions and the values must
    // change together, as readers find a row by multiplying with the column count.
    param->dim1 = array.rows;
    param->dim2 = array.columns;
    param->numbers = array.values;
    return true;
}

// Sets every bit of the field, the mark for "change this one" in a defaults mask. The size is that
// of the field, not of the pointer; in a double the pattern is a NaN, so it serves as a mark and
// not as a value.
template <typename T>
void Mark(T* field)
{
    std::memset(static_cast<void*>(field), 0xFF, sizeof *field);
}

}  // namespace

// Only the return code is wanted, so no place for the defaults is given.
GSErrCode CheckToolHasSettings(const Host& host, const API_ToolboxItemRecord& tool)
{
    return host.GetLibraries().FindToolDefaults(tool.type, tool.variation, nullptr);
}

// Works on copies and hands them over in a single call at the end, so any error found on the way
// leaves the tool's defaults untouched.
GSErrCode ApplyToolSettings(Host& host, const API_ToolboxItemRecord& tool, const ToolSettingsAnswer& answer,
                            std::string* message)
{
    std::string ignored;
    // Gives the failure paths a string to write to even when the caller passed null.
    std::string& why = message != nullptr ? *message : ignored;
    Libraries& libraries = host.GetLibraries();
    const ToolDefaults* current = nullptr;
    const GSErrCode found = libraries.FindToolDefaults(tool.type, tool.variation, &current);
    if (found != NoError || current == nullptr) {
        why = "the host has no tool of type " + std::to_string(tool.type);
        // A success code without defaults is also a failure and must not be returned as NoError.
        return found != NoError ? found : APIERR_BADPARS;
    }
    // Stands before the test for the Object tool, so plainly accepting the dialog succeeds for
    // every tool the host knows.
    if (!answer.ChangesSomething())
        return NoError;
    if (tool.type != API_ObjectID) {
        why = "only the Object tool has a library part, sizes and parameters";
        return APIERR_BADPARS;
    }

    // The defaults as the dialog shows them after the user's changes, applied in one change.
    API_ElementRecord values = current->record;
    ParamList params = current->params;
    // The part goes first because it brings its own sizes and parameter list, replacing the
    // current ones. With a part of 1 x 1 and an answer of a = 2, the result is 2 x 1.
    if (!answer.part.empty()) {
        const LibraryPart* part = libraries.Find(answer.part);
        if (part == nullptr) {
            why = "no library part " + answer.part;
            return APIERR_BADNAME;
        }
        values.object.libIndex = part->index;
        values.object.a = part->definition.a;
        values.object.b = part->definition.b;
        params = part->definition.params;
    }
    // Both sizes are checked before either is used. An unset one is skipped and 0 is accepted.
    for (const std::optional<double>* size : {&answer.a, &answer.b}) {
        if (*size && !(std::isfinite(**size) && **size >= 0.0)) {
            why = "a size is a finite length, not below 0";
            return APIERR_BADPARS;
        }
    }
    if (answer.a)
        values.object.a = *answer.a;
    if (answer.b)
        values.object.b = *answer.b;
    // Names are looked up in the chosen part's list if the part was changed. When a name occurs
    // twice, the later setting wins.
    for (const ParameterSetting& setting : answer.parameters) {
        Param* param = params.Find(setting.name);
        if (param == nullptr) {
            why = "the object has no parameter " + setting.name;
            return APIERR_BADPARS;
        }
        // SetValue has already written the reason, so only the code is added here.
        if (!SetValue(param, setting, &why))
            return APIERR_BADPARS;
    }

    // The mask starts at zero, which selects nothing, and then marks just the part and the two
    // sizes. All three are marked even if one changed, since the others still hold the values the
    // dialog showed.
    API_ElementRecord mask{};
    mask.header = values.header;
    Mark(&mask.object.libIndex);
    Mark(&mask.object.a);
    Mark(&mask.object.b);
    // The parameter list travels beside the record as a whole, because the mask covers only record
    // fields. The outcome and its message are passed on as they come.
    return libraries.ChangeElementDefaults(values, mask, &params, &why);
}

}  // namespace host
