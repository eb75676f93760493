// What the end-to-end tests share: where the built add-on files and ornavo-host are, and running a
// command to its end with its standard output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace endtoend {

// The add-on file built for the interface version (26 or 28), in the build's add-on folder.
inline std::string AddOnFile(int hostInterface)
{
    return std::string(ORNAVO_ADDON_DIR) + "/Ornavo_" + std::to_string(hostInterface) + "_x64_int.so";
}
inline std::string AddOnName(int hostInterface) { return "Ornavo_" + std::to_string(hostInterface) + "_x64_int"; }

inline const std::vector<int>& HostInterfaces()
{
    static const std::vector<int> versions = {26, 28};
    return versions;
}

struct CommandResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// Runs the shell command line; its standard error goes to the test's.
inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace endtoend
