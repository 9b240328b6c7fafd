#pragma once
// Small tables for the dialog tests, written in a temporary folder that goes away
// with the test. A table of NR (N 6) and NAME (C 10) records can also be written
// directly as a file, which makes a table of any size at once.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/tempdir.h"  // also reached from bench/
#include "dbf/table.h"
#include "dbf/workspace.h"

namespace uitest {

// A temporary folder whose tables are closed before it goes.
class TempDir : public testsupport::TempDir {
public:
    ~TempDir() { dbf::workspace().closeAll(); }
};

// NR = 1..n, NAME = "N" + the number, written as a dBASE III file.
inline void writeNumbered(const std::string& path, std::uint32_t n) {
    const int recLen = 1 + 6 + 10;
    const int hdrLen = 32 + 2 * 32 + 1;
    std::vector<unsigned char> h(static_cast<std::size_t>(hdrLen), 0);
    h[0] = 0x03;
    h[1] = 124; h[2] = 1; h[3] = 1;
    for (int i = 0; i < 4; ++i) h[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(n >> (8 * i));
    h[8] = hdrLen & 0xFF; h[9] = hdrLen >> 8;
    h[10] = recLen & 0xFF; h[11] = recLen >> 8;
    auto field = [&](int k, const char* name, char type, int len) {
        unsigned char* f = &h[32 + static_cast<std::size_t>(k) * 32];
        for (int i = 0; name[i]; ++i) f[i] = static_cast<unsigned char>(name[i]);
        f[11] = static_cast<unsigned char>(type);
        f[16] = static_cast<unsigned char>(len);
    };
    field(0, "NR", 'N', 6);
    field(1, "NAME", 'C', 10);
    h[static_cast<std::size_t>(hdrLen) - 1] = 0x0D;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(h.data()), hdrLen);
    std::string rec;
    char buf[32];
    for (std::uint32_t i = 1; i <= n; ++i) {
        std::snprintf(buf, sizeof buf, " %6u%-10s", i, ("N" + std::to_string(i)).c_str());
        rec.append(buf, static_cast<std::size_t>(recLen));
    }
    rec.push_back(0x1A);
    out.write(rec.data(), static_cast<std::streamsize>(rec.size()));
}

// Opens the table in work area `area` and selects it.
inline dbf::WorkArea& openIn(int area, const std::string& path) {
    dbf::WorkArea& a = dbf::workspace().select(area);
    a.open(path, {}, dbf::OpenMode::Exclusive);
    a.goTop();
    return a;
}

}  // namespace uitest
