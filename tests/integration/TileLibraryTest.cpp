// Loading the object library and choosing the texture folder against the simulated host: the
// library folder beside the add-on file, the default texture folder and the chosen one, texturesPath
// in the library-global object's settings, the scripted folder dialog, and the failed loads. Every
// test ends with no handle left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ACAPI/HostTable.hpp"
#include "FTM/FileTypeManager.hpp"
#include "GS/DebugPrint.hpp"
#include "GS/Guid.hpp"
#include "integration/ShellFixture.hpp"
#include "operation/TileLibrary.hpp"
#include "operation/TilePartIds.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using ACAPI::HostOperation;

const char* const Message18 =
    "Error while loading library!\nPlease check if the 'kavrin_ornavo' \nlibrary is located next to the Add-On.";

class TileLibraryTest : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // As the add-on's initialisation leaves it. The texture folder itself lives as long as the
        // add-on: every test works with folders of its own, so the last test's value never matches.
        SetTextureFolderChosen(false);
    }

    // The library-global object carried by the add-on's resources, as the register-menus entry
    // makes it known.
    void RegisterEmbedded() { ASSERT_EQ(HostRegisterEmbeddedLibrary(), NoError); }

    // The value of the library-global object's parameter name; nullopt when it has none.
    std::optional<std::string> GlobalText(const char* name = texturesPath) const
    {
        const host::GlobalSettingsEntry* entry =
            host_.GetLibraries().GlobalSettingsOf(GS::Guid(std::string(LibraryGlobalObjectGuid)));
        if (entry == nullptr || entry->params.Find(name) == nullptr)
            return std::nullopt;
        return GS::Utf16ToUtf8(entry->params.Find(name)->text);
    }

    // The user confirms folder in the next folder dialog, then the palette's command runs.
    void ChooseInDialog(const IO::Location& folder)
    {
        host_.GetUser().AddFolderAnswer(folder.ToUtf8());
        ChooseTextureFolderCommand();
    }

    UInt32 LibraryAdditions() const { return host_.GetFaults().CallCount(HostOperation::HostAddLibraryFolder); }
    bool IsLoaded(const IO::Location& folder) const
    {
        const std::vector<IO::Location>& folders = host_.GetLibraries().Folders();
        return std::find(folders.begin(), folders.end(), folder) != folders.end();
    }
    const std::vector<host::Interaction> FolderDialogs() const
    {
        return host_.GetUser().Interactions(host::InteractionKind::FolderDialog);
    }
};

TEST_F(TileLibraryTest, LoadingAddsTheLibraryAndStoresTheDefaultTextureFolder)
{
    RegisterEmbedded();
    LoadTileLibrary(false);

    EXPECT_TRUE(IsLoaded(LibraryFolder()));
    EXPECT_NE(host_.GetLibraries().FindByUniqueId(WallTilePartId), nullptr);
    EXPECT_EQ(GetTextureFolder(), DefaultTextures());
    EXPECT_FALSE(IsTextureFolderChosen());
    EXPECT_EQ(GlobalText(), DefaultTextures().ToUtf8());
    // The default folder's path is told in the report window, as a line and not an alert.
    EXPECT_EQ(host_.GetJournal().Reports(), std::vector<std::string>{DefaultTextures().ToUtf8()});
    EXPECT_TRUE(host_.GetJournal().Alerts().empty());
}

TEST_F(TileLibraryTest, ConfirmingTheCurrentFolderChangesNothing)
{
    const IO::Location chosen = MakeFolder("my textures");
    host_.GetUser().AddFolderAnswer(chosen.ToUtf8());
    ASSERT_TRUE(ChooseTextureFolder());
    ASSERT_TRUE(IsTextureFolderChosen());
    SetTextureFolderChosen(false);
    const UInt32 additions = LibraryAdditions();

    ChooseInDialog(chosen);
    // The dialog opened on the current folder; confirming it adds no library and leaves the flag.
    ASSERT_EQ(FolderDialogs().size(), 2u);
    EXPECT_EQ(FolderDialogs()[1].shown, chosen.ToUtf8());
    EXPECT_EQ(LibraryAdditions(), additions);
    EXPECT_FALSE(IsTextureFolderChosen());
    EXPECT_EQ(GetTextureFolder(), chosen);
    EXPECT_EQ(FTM::FileTypeManager::GetLiveCount(), 0u);
}

TEST_F(TileLibraryTest, AFolderChosenBeforeTheFirstLoadStaysAndIsStored)
{
    RegisterEmbedded();
    const IO::Location chosen = MakeFolder("chosen");
    ChooseInDialog(chosen);
    EXPECT_TRUE(IsLoaded(chosen));
    EXPECT_TRUE(IsTextureFolderChosen());

    LoadTileLibrary(false);
    EXPECT_EQ(GetTextureFolder(), chosen);
    EXPECT_EQ(GlobalText(), chosen.ToUtf8());
    // The default was never set, so its path was never told.
    EXPECT_TRUE(host_.GetJournal().Reports().empty());
}

