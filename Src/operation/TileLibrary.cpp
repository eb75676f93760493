#include "operation/TileLibrary.hpp"

#include <cstring>
#include <string>

#include "DG/FolderDialog.hpp"
#include "FTM/FileTypeManager.hpp"
#include "GS/DebugPrint.hpp"
#include "GS/Guid.hpp"
#include "GS/Handle.hpp"
#include "GS/UniString.hpp"
#include "IO/Name.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/Messages.hpp"
#include "operation/TilePartIds.hpp"
#include "operation/UpdateCheck.hpp"

namespace {

// Message of OrnavoMessageListId shown when the object library cannot be loaded.
constexpr Int32 MsgLibraryLoadError = 18;

// The texture folder and whether the user chose it. Process-wide: they live as long as the add-on
// is loaded, before and after any entry function.
IO::Location TextureFolder;
bool TextureFolderChosen = false;

// The object library's folder: the add-on file's folder with TileLibraryFolderName appended. The
// own location's result is not tested: without it the location stays empty, which no library
// addition accepts.
IO::Location TileLibraryFolder()
{
    IO::Location folder;
    HostGetOwnLocation(&folder);
    folder.DeleteLastLocalName();
    folder.AppendToLocal(IO::Name(TileLibraryFolderName));
    return folder;
}

// Whether the loaded libraries hold the wall tile part. The location the host attaches to the record
// is the caller's whatever the answer.
bool IsWallTilePartLoaded()
{
    API_LibraryPartRecord part{};
    std::strncpy(part.uniqueId, WallTilePartId, sizeof part.uniqueId - 1);
    const GSErrCode err = HostSearchLibraryPart(&part, false, false);
    delete part.location;
    part.location = nullptr;
    return err == NoError;
}

// The settings entry of the library-global object among the first entryCount entries; null when
// there is none.
API_LibraryGlobalEntry* FindGlobalEntry(API_LibraryGlobalSettings* settings, const GS::Guid& objectGuid)
{
    // A count beyond the record's table would read past it.
    Int32 count = settings->entryCount;
    if (count > API_LibraryGlobalEntryCapacity)
        count = API_LibraryGlobalEntryCapacity;
    for (Int32 i = 0; i < count; ++i) {
        if (GS::Guid(settings->entries[i].objectGuid) == objectGuid)
            return &settings->entries[i];
    }
    return nullptr;
}

// Writes path into every parameter of the list named texturesPath.
void WriteTexturesPath(GSHandle params, const GS::UniString& path)
{
    API_AddParType* entries = BMHandleData<API_AddParType>(params);
    const Int32 count = BMHandleCount<API_AddParType>(params);
    for (Int32 i = 0; i < count; ++i) {
        API_AddParType& param = entries[i];
        // The name buffer need not be terminated: the comparison stops within it.
        if (std::strncmp(param.name, texturesPath, sizeof param.name) != 0)
            continue;
        const std::u16string& units = path.Units();
        // A path cut to the text capacity would name another folder: the parameter keeps its old
        // value instead, and the debug print says why.
        if (units.size() + 1 > static_cast<std::size_t>(API_AddParTextCapacity)) {
            DBPrintf("StoreLibraryGlobalSettings: texture folder path of %u UTF-16 units does not fit the %d of %s; "
                     "kept its old value\n",
                     static_cast<unsigned>(units.size()), API_AddParTextCapacity - 1, texturesPath);
            continue;
        }
        std::memcpy(param.text, units.c_str(), (units.size() + 1) * sizeof(char16_t));
    }
}

}  // namespace

void LoadTileLibrary(bool silent)
{
    // The update check only informs the user; the library is loaded whatever it found.
    CheckForUpdateCommand();

    const IO::Location folder = TileLibraryFolder();
    if (HostAddLibraryFolder(folder) != NoError || !IsWallTilePartLoaded()) {
        if (!silent)
            ShowAlert(MsgLibraryLoadError);
        return;
    }
    if (!IsTextureFolderChosen())
        SetDefaultTextureFolder();
    StoreLibraryGlobalSettings();
}

void SetDefaultTextureFolder()
{
    IO::Location folder = TileLibraryFolder();
    folder.AppendToLocal(IO::Name(DefaultTextureFolderName));
    GS::UniString path;
    folder.ToPath(&path);
    // Plain text: HostWriteReport never reads its text as a format.
    HostWriteReport(path, false);
    TextureFolder = folder;
}

void ChooseTextureFolderCommand()
{
    // A library addition that fails leaves the choice standing; texturesPath follows at the next load.
    if (ChooseTextureFolder())
        HostAddLibraryFolder(TextureFolder);
}

bool ChooseTextureFolder()
{
    IO::Location candidate = TextureFolder;
    if (!ShowFolderDialog(&candidate))
        return false;
    if (candidate == TextureFolder)
        return false;
    TextureFolder = candidate;
    SetTextureFolderChosen(true);
    return true;
}

bool ShowFolderDialog(IO::Location* folder)
{
    if (folder == nullptr)
        return false;
    const IO::Location shownFirst = *folder;
    // The file type manager must outlive the dialog: declared first, destroyed last.
    FTM::FileTypeManager fileTypes("MyManager");
    DG::FolderDialog dialog;
    dialog.SetFolder(shownFirst);
    const bool confirmed = dialog.Invoke();
    if (confirmed)
        *folder = dialog.GetFolder();
    return confirmed;
}

bool IsTextureFolderChosen() { return TextureFolderChosen; }

void SetTextureFolderChosen(bool chosen) { TextureFolderChosen = chosen; }

void StoreLibraryGlobalSettings()
{
    const GS::Guid objectGuid{std::string(LibraryGlobalObjectGuid)};
    // Not tested: a failed read leaves the zero-filled record without entries.
    API_LibraryGlobalSettings settings{};
    HostGetLibraryGlobalSettings(&settings);

    if (API_LibraryGlobalEntry* entry = FindGlobalEntry(&settings, objectGuid)) {
        GS::UniString path;
        TextureFolder.ToPath(&path);
        WriteTexturesPath(entry->params, path);
        HostChangeLibraryGlobalSettings(settings);
    }
    // Every entry's list is the caller's, not only the one changed: release them all.
    DisposeLibraryGlobalSettings(&settings);
}

const IO::Location& GetTextureFolder() { return TextureFolder; }
