#pragma once
// Failures of the table engine: damaged files, refused operations, I/O errors.
// Every message names the file it concerns.
#include <stdexcept>
#include <string>

namespace dbf {

class Error : public std::runtime_error {
public:
    Error(std::string file, const std::string& what)
        : std::runtime_error(file + ": " + what), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace dbf
