// The scripted user's queues and records.
#include "user/ScriptedUser.hpp"

#include <cstdio>
#include <utility>

namespace host {
namespace {

// %g keeps six significant digits and drops trailing zeros: 2.0 prints as 2, 1234567 as
// 1.23457e+06. Records are therefore readable but not exact.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Point(const API_Coord3D& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")"; }

// A variation is a four-character code ('SYMB') or a small number (0 for a plain tool).
std::string Variation(UInt32 variation)
{
    std::string code;
    // The highest byte comes first, so 0x53594D42 reads as 'SYMB'.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((variation >> shift) & 0xFF);
        // One byte outside printable ASCII turns the whole value into a decimal number; 0 fails at
        // its first byte and prints as 0. Where char is signed, bytes from 0x80 up are negative
        // and fail the first test.
        if (c < 0x20 || c > 0x7E)
            return std::to_string(variation);
        code += c;
    }
    return "'" + code + "'";
}

// Takes the oldest answer, or nothing when the queue is empty. For queues that hold optionals the
// result is nested: the outer level says whether an answer was left, the inner one whether that
// answer was to cancel.
template <typename T>
std::optional<T> Take(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    // The value must be moved out first, as pop_front destroys the element.
    std::optional<T> next(std::move(queue.front()));
    queue.pop_front();
    return next;
}

}  // namespace

