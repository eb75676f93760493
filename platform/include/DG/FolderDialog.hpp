// DG::FolderDialog: the dialog library's folder chooser. The user (in the simulated host, the scripted
// user) confirms a folder or cancels. Host thread only.
#pragma once

#include "IO/Location.hpp"

namespace DG {

class FolderDialog {
public:
    FolderDialog() = default;
    FolderDialog(const FolderDialog&) = delete;
    FolderDialog& operator=(const FolderDialog&) = delete;

    // The folder the dialog opens on.
    void SetFolder(const IO::Location& folder) { folder_ = folder; }
    // The folder shown first before Invoke; the confirmed folder after a confirmed Invoke.
    IO::Location GetFolder() const { return folder_; }
    // Runs the dialog: true when the user confirmed a folder, false when cancelled (the folder is then
    // unchanged).
    bool Invoke();

private:
    IO::Location folder_;
};

}  // namespace DG
