#pragma once
// The values a new installation starts from that the program's own rules share: the
// first job number, the supplier of the firm's own articles and the groups a new own
// article is given.
namespace veq {

inline constexpr double kFirstJobNumber = 10000;
inline constexpr const char* kOwnSupplier = "EI";
inline constexpr const char* kOwnProductGroup = "999";  // with the supplier: "EI999"
inline constexpr const char* kOwnGroup = "EI9999";      // discount and calculation group

}  // namespace veq
