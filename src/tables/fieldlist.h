#pragma once
// The two steps the layouts of the print, list, order and GAEB tables are written in.
#include <string>

#include "dbf/structure.h"

namespace veq {

// Appends the field `name` to the layout `s`.
inline void add(dbf::Structure& s, std::string name, char type, int len, int dec = 0) {
    s.push_back({std::move(name), type, len, dec});
}

// Appends the fields stem+from … stem+to ("TEXT1" … "TEXT5"), all of one type and width.
inline void numbered(dbf::Structure& s, const std::string& stem, int from, int to, char type, int len,
                     int dec = 0) {
    for (int n = from; n <= to; ++n) add(s, stem + std::to_string(n), type, len, dec);
}

}  // namespace veq
