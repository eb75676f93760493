// Loading an add-on file into a host session: the add-on's interface version must be the host's, the
// host learns the add-on file's location (for the add-on's own location and resources), and the
// add-on gets the host's function table and context. When the add-on goes, the host forgets every
// handler, menu and palette it installed.
#pragma once

#include <memory>
#include <string>

#include "loader/AddOnLoader.hpp"

namespace host {

class Host;

// What the host hands an add-on: its table, its context, and a forget callback that clears the
// add-on's handlers (Events) and registrations (Shell) of this host, if the host still lives then.
AddOnHostSide HostSideOf(Host& host);

// Opens and starts the add-on in host. Refused (null, *error naming the file) as LoadAddOn refuses,
// and when the add-on's interface version is not the host's.
std::unique_ptr<LoadedAddOn> LoadAddOnInto(Host& host, const std::string& file, std::string* error);

}  // namespace host
