#pragma once
// The cause of a file that could not be written, in the user's words, from the code of
// the file tools (a full disk, a folder that cannot be written or does not exist).
#include <string>

namespace veq {

std::string writeFailure(int code);

}  // namespace veq
