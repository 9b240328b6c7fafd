#pragma once
// Failures of the operating-system layer. Every message names the path or
// program it concerns.
#include <stdexcept>
#include <string>

namespace os {

class Error : public std::runtime_error {
public:
    Error(std::string name, const std::string& what)
        : std::runtime_error(name + ": " + what), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace os
