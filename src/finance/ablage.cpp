#include "finance/ablage.h"

#include <fstream>
#include <iterator>

#include "os/filetools.h"
#include "os/path.h"

namespace veq {

namespace {

std::string lesen(const std::string& name) {
    std::ifstream in(os::native(name), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("\x01");
}

}  // namespace

bool geschrieben(const std::string& name, const std::string& bytes) {
    return os::writeWholeSharedFileCode(name, bytes) == os::code::kOk && lesen(name) == bytes;
}

}  // namespace veq
