/*
 * Writes a file, reads it back whole and reports success only when the write returned kOk and the
 * bytes match.
 */
#include "finance/ablage.h"

#include "os/filetools.h"
#include "os/path.h"

namespace veq {

namespace {

std::string lesen(const std::string& name) {
    // A file that cannot be read yields one byte, so it does not pass for an empty one.
    return os::readWholeFile(os::native(name)).value_or(std::string("\x01"));
}

}  // namespace

bool geschrieben(const std::string& name, const std::string& bytes) {
    return os::writeWholeSharedFileCode(name, bytes) == os::code::kOk && lesen(name) == bytes;
}

}  // namespace veq
