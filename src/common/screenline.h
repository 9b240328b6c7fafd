#pragma once
// The output of the older functions at a row and column of the character screen. The
// windowed program has no such screen: each output becomes the text of the main
// window's status line, which the frame writes when it registers its actions.
#include <functional>
#include <string>

namespace veq {

// Where the outputs go; empty: nowhere.
std::function<void(const std::string&)>& statusWriter();

// The text written at `row`, `col`: shown on the status line.
void say(double row, double col, const std::string& text);

}  // namespace veq
