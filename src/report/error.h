#pragma once
// Failures of the report engine. A form error names the form file and the element of
// the form it concerns, so that whoever keeps the forms finds the place at once.
#include <stdexcept>
#include <string>

namespace report {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FormError : public Error {
public:
    FormError(std::string form, std::string element, const std::string& what)
        : Error(form + ": " + (element.empty() ? std::string() : element + ": ") + what),
          form_(std::move(form)), element_(std::move(element)) {}
    const std::string& form() const { return form_; }
    const std::string& element() const { return element_; }

private:
    std::string form_;
    std::string element_;
};

}  // namespace report
