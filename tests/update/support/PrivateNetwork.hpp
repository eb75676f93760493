// A private network and file view for the update tests: the process moves into network and mount
// namespaces of its own (and a user namespace when it is not root), brings up loopback, and sees
// over /etc/hosts a file that maps the update host to 127.0.0.1 and over the CA bundle that libcurl
// uses a bundle that holds only the test authority. The rest of the system is untouched: the mounts
// are private to the process and go with it, and nothing can leave through the loopback-only network.
//
// Must run while the process has one thread (before any test starts a server or a transfer).
#pragma once

#include <string>

namespace updatetest {

class TestCertificates;

struct PrivateNetworkState {
    bool ready = false;
    std::string reason;      // why the private network could not be made (when not ready)
    std::string caTarget;    // the CA file or folder of libcurl that the test authority now stands in for
    std::string scratch;     // the folder holding the hosts file and the bundle; emptied once they are mounted
};

// Enters the namespaces and makes the mounts for hostName with the authority of certificates. Once per
// process; later calls return the first call's state.
const PrivateNetworkState& EnterPrivateNetwork(const std::string& hostName, const TestCertificates& certificates);

// The state of the first EnterPrivateNetwork (not ready, with a reason, before it).
const PrivateNetworkState& GetPrivateNetwork();

// Removes what is left of the scratch folder (the mounts go with the process).
void RemovePrivateNetworkScratch();

}  // namespace updatetest
