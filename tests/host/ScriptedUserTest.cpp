// The scripted user: answers taken in order per kind, cancelling when none is left, and the record
// of what the user was shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ACAPI/FourCharCode.hpp"
#include "user/ScriptedUser.hpp"

namespace host::test {
namespace {

// The type and the variation reappear as text in the record of the settings dialog, so the
// expected string in the last test has to follow any change here.
const API_ToolboxItemRecord kObjectTool = {6, ACAPI::FourCharCode("SYMB"), {}, {}};

// Each kind of question has its own queue. Eight answers go in with the kinds mixed: two point
// inputs, one alert, two tool settings, one folder and two dialogs. They are then asked for in
// another order, and within each kind the first one queued must still come out first.
TEST(ScriptedUser, AnswersOfEachKindAreTakenInOrderIndependentlyOfTheOthers)
{
    ScriptedUser user;
    user.AddPointInput(PointInputAnswer::Click({2, 1, 0}, {{0, 0, 0}, {1, 1, 0}}));
    user.AddAlertAnswer(2);
    user.AddPointInput(PointInputAnswer::Cancel({{5, 5, 0}}));
    user.AddToolSettingsAnswer(ToolSettingsAnswer::AcceptPart("Slab tile"));
    user.AddToolSettingsAnswer(ToolSettingsAnswer::Accept());
    user.AddFolderAnswer(std::string("/tmp/textures"));
    user.AddModalDialogAnswer(Int16{2});
    user.AddModalDialogAnswer(Int16{3});
    EXPECT_EQ(user.PendingAnswers(), 8u);

    // The alert comes first here, though its answer was queued after a point input.
    EXPECT_EQ(user.AskAlert("Update?", {"Update", "Cancel"}), 2);
    const PointInputAnswer first = user.AskPoint("Click a side");
    EXPECT_FALSE(first.cancel);
    EXPECT_EQ(first.cursorPath.size(), 2u);
    EXPECT_EQ(first.click.x, 2.0);
    EXPECT_EQ(first.click.y, 1.0);
    const PointInputAnswer second = user.AskPoint("Click again");
    EXPECT_TRUE(second.cancel);
    EXPECT_EQ(second.cursorPath.size(), 1u) << "a cancel may follow a cursor path";

    const ToolSettingsAnswer changed = user.AskToolSettings(kObjectTool);
    EXPECT_TRUE(changed.accept);
    EXPECT_EQ(changed.part, "Slab tile");
    // A plain Accept confirms the dialog and leaves the settings alone, so `accept` by itself does
    // not tell whether something was changed; this call does.
    EXPECT_TRUE(changed.ChangesSomething());
    const ToolSettingsAnswer plain = user.AskToolSettings(kObjectTool);
    EXPECT_TRUE(plain.accept);
    EXPECT_FALSE(plain.ChangesSomething());

    EXPECT_EQ(user.AskFolder("/lib/textures"), std::optional<std::string>("/tmp/textures"));
    EXPECT_EQ(user.AskModalDialog(32501, "About"), std::optional<Int16>(2));
    // The same dialog asked twice gets 2 and then 3: answers go by order, not by the dialog's
    // number.
    EXPECT_EQ(user.AskModalDialog(32501, "About"), std::optional<Int16>(3));
    EXPECT_EQ(user.PendingAnswers(), 0u);
}

// Every kind has its own form of cancelling: `accept` is false, `cancel` is set with no cursor
// path, the alert returns AlertDismissed, and the two dialogs return an empty optional. Each case
// asks one question and returns true only for that form.
TEST(ScriptedUser, WhenNoAnswerIsLeftTheUserCancels)
{
    struct Case {
        const char* name;
        std::function<bool(ScriptedUser&)> asksAndCancels;
    };
    const std::vector<Case> cases = {
        {"tool settings", [](ScriptedUser& u) { return !u.AskToolSettings(kObjectTool).accept; }},
        {"point input",
         [](ScriptedUser& u) {
             const PointInputAnswer a = u.AskPoint("p");
             return a.cancel && a.cursorPath.empty();
         }},
        {"alert", [](ScriptedUser& u) { return u.AskAlert("a", {"OK"}) == AlertDismissed; }},
        {"modal dialog", [](ScriptedUser& u) { return !u.AskModalDialog(1, "d").has_value(); }},
        {"folder dialog", [](ScriptedUser& u) { return !u.AskFolder("/x").has_value(); }},
    };
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new user for each case keeps the counts below at one interaction and one pending
        // answer.
        ScriptedUser user;
        // An answer of another kind is not taken.
        if (std::string(c.name) != "alert")
            user.AddAlertAnswer(1);
        else
            user.AddFolderAnswer(std::string("/y"));
        EXPECT_TRUE(c.asksAndCancels(user));
        ASSERT_EQ(user.Interactions().size(), 1u);
        EXPECT_TRUE(user.Interactions().front().cancelled);
        // The answer queued for the other kind is still there, so the question did not take it.
        EXPECT_EQ(user.PendingAnswers(), 1u);
    }
}

// The questions cover an answer that was given, one that does not fit, a cancel that was queued
// and queues that are empty. The record must tell them in the order in which they were asked,
// across all kinds.
TEST(ScriptedUser, RecordsWhatWasShownAndWhatTheUserDid)
{
    ScriptedUser user;
    // The last field is left unset, and the recorded text then says nothing about it: it names the
    // part, the size 0.5 and the two parameters only.
    user.AddToolSettingsAnswer(
        ToolSettingsAnswer{true, "Wall tile", {{"kt_refside", 1.0}, {"texture", std::string("oak")}}, 0.5, {}});
    user.AddPointInput(PointInputAnswer::Click({2, -1, 0}, {{1, 1, 0}}));
    user.AddAlertAnswer(3);  // the alert has two buttons only
    user.AddModalDialogAnswer(std::nullopt);

    user.AskToolSettings(kObjectTool);
    user.AskPoint("Click onto a side");
    // Button 3 does not exist on an alert with two buttons, so the user dismisses it and no number
    // out of range reaches the caller.
    EXPECT_EQ(user.AskAlert("Warning!", {"Update", "Cancel"}), AlertDismissed);
    user.AskAlert("Library not found", {"OK"});
    user.AskModalDialog(32501, "About");
    user.AskFolder("/lib/textures");

    struct Expected {
        InteractionKind kind;
        std::string shown;
        std::string answer;
        bool cancelled;
    };
    // Numbers are written without trailing zeros and texts in quotes. A cancel that was queued, as
    // for the dialog, reads the same as one for want of an answer, as for the folder.
    const std::vector<Expected> expected = {
        {InteractionKind::ToolSettingsDialog, "type 6, variation 'SYMB'",
         "accept part Wall tile a 0.5 kt_refside = 1 texture = \"oak\"", false},
        {InteractionKind::PointInput, "Click onto a side", "click (2, -1, 0) after 1 cursor points", false},
        {InteractionKind::Alert, "Warning! [Update] [Cancel]", "dismissed", true},
        {InteractionKind::Alert, "Library not found [OK]", "dismissed", true},
        {InteractionKind::ModalDialog, "dialog 32501: About", "cancel", true},
        {InteractionKind::FolderDialog, "/lib/textures", "cancel", true},
    };
    // The loop below indexes both lists by the same number, so a different size has to end the
    // test here.
    ASSERT_EQ(user.Interactions().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Interaction& got = user.Interactions()[i];
        EXPECT_EQ(got.kind, expected[i].kind) << InteractionKindName(got.kind);
        EXPECT_EQ(got.shown, expected[i].shown);
        EXPECT_EQ(got.answer, expected[i].answer);
        EXPECT_EQ(got.cancelled, expected[i].cancelled);
    }
    // Prompts holds only the texts shown for point input; alerts and dialogs are left out.
    EXPECT_EQ(user.Prompts(), std::vector<std::string>{"Click onto a side"});
    EXPECT_EQ(user.Interactions(InteractionKind::Alert).size(), 2u);

    user.Clear();
    EXPECT_TRUE(user.Interactions().empty());
    EXPECT_EQ(user.PendingAnswers(), 0u);
}

}  // namespace
}  // namespace host::test
