#pragma once
// A folder the start looks at, named in the system's form as the settings keep it, on
// this workstation: a network name ("\\NAS\KUNDEN\") that none of its drives leads to is
// one this workstation does not reach, and the start says so instead of ending on it.
#include <string>

namespace veq {

struct OrdnerHier {
    std::string pfad;   // its path on this machine; empty where it is not reached
    std::string warum;  // why it is not reached (German, for the message); empty where it is
};

OrdnerHier ordnerHier(const std::string& ordner);

}  // namespace veq
