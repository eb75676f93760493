// The add-on's menu against the simulated host: each item inside one undoable step whose result the
// handler returns, the palette shown by item 1 (also after a failed load, and the same palette the
// second time), the user's guide opened as an address and nothing else, and the About dialog with
// its version text and its OK button. Every test ends with no handle left and no palette.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "DG/ModalDialog.hpp"
#include "Ornavo/MenuCommands.hpp"
#include "integration/ShellFixture.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/OrnavoPalette.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using ACAPI::HostOperation;

const char* const VersionText = "Version: 3.8.0.136 Date: 2024-12-10";

class MenuCommandsTest : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        SetTextureFolderChosen(false);
        ASSERT_EQ(HostRegisterEmbeddedLibrary(), NoError);
        // The menu as the add-on's registration and initialisation leave it.
        ASSERT_TRUE(host_.GetShell().RegisterMenu(MainMenuStringList, 0, API_MenuInAddOns));
        ASSERT_TRUE(host_.GetShell().InstallMenuHandler(MainMenuStringList, &MenuCommandHandler));
    }
    void TearDown() override
    {
        DestroyOrnavoPalette();
        ShellFixture::TearDown();
    }

    GSErrCode Choose(UInt32 item) { return host_.UserMenuCommand(MainMenuStringList, item); }

    std::vector<host::Interaction> Dialogs() const
    {
        return host_.GetUser().Interactions(host::InteractionKind::ModalDialog);
    }
};

// Item numbers the menu does not have.
class UnknownMenuItem : public MenuCommandsTest, public ::testing::WithParamInterface<UInt32> {};

TEST_P(UnknownMenuItem, RunsAnEmptyUndoableStep)
{
    EXPECT_EQ(Choose(GetParam()), NoError);
    EXPECT_EQ(host_.GetUndo().History(), std::vector<std::string>{"Ornavo API Function"});
    EXPECT_TRUE(host_.GetJournal().Entries().empty());
    EXPECT_TRUE(host_.GetUser().Interactions().empty());
    EXPECT_EQ(GetOrnavoPalette(), nullptr);
    EXPECT_TRUE(host_.GetLibraries().Folders().empty());
}

INSTANTIATE_TEST_SUITE_P(Menu, UnknownMenuItem, ::testing::Values(0u, 4u, 5u, 0xFFFFFFFFu),
                         [](const ::testing::TestParamInfo<UInt32>& info) { return "Item" + std::to_string(info.param); });

TEST_F(MenuCommandsTest, TheHandlerReturnsTheUndoableStepsResult)
{
    host_.GetFaults().FailAt(HostOperation::HostRunUndoableCommand, 1, APIERR_GENERAL);
    EXPECT_EQ(Choose(MenuItemAbout), APIERR_GENERAL);
    // The step did not run, so neither did the dialog.
    EXPECT_TRUE(Dialogs().empty());
    host_.GetUser().AddModalDialogAnswer(AboutOkItem);
    EXPECT_EQ(Choose(MenuItemAbout), NoError);
    EXPECT_EQ(Dialogs().size(), 1u);
}

// ---- Item 1 -----------------------------------------------------------------------------------------

TEST_F(MenuCommandsTest, LoadLibraryShowsThePaletteAndReusesItTheSecondTime)
{
    ASSERT_EQ(Choose(MenuItemLoadLibrary), NoError);
    EXPECT_EQ(GetTextureFolder(), DefaultTextures());
    EXPECT_TRUE(host_.GetJournal().Alerts().empty());
    OrnavoPalette* palette = GetOrnavoPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsVisible());

    palette->Hide();
    ASSERT_EQ(Choose(MenuItemLoadLibrary), NoError);
    EXPECT_EQ(GetOrnavoPalette(), palette);
    EXPECT_TRUE(palette->IsVisible());
    std::size_t created = 0;
    for (const std::string& line : host_.GetShell().paletteLog)
        created += line.rfind("created", 0) == 0 ? 1 : 0;
    EXPECT_EQ(created, 1u);
    EXPECT_EQ(host_.GetUndo().History(), (std::vector<std::string>{"Ornavo API Function", "Ornavo API Function"}));
}

TEST_F(MenuCommandsTest, LoadLibraryShowsThePaletteEvenWhenLoadingFailed)
{
    std::filesystem::remove_all(folder_ / "kavrin_Ornavo");
    ASSERT_EQ(Choose(MenuItemLoadLibrary), NoError);
    ASSERT_EQ(host_.GetJournal().Alerts().size(), 1u);
    EXPECT_EQ(host_.GetJournal().Alerts()[0].text,
              "Error while loading library!\nPlease check if the 'kavrin_ornavo' \nlibrary is located next to the "
              "Add-On.");
    ASSERT_NE(GetOrnavoPalette(), nullptr);
    EXPECT_TRUE(GetOrnavoPalette()->IsVisible());
}

