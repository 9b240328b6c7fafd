#pragma once
// Index keys as stored in NTX files: fixed-width byte strings compared as bytes.
//   character  code page 850, blank-padded or cut to the key width
//   number     the number's text in the key width with the key's decimals, leading
//              blanks as zeros; a negative number has its digits complemented below
//              "0" so that every key sorts numerically
//   date       JJJJMMTT (eight blanks for the empty date)
//   logical    "T" or "F"
#include <string>
#include <string_view>

#include "xb/value.h"

namespace dbf {

// Throws dbf::Error (without a file name) for a nil or array value.
std::string encodeKey(const xb::Value& v, int keyLen, int keyDec);
std::string encodeNumberKey(double x, int keyLen, int keyDec);
// Reads a numeric key back (for dumps and checks).
double decodeNumberKey(std::string_view key);

// The key width a value's type gives an index without a known width: a text its byte
// length in code page 850, a number 10 (or the wider its scale needs), a date 8, a
// logical 1. keyDec receives the decimals of a number (0 otherwise).
int keyWidth(const xb::Value& v, int* keyDec);

}  // namespace dbf
