/*
 * Hands text to one shared, replaceable callback, ignoring row and column.
 */
#include "common/screenline.h"

namespace veq {

std::function<void(const std::string&)>& statusWriter() {
    static std::function<void(const std::string&)> writer;
    return writer;
}

void say(double, double, const std::string& text) {
    if (statusWriter()) statusWriter()(text);
}

}  // namespace veq
