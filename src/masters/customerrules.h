#pragma once
// The rules of the customer master's J/N switches that other dialogs share.
#include <string>

namespace veq {

// "Listenp. als VK J/N": "J", "N" or a blank pass; anything else is refused with the
// message "Zulässige Eingaben sind J/N" (help id H0508, left in `wnr`).
bool xlpvk(const std::string& lpvkdf);

}  // namespace veq
