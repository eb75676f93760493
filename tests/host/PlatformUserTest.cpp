// The host as the user of the dialog library: alerts, modal dialogs and folder dialogs answered by
// the scripted user and recorded; web addresses recorded; the add-on's palette found through its
// registration and clicked, resized and closed; the scenario's palette steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DG/Alert.hpp"
#include "DG/FolderDialog.hpp"
#include "DG/IconButton.hpp"
#include "DG/ModalDialog.hpp"
#include "DG/Palette.hpp"
#include "DG/StaticText.hpp"
#include "HostFixture.hpp"
#include "RS/ResourceModule.hpp"
#include "Shell/OpenAddress.hpp"
#include "scenario/ScenarioReader.hpp"
#include "scenario/ScenarioRunner.hpp"
#include "ui/PaletteUser.hpp"
#include "user/ScriptedUser.hpp"

namespace host::test {
namespace {

// Both the palette's constructor and its registration use this id; it is the link by which
// FindRegisteredPalette gets from one to the other.
const GS::Guid ToolGuid(std::string("{0A0B0C0D-1111-4222-8333-444455556666}"));

// Gives the registration a callback to point to; these tests act on the palette object itself.
GSErrCode IgnoreMessages(Int32, Int32, void*) { return NoError; }

// A palette as an add-on makes one: two buttons, each followed by its caption, the second disabled.
class ToolPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    // C++ builds the items in the order of their declaration below, not in the order of this list,
    // and the first button ends up with item id 1, which the click tests expect. The observers are
    // attached in the body, when all items exist. The minimum client size of 40 x 40 is what the
    // resize test runs into.
    ToolPalette()
        : DG::Palette(DG::Point(0, 0), 120, 80, ToolGuid, DG::HVGrow, DG::Close, DG::TopCaption, DG::NormalFrame,
                      DG::NoSpecialFeatures),
          first(*this, DG::Rect(0, 0, 30, 30)),
          firstCaption(*this, DG::Rect(33, 8, 52, 16)),
          second(*this, DG::Rect(0, 40, 30, 30)),
          secondCaption(*this, DG::Rect(33, 48, 52, 16))
    {
        firstCaption.SetText(GS::UniString("Wall"));
        secondCaption.SetText(GS::UniString("Roof"));
        second.Disable();
        first.Attach(*this);
        second.Attach(*this);
        Attach(*this);
        BeginEventProcessing();
        SetMinClientSize(40, 40);
    }
    // Base classes are destroyed in reverse order, the observers before DG::Palette, so the
    // observer is detached here while both still exist.
    ~ToolPalette() override { Detach(*this); }

    void ButtonClicked(const DG::ButtonClickEvent& ev) override
    {
        // Thrown before the click is recorded, so a throwing click leaves no entry in clicks.
        if (throwOnClick)
            throw std::runtime_error("boom");
        clicks.push_back(ev.GetSource()->GetId());
    }
    // Reads the width back from the palette instead of the event, so what is recorded is the size
    // after the minimum has been applied.
    void PanelResized(const DG::PanelResizeEvent&) override { resizes.push_back(GetClientWidth()); }

    DG::IconButton first;
    DG::LeftText firstCaption;
    DG::IconButton second;
    DG::LeftText secondCaption;
    std::vector<Int16> clicks;
    std::vector<Int16> resizes;
    bool throwOnClick = false;
};

class PlatformUserTest : public HostTest {
protected:
    void Register()
    {
        // The braces zero every field that is not set below.
        API_PaletteRegistration r{};
        r.referenceId = 77;
        r.callback = &IgnoreMessages;
        r.guid = ToolGuid.ToApiGuid();
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(host_.GetShell().RegisterPalette(r));
    }
};

TEST_P(PlatformUserTest, AlertIsAnsweredByTheScriptedUserAndJournalled)
{
    // The answer counts the captions shown, while DGAlert returns the button's place among its
    // three. The middle caption is empty, so the user sees Update as 1 and Cancel as 2, and answer
    // 2 comes back as 3.
    host_.GetUser().AddAlertAnswer(2);
    EXPECT_EQ(DGAlert(DG::DG_WARNING, "Warning!", "Not up to date", "", "Update", "", "Cancel"), 3)
        << "the second caption shown is the alert's third button";
    ASSERT_EQ(host_.GetJournal().Alerts().size(), 1u);
    // The three texts are joined by newlines and the empty one is dropped, with no newline left at
    // the end.
    EXPECT_EQ(host_.GetJournal().Alerts()[0].text, "Warning!\nNot up to date");
    EXPECT_EQ(host_.GetJournal().Alerts()[0].answer, 3);
    const std::vector<Interaction> asked = host_.GetUser().Interactions(InteractionKind::Alert);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].shown, "Warning!\nNot up to date [Update] [Cancel]");

    EXPECT_EQ(DGAlert(DG::DG_ERROR, "Again", "", "", "OK", "", ""), 0) << "no answer left: dismissed";
}

