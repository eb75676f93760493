// Alerts, modal dialogs and folder dialogs answered through the installed driver, and their answers
// when no driver is installed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DG/Alert.hpp"
#include "DG/Driver.hpp"
#include "DG/FolderDialog.hpp"
#include "DG/ModalDialog.hpp"
#include "DG/Palette.hpp"
#include "FTM/FileTypeManager.hpp"
#include "RS/ResourceModule.hpp"

namespace {

// Builds the path from `__FILE__` by swapping this source's own name for `data` and `Sample.rsrc`,
// so the sample is looked up beside the source and not in the working directory.
IO::Location SampleFile()
{
    IO::Location here(__FILE__);
    here.DeleteLastLocalName();
    here.AppendToLocal(IO::Name("data"));
    here.AppendToLocal(IO::Name("Sample.rsrc"));
    return here;
}

// A driver whose answers are set in advance through its public fields. Each question is stored
// before it is answered, so a test can check both what the library asked and what it did with the
// reply.
class ScriptDriver : public DG::Driver {
public:
    Int16 AnswerAlert(const DG::AlertView& alert) override
    {
        alerts.push_back(alert);
        return alertAnswer;
    }
    std::optional<Int16> AnswerModalDialog(const DG::ModalDialogView& dialog) override
    {
        dialogs.push_back(dialog);
        // An exhausted queue answers like a cancel, so a dialog that keeps asking still comes to
        // an end.
        if (clicks.empty())
            return std::nullopt;
        // Taken by value because `erase` invalidates the reference that `front()` returns.
        const std::optional<Int16> next = clicks.front();
        clicks.erase(clicks.begin());
        return next;
    }
    std::optional<IO::Location> AnswerFolderDialog(const IO::Location& shownFirst) override
    {
        foldersShown.push_back(shownFirst);
        return folder;
    }
    void PaletteCreated(DG::Palette&) override { palettes.push_back("created"); }
    void PaletteDestroyed(DG::Palette&) override { palettes.push_back("destroyed"); }
    void PaletteShown(DG::Palette&) override { palettes.push_back("shown"); }
    void PaletteHidden(DG::Palette&) override { palettes.push_back("hidden"); }

    Int16 alertAnswer = 0;
    std::vector<DG::AlertView> alerts;
    // Item numbers handed out from the front, one per question. An empty optional in the queue is
    // a cancel at that point.
    std::vector<std::optional<Int16>> clicks;
    std::vector<DG::ModalDialogView> dialogs;
    std::optional<IO::Location> folder;
    std::vector<IO::Location> foldersShown;
    std::vector<std::string> palettes;
};

// Installs the script driver for one test and puts back whatever was installed before.
class DriverFixture : public ::testing::Test {
protected:
    // `driver` is declared before `previous_`, so it is already constructed when its address is
    // installed here. Keep that order.
    DriverFixture() : previous_(DG::SetDriver(&driver)) {}
    ~DriverFixture() override
    {
        // Runs in the destructor body, before the members go, so the library is not left pointing
        // at a destroyed `driver`.
        DG::SetDriver(previous_);
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
    }
    // Opens the sample on first use and then returns the same handle, so a test may call this
    // twice in one argument list. Tests that never call it open no file.
    GSResModule Module()
    {
        if (module_ == InvalidResModule)
            module_ = RSOpenResourceFile(SampleFile());
        return module_;
    }

