/*
 * Shifts assemble and split the numbers byte by byte, so neither the host's byte order nor the
 * alignment of p matters.
 */
#pragma once
// Little-endian numbers in headers and pages of the engine's files.
#include <cstdint>

namespace dbf {

inline std::uint16_t rd16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t rd32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
// Takes 32 bits but stores only the low 16: 0x12345 is written as 45 23.
inline void wr16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void wr32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace dbf
