// The scripted user: everything in the host that would wait for a person takes the next answer that
// a test or a scenario queued for it, in order, one queue per kind of question; when no answer of
// that kind is left, the user cancels. Every question is recorded with the answer it got, so that a
// test can assert what the user was shown: tool settings dialogs, point-input prompts with their
// cursor paths and clicks, alerts, modal dialogs and folder dialogs.
//
// The user only answers. What an answer does (the defaults an accepted settings dialog leaves, the
// rubber-line callback called along a cursor path, the alert recorded in the journal) is the
// business of the host operation that asked.
//
// Host thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "GS/Types.hpp"

namespace host {

// The values of a numeric array parameter as the user edits them in a settings dialog.
struct ParameterArray {
    Int32 rows = 0;
    Int32 columns = 0;
    std::vector<double> values;  // rows·columns, row by row
};

// A value the user types into a parameter field of a settings dialog.
struct ParameterSetting {
    std::string name;  // the parameter's name, matched exactly
    // A number (length, angle, real, integer, boolean 0/1), a text, or a numeric array.
    std::variant<double, std::string, ParameterArray> value;
};

// How the user leaves a tool settings dialog.
struct ToolSettingsAnswer {
    bool accept = false;  // false: Cancel, nothing changes
    // Accept with another library part chosen: its unique id, or its name, as the libraries find it.
    // Empty: the part the dialog opened on stays.
    std::string part;
    // Values changed before accepting, applied in order after the part was chosen.
    std::vector<ParameterSetting> parameters;
    // Sizes changed before accepting (model units); unset: as the dialog showed them.
    std::optional<double> a;
    std::optional<double> b;

    static ToolSettingsAnswer Accept() { return ToolSettingsAnswer{true, {}, {}, {}, {}}; }
    static ToolSettingsAnswer Cancel() { return ToolSettingsAnswer{}; }
    static ToolSettingsAnswer AcceptPart(std::string part) { return ToolSettingsAnswer{true, std::move(part), {}, {}, {}}; }
    // Whether accepting changes anything beyond confirming the dialog as it opened.
    bool ChangesSomething() const { return !part.empty() || !parameters.empty() || a || b; }
};

// One point input: the cursor moves through cursorPath (model coordinates), then the user clicks at
// click, or cancels (Escape) at the end of the path.
struct PointInputAnswer {
    std::vector<API_Coord3D> cursorPath;
    bool cancel = true;
    API_Coord3D click{};

    static PointInputAnswer Click(API_Coord3D at, std::vector<API_Coord3D> path = {})
    {
        return PointInputAnswer{std::move(path), false, at};
    }
    static PointInputAnswer Cancel(std::vector<API_Coord3D> path = {})
    {
        return PointInputAnswer{std::move(path), true, {}};
    }
};

// The answer to an alert that the user closes without choosing a button.
constexpr Int32 AlertDismissed = 0;

enum class InteractionKind { ToolSettingsDialog, PointInput, Alert, ModalDialog, FolderDialog };

const char* InteractionKindName(InteractionKind kind);

// One question the user was asked, as the user saw it, and what the user did.
struct Interaction {
    InteractionKind kind;
    // The tool ("type 6, variation SYMB"), the prompt, the alert's texts and buttons, the modal
    // dialog's id and what it showed, the folder the dialog opened on. UTF-8.
    std::string shown;
    // Readable: "accept", "accept part X", "cancel", "click (2, 1, 0) after 3 cursor points",
    // "button 2", "item 3", "folder /path".
    std::string answer;
    bool cancelled = false;  // no answer was left, or the answer was to cancel
};

class ScriptedUser {
public:
    ScriptedUser() = default;

    // ---- Scripting: each call appends one answer to its queue --------------------------------------
    void AddToolSettingsAnswer(ToolSettingsAnswer answer);
    void AddPointInput(PointInputAnswer answer);
    // The button (1 the first) that the user chooses in the next alert; AlertDismissed closes it.
    void AddAlertAnswer(Int32 button);
    // The item that the user clicks in the next modal dialog, or cancels it (std::nullopt). A dialog
    // that stays open after a click takes the next answer for its next click.
    void AddModalDialogAnswer(std::optional<Int16> item);
    // The folder that the user confirms in the next folder dialog (a path), or cancels (std::nullopt).
    void AddFolderAnswer(std::optional<std::string> folder);

    // ---- Asking: each call takes the next answer of its kind, or cancels when none is left --------
    ToolSettingsAnswer AskToolSettings(const API_ToolboxItemRecord& tool);
    PointInputAnswer AskPoint(const std::string& prompt);
    // The alert's texts and its buttons' captions as shown; the answer is a button number (1 the
    // first) or AlertDismissed. An answer naming a button the alert lacks counts as dismissing it.
    Int32 AskAlert(const std::string& text, const std::vector<std::string>& buttons = {"OK"});
    // What the dialog shows (its id, title, texts); the item the user clicks, or std::nullopt when the
    // user cancels (closes the dialog).
    std::optional<Int16> AskModalDialog(Int16 dialogId, const std::string& shown);
    // The folder shown first; the confirmed folder, or std::nullopt when cancelled.
    std::optional<std::string> AskFolder(const std::string& shownFirst);

    // ---- Records ------------------------------------------------------------------------------------
    const std::vector<Interaction>& Interactions() const { return interactions_; }
    std::vector<Interaction> Interactions(InteractionKind kind) const;
    // The prompts of every point input, in order.
    std::vector<std::string> Prompts() const;
    // Answers queued and not yet taken, of all kinds.
    std::size_t PendingAnswers() const;
    // Forgets the queued answers and the records.
    void Clear();

private:
    void Record(InteractionKind kind, std::string shown, std::string answer, bool cancelled);

    std::deque<ToolSettingsAnswer> toolSettings_;
    std::deque<PointInputAnswer> points_;
    std::deque<Int32> alerts_;
    std::deque<std::optional<Int16>> modalDialogs_;
    std::deque<std::optional<std::string>> folders_;
    std::vector<Interaction> interactions_;
};

}  // namespace host