// At init it replaces the text of item 2. A non-zero return ends the dialog, so a click on item 3
// closes it and a click on another item leaves it open. The 1 is only a signal: DGModalDialog
// still returns the clicked item, 3.
Int16 SetVersionText(Int16 message, Int16 dialogId, Int16 item, Int64, Int64)
{
    if (message == DG_MSG_INIT)
        DGSetItemText(dialogId, 2, GS::UniString("Version: 3.8.0.136"));
    return message == DG_MSG_CLICK && item == 3 ? 1 : 0;
}

TEST_P(PlatformUserTest, ModalDialogShowsTheUserTheTextsSetAtInit)
{
    // The host version is part of the file name, so runs for different versions do not overwrite
    // each other's file.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("dialog-" + std::to_string(GetParam()) + ".rsrc");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is opened as a resource file. Items are numbered in the order of their lines:
    // picture 1, text 2, button 3.
    std::ofstream(file) << "[DLG 32501]\ntitle = About\nitem = picture 16 16 64 64 32100\n"
                           "item = text 96 34 240 20 Version\nitem = button 256 96 80 24 OK\n";
    const GSResModule module = RSOpenResourceFile(IO::Location(file.string()));
    ASSERT_NE(module, InvalidResModule) << RSGetLastError();
    // Answers are used up in order. The click on item 2 does not close the dialog, so the user is
    // asked again and then clicks item 3; one call therefore leaves two interactions.
    host_.GetUser().AddModalDialogAnswer(Int16{2});
    host_.GetUser().AddModalDialogAnswer(Int16{3});
    EXPECT_EQ(DGModalDialog(module, 32501, module, &SetVersionText, 0), 3);
    const std::vector<Interaction> asked = host_.GetUser().Interactions(InteractionKind::ModalDialog);
    ASSERT_EQ(asked.size(), 2u);
    // The resource gives item 2 the text "Version", so this text proves that the user is asked
    // after the init message has been handled.
    EXPECT_EQ(asked[0].shown,
              "dialog 32501: \"About\", 1 picture \"32100\", 2 text \"Version: 3.8.0.136\", 3 button \"OK\"");
    EXPECT_EQ(asked[1].answer, "item 3");
    EXPECT_EQ(DGModalDialog(module, 32501, module, &SetVersionText, 0), 0) << "no answer left: cancelled";
    RSCloseResourceModule(module);
}

TEST_P(PlatformUserTest, FolderDialogTakesTheScriptedFolder)
{
    // One answer for two calls of Invoke: the first takes the folder, and the second finds none
    // left and counts as cancelled.
    host_.GetUser().AddFolderAnswer(std::string("/tmp/textures"));
    DG::FolderDialog dialog;
    dialog.SetFolder(IO::Location("/lib/textures"));
    ASSERT_TRUE(dialog.Invoke());
    EXPECT_EQ(dialog.GetFolder(), IO::Location("/tmp/textures"));
    EXPECT_FALSE(dialog.Invoke());
    const std::vector<Interaction> asked = host_.GetUser().Interactions(InteractionKind::FolderDialog);
    ASSERT_EQ(asked.size(), 2u);
    // What the user was shown is the folder set before the call, not the one chosen.
    EXPECT_EQ(asked[0].shown, "/lib/textures");
    EXPECT_TRUE(asked[1].cancelled);
}

TEST_P(PlatformUserTest, AddressesOpenedAreRecordedByTheCurrentHost)
{
    // Making a second host does not make it the current one, so the first address below still goes
    // to host_.
    Host other(GetParam());
    EXPECT_TRUE(ShellOpenAddress(nullptr, GS::UniString("https://guide.ornavo.example/ornavo_userguide")));
    other.MakeCurrent();
    EXPECT_TRUE(ShellOpenAddress(nullptr, GS::UniString("https://x.example/")));
    // The other host ends with this test, so host_ becomes current again before that happens.
    host_.MakeCurrent();
    EXPECT_EQ(host_.GetJournal().WebAddresses(),
              std::vector<std::string>{"https://guide.ornavo.example/ornavo_userguide"});
    EXPECT_EQ(other.GetJournal().WebAddresses(), std::vector<std::string>{"https://x.example/"});
}

