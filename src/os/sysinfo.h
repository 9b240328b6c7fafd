#pragma once
// Facts about this workstation.
#include <string>

namespace os {

// The computer's network name (host name).
std::string computerName();
// The login name of the user running the program.
std::string userName();
// The login name of the owner of the entry at `nativePath` (a link itself, not what it
// points to), its number where the system knows no name for it; empty when there is no
// entry.
std::string ownerName(const std::string& nativePath);

namespace testing {
// The computer's name computerName() answers, where set: lets a test run a program as
// on a computer the office renamed.
extern std::string computerName;
}  // namespace testing

}  // namespace os
