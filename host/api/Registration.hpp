// The areas of the host's function table; each area registers its operations in its own file
// host/api/<Area>Operations.cpp (see TableBuilder.hpp for how).
#pragma once

namespace host {

class TableBuilder;

// Elements, 3D, story settings.
void RegisterElementOperations(TableBuilder& builder);
// Links, observers, new-element, project-event and selection-change handlers; the selection.
void RegisterLinkEventOperations(TableBuilder& builder);
// Interactive input: point input, rubber lines, zoom, tool settings dialog.
void RegisterInputOperations(TableBuilder& builder);
// Libraries, parameters, tool defaults, own location and resources.
void RegisterLibraryOperations(TableBuilder& builder);
// Menus, palettes, undoable commands, group suspension, report window, main window, project info.
void RegisterShellOperations(TableBuilder& builder);

}  // namespace host