TEST_F(TileLibraryTest, AChoiceAfterTheLoadIsAddedAtOnceAndStoredAtTheNextLoad)
{
    RegisterEmbedded();
    LoadTileLibrary(false);
    const IO::Location chosen = MakeFolder("later");
    ChooseInDialog(chosen);
    EXPECT_TRUE(IsLoaded(chosen));
    EXPECT_EQ(GetTextureFolder(), chosen);
    EXPECT_EQ(GlobalText(), DefaultTextures().ToUtf8());

    // The chosen folder wins over the default from now on.
    LoadTileLibrary(false);
    EXPECT_EQ(GetTextureFolder(), chosen);
    EXPECT_EQ(GlobalText(), chosen.ToUtf8());
}

TEST_F(TileLibraryTest, ACancelledDialogChangesNothing)
{
    RegisterEmbedded();
    LoadTileLibrary(false);
    const UInt32 additions = LibraryAdditions();
    host_.GetUser().AddFolderAnswer(std::nullopt);
    ChooseTextureFolderCommand();
    ASSERT_EQ(FolderDialogs().size(), 1u);
    EXPECT_EQ(FolderDialogs()[0].shown, DefaultTextures().ToUtf8());
    EXPECT_TRUE(FolderDialogs()[0].cancelled);
    EXPECT_EQ(GetTextureFolder(), DefaultTextures());
    EXPECT_FALSE(IsTextureFolderChosen());
    EXPECT_EQ(LibraryAdditions(), additions);

    // No folder to show the dialog on: no dialog at all.
    EXPECT_FALSE(ShowFolderDialog(nullptr));
    EXPECT_EQ(FolderDialogs().size(), 1u);
    EXPECT_EQ(FTM::FileTypeManager::GetLiveCount(), 0u);
}

TEST_F(TileLibraryTest, ANameDifferingOnlyInCaseIsNotTouched)
{
    // A library-global object of the add-on's guid with both spellings.
    const std::string part = std::string("uniqueId = ") + LibraryGlobalObjectGuid +
                             "-{00000000 0000-0000-0000-000000000000}\n"
                             "name = Globals with two spellings\na = 0\nb = 0\nglobal = true\n"
                             "param TexturesPath string = \"untouched\"\n"
                             "param texturesPath string = \"\"\n";
    ASSERT_TRUE(host_.GetLibraries().AddPartText(part, "Spellings.part").Ok());
    LoadTileLibrary(false);
    EXPECT_EQ(GlobalText("texturesPath"), DefaultTextures().ToUtf8());
    EXPECT_EQ(GlobalText("TexturesPath"), "untouched");
}

TEST_F(TileLibraryTest, APathTooLongForTheTextCapacityIsNotStored)
{
    RegisterEmbedded();
    LoadTileLibrary(false);
    // Two long names make a path beyond the parameter's 255 UTF-16 units.
    const IO::Location longFolder = MakeFolder(std::string(150, 'a') + "/" + std::string(150, 'b'));
    ASSERT_GT(longFolder.ToUtf8().size(), 255u);
    ChooseInDialog(longFolder);
    ASSERT_EQ(GetTextureFolder(), longFolder);

    GS::DebugCapture debug;
    LoadTileLibrary(false);
    // Kept, not cut short: a cut path would name another folder. The debug output says why.
    EXPECT_EQ(GlobalText(), DefaultTextures().ToUtf8());
    EXPECT_NE(debug.Text().find("does not fit"), std::string::npos) << debug.Text();
    EXPECT_TRUE(host_.GetJournal().Alerts().empty());
}

// ---- Failed loads -----------------------------------------------------------------------------------

enum class Broken { NoLibraryFolder, NoWallTilePart, NoOwnLocation };

struct FailedLoadCase {
    const char* name;
    Broken broken;
    bool silent;
};

class FailedLoad : public TileLibraryTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoad, ShowsMessage18UnlessSilentAndChangesNothing)
{
    RegisterEmbedded();
    switch (GetParam().broken) {
        case Broken::NoLibraryFolder:
            std::filesystem::remove_all(folder_ / "kavrin_Ornavo");
            break;
        case Broken::NoWallTilePart:
            std::filesystem::remove(folder_ / "kavrin_Ornavo" / "OrnavoWallTile.part");
            break;
        case Broken::NoOwnLocation:
            host_.GetLibraries().SetOwnLocation(IO::Location());
            break;
    }
    const IO::Location before = GetTextureFolder();
    LoadTileLibrary(GetParam().silent);

    const std::vector<host::AlertEntry>& alerts = host_.GetJournal().Alerts();
    if (GetParam().silent) {
        EXPECT_TRUE(alerts.empty());
    } else {
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, Message18);
    }
    EXPECT_EQ(GetTextureFolder(), before);
    EXPECT_EQ(GlobalText(), "");
    EXPECT_TRUE(host_.GetJournal().Reports().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Library, FailedLoad,
    ::testing::Values(FailedLoadCase{"NoFolder", Broken::NoLibraryFolder, false},
                      FailedLoadCase{"NoFolderSilent", Broken::NoLibraryFolder, true},
                      FailedLoadCase{"NoWallTile", Broken::NoWallTilePart, false},
                      FailedLoadCase{"NoWallTileSilent", Broken::NoWallTilePart, true},
                      FailedLoadCase{"NoOwnLocation", Broken::NoOwnLocation, false}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& info) { return info.param.name; });

}  // namespace
