// The folder dialog: the driver's user confirms a folder or cancels.
#include "DG/FolderDialog.hpp"

#include "DG/Driver.hpp"

namespace DG {

bool FolderDialog::Invoke()
{
    Driver* driver = GetDriver();
    if (driver == nullptr)
        return false;
    const std::optional<IO::Location> chosen = driver->AnswerFolderDialog(folder_);
    if (!chosen)
        return false;
    folder_ = *chosen;
    return true;
}

}  // namespace DG
