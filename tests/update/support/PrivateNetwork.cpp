/*
 * Moves the test process into fresh namespaces and bind-mounts a generated hosts file and CA store
 * over the ones the system uses. Enter does the work in a fixed order: namespaces, id mapping,
 * private mounts, loopback, scratch folder, mounts, then the proxy variables. Its helpers return
 * false and fill in a reason at the first failure, which ends the sequence without undoing earlier
 * steps. The outcome sits in one state object that EnterPrivateNetwork fills, GetPrivateNetwork
 * reads and RemovePrivateNetworkScratch uses to find what is left on disk.
 */
#include "support/PrivateNetwork.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include "support/TestCertificates.hpp"

namespace updatetest {

namespace {

PrivateNetworkState& State()
{
    static PrivateNetworkState state{false, "the private network was not set up", {}, {}};
    return state;
}

std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// Maps the caller's ids to root in a fresh user namespace, so that it may make the others.
bool MapIdsToRoot(uid_t uid, gid_t gid, std::string* reason)
{
    // The order matters: the kernel lets an unprivileged process write gid_map only after
    // setgroups is denied. Each map line reads inside id, outside id, count, so uid 1000 gives "0
    // 1000 1": that one user appears as root and no other id is mapped.
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) {
        *reason = Errno("cannot map the user to root in the new user namespace");
        return false;
    }
    return true;
}

bool BringUpLoopback(std::string* reason)
{
    // The socket carries no traffic; interface ioctls just need some socket, and it acts on the
    // network namespace the process is in now.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *reason = Errno("socket for the loopback interface");
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        // A new network namespace starts with lo down. Adding to the flags just read keeps the
        // others as they were.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    // The reason is built before close, which could overwrite errno.
    if (!ok)
        *reason = Errno("cannot bring up the loopback interface");
    close(fd);
    return ok;
}

bool BindOver(const std::string& source, const std::string& target, std::string* reason)
{
    // A bind mount needs an existing target of the same kind, a file over a file or a folder over
    // a folder, which is why callers check the target first.
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        *reason = Errno("cannot mount " + source + " over " + target);
        return false;
    }
    return true;
}

// Takes null because libcurl may report no path. stat follows symbolic links, so a link to a
// regular file counts as a file.
bool IsFile(const char* path)
{
    struct stat info {};
    return path != nullptr && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const char* path)
{
    struct stat info {};
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Puts the test authority where libcurl looks for trusted certificates: its built-in bundle file,
// else its built-in hashed folder, else the usual Debian bundle.
bool ReplaceTrustedCertificates(const TestCertificates& certificates, PrivateNetworkState* state, std::string* reason)
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const char* bundle = info->cainfo;
    // The Debian path is tried only when neither built-in location exists; a built-in folder alone
    // leaves bundle as it was and is handled further down.
    if (!IsFile(bundle) && !IsFolder(info->capath))
        bundle = "/etc/ssl/certs/ca-certificates.crt";
    if (IsFile(bundle)) {
        const std::string file = state->scratch + "/ca-bundle.crt";
        if (!WriteFile(file, certificates.AuthorityPem())) {
            *reason = Errno("cannot write " + file);
            return false;
        }
        state->caTarget = bundle;
        return BindOver(file, bundle, reason);
    }
    if (IsFolder(info->capath)) {
        const std::string folder = state->scratch + "/certs";
        // OpenSSL finds an authority in such a folder by file name, so the certificate must be
        // stored under its subject hash.
        if (mkdir(folder.c_str(), 0755) != 0 ||
            !WriteFile(folder + "/" + certificates.AuthorityHashedName(), certificates.AuthorityPem())) {
            *reason = Errno("cannot write the hashed certificate folder " + folder);
            return false;
        }
        state->caTarget = info->capath;
        return BindOver(folder, info->capath, reason);
    }
    *reason = "libcurl names no CA bundle or folder, and /etc/ssl/certs/ca-certificates.crt does not exist";
    return false;
}

// A transfer must reach the local server directly, whatever the environment says.
void ForgetProxies()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"})
        unsetenv(name);
}

bool Enter(const std::string& hostName, const TestCertificates& certificates, PrivateNetworkState* state)
{
    std::string& reason = state->reason;
    // Read before unshare: inside a new user namespace these calls give the overflow ids until a
    // mapping is written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    int flags = CLONE_NEWNET | CLONE_NEWNS;
    // Without root, the right to make network and mount namespaces comes from owning a new user
    // namespace; given all flags at once, the kernel makes that one first.
    if (uid != 0)
        flags |= CLONE_NEWUSER;
    if (unshare(flags) != 0) {
        reason = Errno(uid != 0 ? "unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS)"
                                : "unshare(CLONE_NEWNET | CLONE_NEWNS)");
        return false;
    }
    if (uid != 0 && !MapIdsToRoot(uid, gid, &reason))
        return false;
    // Keep every mount made from here on inside this namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        reason = Errno("cannot make the mounts private");
        return false;
    }
    if (!BringUpLoopback(&reason))
        return false;

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ornavo-update-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. An unset or empty TMPDIR means /tmp.
    if (mkdtemp(pattern.data()) == nullptr) {
        reason = Errno("mkdtemp " + pattern);
        return false;
    }
    state->scratch = pattern;
    const std::string hosts = state->scratch + "/hosts";
    if (!WriteFile(hosts, "127.0.0.1\tlocalhost\n127.0.0.1\t" + hostName + "\n")) {
        reason = Errno("cannot write " + hosts);
        return false;
    }
    if (!BindOver(hosts, "/etc/hosts", &reason) || !ReplaceTrustedCertificates(certificates, state, &reason))
        return false;
    ForgetProxies();
    // A mounted file stays as it is when its name goes, so the scratch files can go at once and no
    // run that ends early leaves them behind. A mounted folder shows its own entries: those stay
    // until the program ends.
    if (IsFile(state->caTarget.c_str())) {
        std::error_code ignored;
        std::filesystem::remove_all(state->scratch, ignored);
        state->scratch.clear();
    }
    reason.clear();
    return true;
}

}  // namespace

const PrivateNetworkState& EnterPrivateNetwork(const std::string& hostName, const TestCertificates& certificates)
{
    static bool entered = false;
    if (!entered) {
        // Set before the attempt, so a failed one is not repeated from a half-changed process;
        // later calls ignore their arguments and get the same state.
        entered = true;
        PrivateNetworkState& state = State();
        state.ready = Enter(hostName, certificates, &state);
    }
    return State();
}

const PrivateNetworkState& GetPrivateNetwork()
{
    return State();
}

// Does nothing when no scratch folder was made or it is already gone. Clearing the path makes a
// second call harmless, and removal errors are ignored.
void RemovePrivateNetworkScratch()
{
    PrivateNetworkState& state = State();
    if (state.scratch.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(state.scratch, ignored);
    state.scratch.clear();
}

}  // namespace updatetest
