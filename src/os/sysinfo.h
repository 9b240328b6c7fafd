#pragma once
// Facts about this workstation.
#include <string>

namespace os {

// The computer's network name (host name).
std::string computerName();
// The login name of the user running the program.
std::string userName();

}  // namespace os
