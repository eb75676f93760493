// The one way out of the process to a browser: the host's opener, nothing else.
#include "Shell/OpenAddress.hpp"

#include <mutex>

namespace {

std::mutex openerMutex;
ShellAddressOpener installedOpener = nullptr;
void* installedContext = nullptr;

}  // namespace

void ShellSetAddressOpener(ShellAddressOpener opener, void* context)
{
    std::lock_guard<std::mutex> lock(openerMutex);
    installedOpener = opener;
    installedContext = opener != nullptr ? context : nullptr;
}

bool ShellOpenAddress(API_WindowHandle owner, const GS::UniString& address)
{
    ShellAddressOpener opener = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> lock(openerMutex);
        opener = installedOpener;
        context = installedContext;
    }
    // Called outside the lock: the opener may be the host recording the address, which may call back.
    return opener != nullptr && opener(context, owner, address);
}
