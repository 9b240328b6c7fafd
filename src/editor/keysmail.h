#pragma once
// A new mail to the job's customer or supplier, the planner or engineering office in
// copy, the job in the subject, handed to the mail program.
#include <string>

namespace veq {

bool mail();

// An address as the mail program gets it: without the character 255 (the hard blank of
// the old code page) and the blanks around it.
std::string mailAddress(std::string_view stored);

}  // namespace veq