const char* InteractionKindName(InteractionKind kind)
{
    switch (kind) {
        case InteractionKind::ToolSettingsDialog: return "tool settings dialog";
        case InteractionKind::PointInput: return "point input";
        case InteractionKind::Alert: return "alert";
        case InteractionKind::ModalDialog: return "modal dialog";
        case InteractionKind::FolderDialog: return "folder dialog";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so compilers
    // can warn when a new kind lacks a name.
    return "?";
}

// Answers are queued as given, without checks. One that does not suit its question, such as a
// button the alert lacks, is dealt with when the question is asked.
void ScriptedUser::AddToolSettingsAnswer(ToolSettingsAnswer answer) { toolSettings_.push_back(std::move(answer)); }
void ScriptedUser::AddPointInput(PointInputAnswer answer) { points_.push_back(std::move(answer)); }
void ScriptedUser::AddAlertAnswer(Int32 button) { alerts_.push_back(button); }
void ScriptedUser::AddModalDialogAnswer(std::optional<Int16> item) { modalDialogs_.push_back(item); }
void ScriptedUser::AddFolderAnswer(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }

ToolSettingsAnswer ScriptedUser::AskToolSettings(const API_ToolboxItemRecord& tool)
{
    const std::string shown = "type " + std::to_string(tool.type) + ", variation " + Variation(tool.variation);
    // An exhausted queue acts as Cancel, so an unscripted dialog neither waits nor changes
    // anything.
    const ToolSettingsAnswer answer = Take(toolSettings_).value_or(ToolSettingsAnswer::Cancel());
    if (!answer.accept) {
        Record(InteractionKind::ToolSettingsDialog, shown, "cancel", true);
        return answer;
    }
    // Spells out the changes in the order ApplyToolSettings makes them: part, sizes, parameters.
    // Part X with a = 2 gives "accept part X a 2".
    std::string text = "accept";
    if (!answer.part.empty())
        text += " part " + answer.part;
    if (answer.a)
        text += " a " + Number(*answer.a);
    if (answer.b)
        text += " b " + Number(*answer.b);
    for (const ParameterSetting& p : answer.parameters) {
        text += " " + p.name + " = ";
        if (const double* number = std::get_if<double>(&p.value)) {
            text += Number(*number);
        } else if (const std::string* value = std::get_if<std::string>(&p.value)) {
            text += "\"" + *value + "\"";
        } else {
            // Only the array alternative is left here. Its shape is recorded, as in "4x3 array",
            // and not its values.
            const ParameterArray& array = std::get<ParameterArray>(p.value);
            text += std::to_string(array.rows) + "x" + std::to_string(array.columns) + " array";
        }
    }
    Record(InteractionKind::ToolSettingsDialog, shown, text, false);
    return answer;
}

PointInputAnswer ScriptedUser::AskPoint(const std::string& prompt)
{
    const PointInputAnswer answer = Take(points_).value_or(PointInputAnswer::Cancel());
    // The path length is recorded for a cancelled input as well; an empty queue gives "cancel
    // after 0 cursor points".
    const std::string path = " after " + std::to_string(answer.cursorPath.size()) + " cursor points";
    if (answer.cancel)
        Record(InteractionKind::PointInput, prompt, "cancel" + path, true);
    else
        Record(InteractionKind::PointInput, prompt, "click " + Point(answer.click) + path, false);
    return answer;
}

Int32 ScriptedUser::AskAlert(const std::string& text, const std::vector<std::string>& buttons)
{
    std::string shown = text;
    // Captions follow the text in brackets, as in "Delete? [Yes] [No]", so a record shows the
    // choices as well as the question.
    for (const std::string& button : buttons)
        shown += " [" + button + "]";
    Int32 answer = Take(alerts_).value_or(AlertDismissed);
    // Keeps buttons[answer - 1] below inside the list. With two buttons a scripted 3 becomes a
    // dismissal, and the record says "dismissed" without mentioning the 3.
    if (answer < 1 || static_cast<std::size_t>(answer) > buttons.size())
        answer = AlertDismissed;
    if (answer == AlertDismissed)
        Record(InteractionKind::Alert, shown, "dismissed", true);
    else
        Record(InteractionKind::Alert, shown, "button " + std::to_string(answer) + " " + buttons[answer - 1], false);
    return answer;
}

std::optional<Int16> ScriptedUser::AskModalDialog(Int16 dialogId, const std::string& shown)
{
    // value_or flattens the nested optional: an empty queue and a queued std::nullopt both end as
    // a cancel.
    const std::optional<Int16> item = Take(modalDialogs_).value_or(std::nullopt);
    const std::string what = "dialog " + std::to_string(dialogId) + (shown.empty() ? "" : ": " + shown);
    // The item number is recorded and returned unchecked, because the dialog's items are known
    // here only as text.
    Record(InteractionKind::ModalDialog, what, item ? "item " + std::to_string(*item) : "cancel", !item);
    return item;
}

std::optional<std::string> ScriptedUser::AskFolder(const std::string& shownFirst)
{
    // Flattened as in AskModalDialog. The path is not checked for existence; that is left to
    // whoever asked.
    std::optional<std::string> folder = Take(folders_).value_or(std::nullopt);
    Record(InteractionKind::FolderDialog, shownFirst, folder ? "folder " + *folder : "cancel", !folder);
    return folder;
}

// Returns copies, so the result stays as it is when more questions are asked. The overload without
// a kind returns a reference to the live list, which grows.
std::vector<Interaction> ScriptedUser::Interactions(InteractionKind kind) const
{
    std::vector<Interaction> result;
    for (const Interaction& i : interactions_) {
        if (i.kind == kind)
            result.push_back(i);
    }
    return result;
}

// Cancelled inputs count too, since the prompt was shown either way.
std::vector<std::string> ScriptedUser::Prompts() const
{
    std::vector<std::string> prompts;
    for (const Interaction& i : interactions_) {
        if (i.kind == InteractionKind::PointInput)
            prompts.push_back(i.shown);
    }
    return prompts;
}

// A value above zero at the end of a scenario means that some expected question was never asked.
std::size_t ScriptedUser::PendingAnswers() const
{
    return toolSettings_.size() + points_.size() + alerts_.size() + modalDialogs_.size() + folders_.size();
}

// Assigning a fresh object empties the queues and records together, and covers members added later
// without a change here.
void ScriptedUser::Clear() { *this = ScriptedUser(); }

// The only place that appends a record, so interactions_ keeps the order of the questions across
// all kinds.
void ScriptedUser::Record(InteractionKind kind, std::string shown, std::string answer, bool cancelled)
{
    interactions_.push_back(Interaction{kind, std::move(shown), std::move(answer), cancelled});
}

}  // namespace host