TEST_P(PlatformUserTest, PaletteIsFoundThroughItsRegistrationAndLogged)
{
    // Null at first because nothing is registered. After Register it is still null, since a
    // registration alone makes no palette; both have to exist.
    EXPECT_EQ(FindRegisteredPalette(host_), nullptr);
    Register();
    EXPECT_EQ(FindRegisteredPalette(host_), nullptr) << "registered, not made yet";
    {
        // The inner block ends the palette's life before the log is read, so that "destroyed" is
        // in it.
        ToolPalette palette;
        EXPECT_EQ(FindRegisteredPalette(host_), &palette);
        palette.Show();
        palette.Hide();
    }
    const std::string g = "{" + ToolGuid.ToString() + "}";
    EXPECT_EQ(host_.GetShell().paletteLog,
              (std::vector<std::string>{"created " + g, "shown " + g, "hidden " + g, "destroyed " + g}));
}

TEST_P(PlatformUserTest, ButtonsAreClickedByCaptionOrIndexWhenTheUserCan)
{
    ToolPalette palette;
    std::string error;
    // An index of -1 means the button is sought by its caption. The palette is passed in directly,
    // so no registration is needed here.
    EXPECT_FALSE(UserClickPaletteButton(host_, palette, "Wall", -1, &error));
    EXPECT_EQ(error, "the window is hidden");
    palette.Show();
    EXPECT_TRUE(UserClickPaletteButton(host_, palette, "Wall", -1, &error)) << error;
    // With an empty caption the index decides. It counts buttons from 0 and passes over the
    // captions between them, so 1 below is Roof, while clicks records item ids and gets 1 for Wall
    // both times.
    EXPECT_TRUE(UserClickPaletteButton(host_, palette, "", 0, &error)) << error;
    EXPECT_FALSE(UserClickPaletteButton(host_, palette, "", 1, &error));
    EXPECT_EQ(error, "the item is disabled");
    EXPECT_FALSE(UserClickPaletteButton(host_, palette, "Slab", -1, &error));
    EXPECT_EQ(error, "the palette has no button \"Slab\" (its buttons: 0 \"Wall\", 1 \"Roof\")");
    EXPECT_EQ(palette.clicks, (std::vector<Int16>{1, 1}));

    palette.throwOnClick = true;
    // An exception from the add-on's handler does not reach the caller: the click counts as made
    // and the exception goes to the journal as a host error.
    EXPECT_TRUE(UserClickPaletteButton(host_, palette, "Wall", -1, &error));
    EXPECT_EQ(host_.GetJournal().Texts(JournalKind::HostError), std::vector<std::string>{"palette button threw: boom"});
}

TEST_P(PlatformUserTest, ResizeAndCloseReachThePalette)
{
    ToolPalette palette;
    palette.Show();
    std::string error;
    EXPECT_TRUE(UserResizePalette(host_, palette, 300, 70, &error)) << error;
    // Asks for less than the minimum client size, so the width becomes 40 and the palette still
    // gets its resize event.
    EXPECT_TRUE(UserResizePalette(host_, palette, 10, 10, &error)) << error;
    EXPECT_EQ(palette.resizes, (std::vector<Int16>{300, 40}));
    EXPECT_TRUE(UserClosePalette(host_, palette, &error)) << error;
    EXPECT_FALSE(palette.IsVisible());
    EXPECT_FALSE(UserResizePalette(host_, palette, 100, 100, &error));
    EXPECT_EQ(error, "the window is hidden");
}

TEST_P(PlatformUserTest, ScenarioPaletteStepsClickAndResizeTheRegisteredPalette)
{
    // A step names a button by its caption as a string or by its index as a number. The last one
    // asks for index 1, the disabled Roof button.
    const scenario::ScenarioLoad load = scenario::ParseScenario(
        R"({"steps": [{"step": "palette", "size": [300, 70]}, {"step": "palette", "button": "Wall"},
                      {"step": "palette", "button": 1}]})",
        "palette.json");
    ASSERT_TRUE(load.Ok()) << load.error.Format();
    // Unlike the direct calls above, the runner is given no palette and has to find it through the
    // registration.
    Register();
    ToolPalette palette;
    palette.Show();
    scenario::ScenarioRunner runner(host_, *load.scenario);
    const scenario::RunResult result = runner.Run();
    EXPECT_EQ(palette.resizes, std::vector<Int16>{300});
    EXPECT_EQ(palette.clicks, std::vector<Int16>{1});
    // The failed step leaves no entry of its own; it is reported in result.error, which counts
    // steps from 1 and also gives the index from 0, hence "step 3 (steps[2])".
    ASSERT_EQ(result.steps.size(), 2u) << "the third step stops the run";
    EXPECT_EQ(result.steps[0].what, "palette client area 300 x 70");
    EXPECT_EQ(result.steps[1].what, "clicked palette button \"Wall\"");
    EXPECT_NE(result.error.find("step 3 (steps[2]): palette button #1: the item is disabled"),
              std::string::npos)
        << result.error;
}

ORNAVO_HOST_VERSIONS(PlatformUserTest);

}  // namespace
}  // namespace host::test
