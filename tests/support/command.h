#pragma once
// What an outside program (a checker of our files) prints.
#include <cstdio>
#include <string>

namespace testsupport {

// The standard output of a shell command line; empty when it cannot be started.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
}

}  // namespace testsupport
