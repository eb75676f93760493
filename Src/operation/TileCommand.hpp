// The tile engine's entry for the user: the palette's Wall, Slab and Roof buttons all run TileCommand,
// inside one undoable host command with group suspension on. The selected elements' own types decide
// what happens, not the button. Host thread only.
#pragma once

#include "ACAPI/Guid.hpp"
#include "ACAPI/Neig.hpp"
#include "GS/Types.hpp"

// Tiles the selected walls and slabs (editable, wholly selected ones, in selection order) through
// TileElementsInteractively, then clears the selection, however that ended. An empty or unreadable
// selection shows MsgNoElementSelected; the first element that FilterTileableElement refuses ends the
// command at once, with nothing tiled and the selection kept. Nothing it calls can throw out of it:
// an exception inside the placement ends the placement, and the selection is still cleared.
void TileCommand();

// The element's guid when neig names a wall or a slab; otherwise the null guid. type is the element
// type behind neig's id (0 when the host could not tell it). A type other than wall, slab or roof shows
// MsgUnsupportedSelection; a roof, or an element whose record cannot be read, is refused silently.
API_Guid FilterTileableElement(const API_Neig& neig, UInt32 type);