// ---- Item 2 -----------------------------------------------------------------------------------------

TEST_F(MenuCommandsTest, UserGuideOpensItsAddressAndNothingElse)
{
    host_.GetFaults().ResetCounts();
    ASSERT_EQ(Choose(MenuItemUserGuide), NoError);
    const std::vector<std::string>& addresses = host_.GetJournal().WebAddresses();
    ASSERT_EQ(addresses.size(), 1u);
    const std::string scheme = "https://";
    const std::string path = "/ornavo_userguide";
    const std::string& address = addresses[0];
    ASSERT_GT(address.size(), scheme.size() + path.size());
    EXPECT_EQ(address.substr(0, scheme.size()), scheme);
    EXPECT_EQ(address.substr(address.size() - path.size()), path);
    // Between them only a host name.
    const std::string hostName = address.substr(scheme.size(), address.size() - scheme.size() - path.size());
    EXPECT_EQ(hostName.find_first_of("/ ?#\"'&;|"), std::string::npos) << hostName;

    // The address is the only thing the command did: one journal entry, one host call (the step).
    EXPECT_EQ(host_.GetJournal().Entries().size(), 1u);
    EXPECT_TRUE(host_.GetUser().Interactions().empty());
    EXPECT_EQ(host_.GetFaults().TotalCallCount(), 1u);
    EXPECT_EQ(host_.GetFaults().CallCount(HostOperation::HostRunUndoableCommand), 1u);
}

// ---- Item 3 -----------------------------------------------------------------------------------------

TEST_F(MenuCommandsTest, AboutStaysOpenUntilOkAndShowsTheVersion)
{
    // The logo and the text are clicked first; only OK closes the dialog.
    for (Int16 item : {AboutLogoItem, AboutVersionItem, AboutOkItem})
        host_.GetUser().AddModalDialogAnswer(item);
    ASSERT_EQ(Choose(MenuItemAbout), NoError);
    const std::vector<host::Interaction> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    for (const host::Interaction& shown : dialogs) {
        EXPECT_NE(shown.shown.find("\"About\""), std::string::npos) << shown.shown;
        EXPECT_NE(shown.shown.find("2 text \"" + std::string(VersionText) + "\""), std::string::npos) << shown.shown;
    }
    EXPECT_EQ(host_.GetUser().PendingAnswers(), 0u);
    EXPECT_EQ(host_.GetUndo().History(), std::vector<std::string>{"Ornavo API Function"});
}

TEST_F(MenuCommandsTest, AboutShowsTheVersionWhateverTheResourceHolds)
{
    // A dialog resource whose text item says something else, as the add-on's own module.
    const std::filesystem::path file = folder_ / "OtherAbout.rsrc";
    {
        std::ofstream out(file);
        out << "[DLG 32501]\ntitle = About\nitem = picture 0 0 30 30 32100\n"
               "item = text 40 0 200 20 Version: 0.0.0.0 Date: unknown\nitem = button 40 40 80 24 OK\n";
    }
    const GSResModule other = RSOpenResourceFile(Location(file));
    ASSERT_NE(other, InvalidResModule) << RSGetLastError();
    host_.GetLibraries().SetOwnResModule(other);

    host_.GetUser().AddModalDialogAnswer(AboutOkItem);
    ASSERT_EQ(Choose(MenuItemAbout), NoError);
    host_.GetLibraries().SetOwnResModule(module_);
    RSCloseResourceModule(other);
    const std::vector<host::Interaction> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].shown.find("2 text \"" + std::string(VersionText) + "\""), std::string::npos)
        << dialogs[0].shown;
    EXPECT_EQ(dialogs[0].shown.find("unknown"), std::string::npos) << dialogs[0].shown;
}

TEST(AboutDialogCallback, OnlyAClickOnOkCloses)
{
    for (Int16 item : {Int16(0), AboutLogoItem, AboutVersionItem, Int16(4)}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(AboutDialogCallback(DG_MSG_CLICK, AboutDialogId, item, 0, 0), 0);
    }
    EXPECT_EQ(AboutDialogCallback(DG_MSG_CLICK, AboutDialogId, AboutOkItem, 0, 0), 1);
    EXPECT_EQ(AboutDialogCallback(DG_MSG_CLOSE, AboutDialogId, AboutOkItem, 0, 0), 0);
}

}  // namespace
