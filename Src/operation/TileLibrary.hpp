// The add-on's object library and its one setting, the texture folder.
//
// The object library is the folder "kavrin_Ornavo" beside the add-on file; it holds the tile parts
// and the default texture folder "textures". Loading it adds it to the project's libraries and
// writes the texture folder into the parameter texturesPath of the library-global object's
// settings. A texture folder the user chose wins over the default until the add-on is initialised
// again.
//
// Host thread only, inside a menu command or a palette click; nothing here returns an error: what
// fails is told to the user (a failed load) or passed over.
#pragma once

#include "IO/Location.hpp"

// The main guid of the library-global object that the add-on carries among its resources (its part
// file there has this guid); its settings entry holds texturesPath. Braced, parsed where it is used.
// A persistent identity of the shipped part: never change it.
constexpr const char* LibraryGlobalObjectGuid = "{7D3A9C41-52E8-4F1B-9A6D-3E8C0B7F2D15}";

// The name of the library-global object's string parameter that receives the texture folder's path,
// matched exactly (whole name, case-sensitive).
constexpr const char* texturesPath = "texturesPath";

// The object library's folder beside the add-on file, and the default texture folder inside it.
constexpr const char* TileLibraryFolderName = "kavrin_Ornavo";
constexpr const char* DefaultTextureFolderName = "textures";

// Runs the update check, adds the object library to the project's libraries and checks that the wall
// tile part is there; then sets the default texture folder unless one was chosen, and stores the
// texture folder in texturesPath. A failed addition or a missing part shows the library load message
// as an alert (nothing when silent) and changes nothing else.
void LoadTileLibrary(bool silent);

// The texture folder := the object library's "textures" folder; its path is written to the report
// window. Whether a folder was chosen is not changed.
void SetDefaultTextureFolder();

// Lets the user choose the texture folder; a new choice is added to the project's libraries at once
// (texturesPath follows at the next load).
void ChooseTextureFolderCommand();

// Shows the folder dialog on the texture folder; true when the user confirmed a folder other than the
// current one, which then becomes the texture folder and counts as chosen.
bool ChooseTextureFolder();

// Runs the folder dialog opened on *folder; true when the user confirmed, *folder then holds the
// chosen folder. false for a null pointer or a cancelled dialog (*folder unchanged).
bool ShowFolderDialog(IO::Location* folder);

bool IsTextureFolderChosen();
void SetTextureFolderChosen(bool chosen);

// Writes the texture folder's path into every texturesPath parameter of the library-global object's
// settings entry and stores the settings back. Nothing without such an entry.
void StoreLibraryGlobalSettings();

// The texture folder: empty until the first successful load or the first confirmed new choice.
const IO::Location& GetTextureFolder();
