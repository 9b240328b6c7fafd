#pragma once
// Single-byte code pages to and from UTF-8. Tables store code page 850; imports
// and exports convert their file's code page on entry and exit.
#include <cstddef>
#include <string>
#include <string_view>

namespace xb {

enum class CodePage { CP850, CP437, CP1252, ISO8859_1, ISO8859_15 };

// Counts characters that had no place in the target and became "?" (an invalid
// UTF-8 byte counts as one such character). Conversions add to it.
struct ConversionStats {
    std::size_t replaced = 0;
};

// Bytes in `cp` to UTF-8. In code page 850 the byte 0xD5 reads as "€" (as code page
// 858 has it). A byte without a character in `cp` becomes "?" and is counted.
std::string toUtf8(std::string_view bytes, CodePage cp, ConversionStats* stats = nullptr);
// UTF-8 to bytes in `cp`; a character the code page lacks becomes "?" and is counted.
std::string fromUtf8(std::string_view text, CodePage cp, ConversionStats* stats = nullptr);

// The same into `out` (replacing its content, reusing its storage): the path of the
// table engine, which converts every field it reads or writes. `stats` adds up.
void toUtf8Into(std::string_view bytes, CodePage cp, std::string& out, ConversionStats* stats = nullptr);
void fromUtf8Into(std::string_view text, CodePage cp, std::string& out, ConversionStats* stats = nullptr);

// A file's bytes past a UTF-8 byte-order mark (editors on other systems write one by
// default): the same file as without it.
inline std::string_view withoutBom(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

}  // namespace xb
