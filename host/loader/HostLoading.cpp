// Loading an add-on into a host session.
#include "loader/HostLoading.hpp"

#include <filesystem>
#include <system_error>

#include "ACAPI/HostTable.hpp"
#include "IO/Location.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"

namespace host {

AddOnHostSide HostSideOf(Host& host)
{
    AddOnHostSide side;
    side.functionTable = host.FunctionTable();
    side.functionTableBytes = ACAPI::GetHostTableByteSize(host.Interface());
    side.context = host.Context();
    // The add-on may be unloaded after the host has gone; the context then names no live host.
    const API_HostContext context = host.Context();
    // The lambda keeps the context value and no reference to the Host, since a reference would
    // dangle once the host is destroyed. The lookup runs anew at each call, and when it finds no
    // live host the callback does nothing.
    side.forgetAddOn = [context] {
        if (Host* live = Host::FromContext(context)) {
            live->GetEvents().Clear();
            live->GetShell().Clear();
        }
    };
    return side;
}

std::unique_ptr<LoadedAddOn> LoadAddOnInto(Host& host, const std::string& file, std::string* error)
{
    std::error_code failed;
    // This overload reports failure through the error code and does not throw; on failure the path
    // is used as given. From /work, "addons/../tool" becomes /work/tool.
    const std::filesystem::path absolute = std::filesystem::absolute(file, failed);
    const std::string path = failed ? file : absolute.lexically_normal().string();
    Libraries& libraries = host.GetLibraries();
    // Kept because the callback below changes the location while LoadAddOn is still running; a
    // load that fails after that point must put the earlier location back.
    const IO::Location previous = libraries.OwnLocation();
    std::unique_ptr<LoadedAddOn> addOn = LoadAddOn(
        path,
        [&host, &libraries, &path](int hostInterface, AddOnHostSide* side, std::string* refusal) {
            // Refusing here leaves both the location and *side untouched.
            if (hostInterface != host.Interface()) {
                *refusal = path + ": an add-on for interface version " + std::to_string(hostInterface) +
                           "; this host serves " + std::to_string(host.Interface());
                return false;
            }
            libraries.SetOwnLocation(IO::Location(path));
            *side = HostSideOf(host);
            return true;
        },
        error);
    if (addOn == nullptr)
        libraries.SetOwnLocation(previous);
    return addOn;
}

}  // namespace host
