#pragma once
// The structure of a table: its fields in stored order.
#include <string>
#include <vector>

namespace dbf {

struct FieldDef {
    std::string name;  // upper case, at most 10 characters
    char type = 'C';   // C, N, D, L, M
    int len = 0;       // C up to 65535 (stored in the length and decimals bytes), N up to 19, D 8, L 1, M 10
    int dec = 0;
    bool operator==(const FieldDef&) const = default;
};

using Structure = std::vector<FieldDef>;

}  // namespace dbf
