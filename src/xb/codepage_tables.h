#pragma once
// The upper halves (bytes 0x80 to 0xFF) of the single-byte code pages.
namespace xb::detail {

extern const char16_t kCp437[128];
extern const char16_t kCp850[128];
extern const char16_t kCp1252[128];
extern const char16_t kIso8859_1[128];
extern const char16_t kIso8859_15[128];

}  // namespace xb::detail