    ScriptDriver driver;

private:
    DG::Driver* previous_;
    GSResModule module_ = InvalidResModule;
};

// The dialog callback of the tests: sets item 2's text at init, closes on item 1, records the rest.
std::vector<std::string> gCalls;
Int16 TestCallback(Int16 message, Int16 dialogId, Int16 item, Int64 userData, Int64)
{
    // Each entry reads message:item:userData:text of item 2. It is recorded before the text is
    // changed below, so the init entry still holds the text from the resource.
    gCalls.push_back(std::to_string(message) + ":" + std::to_string(item) + ":" + std::to_string(userData) + ":" +
                     DGGetItemText(dialogId, 2).ToUtf8());
    if (message == DG_MSG_INIT)
        DGSetItemText(dialogId, 2, GS::UniString("Version: 9"));
    // A nonzero result closes the dialog; 0 keeps it open, as a click on item 2 shows.
    return message == DG_MSG_CLICK && item == 1 ? 1 : 0;
}

TEST(DialogWithoutDriver, AlertsAnswerZeroAndDialogsCancel)
{
    // The old driver is kept and put back at the end. The checks in between are all EXPECT, which
    // do not leave the test on failure, so the restoring line is still reached.
    DG::Driver* previous = DG::SetDriver(nullptr);
    EXPECT_EQ(DGAlert(DG::DG_WARNING, "t", "x", "", "Update", "Cancel", ""), 0);
    DG::FolderDialog folder;
    folder.SetFolder(IO::Location("/a"));
    EXPECT_FALSE(folder.Invoke());
    EXPECT_EQ(folder.GetFolder(), IO::Location("/a"));
    const GSResModule module = RSOpenResourceFile(SampleFile());
    // The log is shared by the tests in this file, so a test that compares it has to empty it
    // first.
    gCalls.clear();
    EXPECT_EQ(DGModalDialog(module, 32400, module, &TestCallback, 7), 0);
    // Even with nobody to answer, the callback gets its init message and then a closing one with
    // item 0. The second entry already shows the text set during the first.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"1:0:7:Version", "2:0:7:Version: 9"}));
    RSCloseResourceModule(module);
    DG::SetDriver(previous);
}

TEST_F(DriverFixture, AlertShowsItsButtonsAndRefusesAnswersItLacks)
{
    // Answers count buttons from 1, so 2 means "Cancel", which is at index 1 in the recorded view.
    driver.alertAnswer = 2;
    EXPECT_EQ(DGAlert(DG::DG_WARNING, "Warning!", "Not up to date", "", "Update", "Cancel", ""), 2);
    ASSERT_EQ(driver.alerts.size(), 1u);
    EXPECT_EQ(driver.alerts[0].type, DG::DG_WARNING);
    EXPECT_EQ(driver.alerts[0].title.ToUtf8(), "Warning!");
    // The empty third caption still takes a place in the view, which is why the size is 3 and not
    // 2.
    ASSERT_EQ(driver.alerts[0].buttons.size(), 3u);
    EXPECT_EQ(driver.alerts[0].buttons[1].ToUtf8(), "Cancel");

    // Place 3 exists in the view but has no caption, so the answer is turned into 0.
    driver.alertAnswer = 3;
    EXPECT_EQ(DGAlert(DG::DG_WARNING, "t", "x", "", "Update", "Cancel", ""), 0) << "no third button";
    driver.alertAnswer = 1;
    EXPECT_EQ(DGAlert(DG::DG_INFORMATION, "t", "x", "", "", "", ""), 1);
    EXPECT_EQ(driver.alerts.back().buttons.at(0).ToUtf8(), "OK") << "a box without captions has OK";
}

TEST_F(DriverFixture, ModalDialogShowsTheTextsSetAtInitAndClosesOnTheCallbacksWord)
{
    // Item 2 makes the callback return 0, so the driver is asked again; item 1 makes it return 1
    // and ends the dialog.
    driver.clicks = {Int16{2}, Int16{1}};
    gCalls.clear();
    EXPECT_EQ(DGModalDialog(Module(), 32400, Module(), &TestCallback, 5), 1);
    // One init entry, one entry per click, and a closing entry that carries the item that ended
    // the dialog, here 1.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"1:0:5:Version", "4:2:5:Version: 9", "4:1:5:Version: 9",
                                                "2:1:5:Version: 9"}));
    ASSERT_EQ(driver.dialogs.size(), 2u) << "one question per click";
    const DG::ModalDialogView& shown = driver.dialogs[0];
    EXPECT_EQ(shown.dialogId, 32400);
    EXPECT_EQ(shown.title.ToUtf8(), "About");
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].kind, "button");
    EXPECT_EQ(shown.items[0].rect, DG::Rect(10, 10, 80, 24));
    EXPECT_EQ(shown.items[0].text.ToUtf8(), "OK");
    // The driver sees the dialog only after init has run, so this is the changed text and not
    // "Version".
    EXPECT_EQ(shown.items[1].text.ToUtf8(), "Version: 9");
    EXPECT_EQ(DGGetItemText(32400, 2).ToUtf8(), "") << "no dialog is open any more";
}

TEST_F(DriverFixture, ModalDialogCancelOrAStrayClickGivesZero)
{
    driver.clicks = {std::optional<Int16>{}};
    EXPECT_EQ(DGModalDialog(Module(), 32400, Module(), &TestCallback, 0), 0);
    // The dialog has items 1 and 2 only. Nothing is queued after the 9, so a further question
    // would be answered with a cancel.
    driver.clicks = {Int16{9}};
    EXPECT_EQ(DGModalDialog(Module(), 32400, Module(), &TestCallback, 0), 0);
    // A missing resource gives -1, which callers can tell apart from the 0 of a cancelled dialog.
    EXPECT_EQ(DGModalDialog(Module(), 1234, Module(), &TestCallback, 0), -1) << "no such dialog resource";
    // Compared with "at least" because dialogs run by earlier tests may be counted too; after the
    // reset the count is exactly 0.
    EXPECT_GE(DGGetRememberedDialogRectangleCount(), 1u);
    DGResetDialogRectangles();
    EXPECT_EQ(DGGetRememberedDialogRectangleCount(), 0u);
}

TEST_F(DriverFixture, FolderDialogTakesTheConfirmedFolder)
{
    FTM::FileTypeManager manager("MyManager");
    EXPECT_GE(FTM::FileTypeManager::GetLiveCount(), 1u);
    DG::FolderDialog dialog;
    dialog.SetFolder(IO::Location("/lib/textures"));
    driver.folder = IO::Location("/tmp/chosen");
    EXPECT_TRUE(dialog.Invoke());
    EXPECT_EQ(dialog.GetFolder(), IO::Location("/tmp/chosen"));
    // An empty optional is a cancel: `Invoke` returns false and the folder chosen before stays.
    driver.folder.reset();
    EXPECT_FALSE(dialog.Invoke());
    EXPECT_EQ(dialog.GetFolder(), IO::Location("/tmp/chosen"));
    // The second question starts from "/tmp/chosen", so a confirmed folder becomes the starting
    // folder of the next `Invoke`.
    EXPECT_EQ(driver.foldersShown, (std::vector<IO::Location>{IO::Location("/lib/textures"), IO::Location("/tmp/chosen")}));
}

TEST_F(DriverFixture, DriverLearnsOfPalettes)
{
    {
        // The inner scope destroys the palette before the check, so that "destroyed" is already
        // recorded.
        DG::Palette palette(DG::Point(0, 0), 100, 100, GS::Guid::Generate(), DG::HVGrow, DG::Close, DG::TopCaption,
                            DG::NormalFrame, DG::NoSpecialFeatures);
        palette.Show();
        // The palette is already visible, so this second call adds no "shown" entry.
        palette.Show();
        palette.Hide();
    }
    EXPECT_EQ(driver.palettes, (std::vector<std::string>{"created", "shown", "hidden", "destroyed"}));
}

TEST(FileTypeManager, CountsLiveManagers)
{
    // Measured against a starting count, so managers living elsewhere in the program do not upset
    // the test.
    const UInt32 before = FTM::FileTypeManager::GetLiveCount();
    {
        FTM::FileTypeManager manager("MyManager");
        EXPECT_EQ(manager.GetName(), "MyManager");
        EXPECT_EQ(FTM::FileTypeManager::GetLiveCount(), before + 1);
    }
    EXPECT_EQ(FTM::FileTypeManager::GetLiveCount(), before);
}

}  // namespace
