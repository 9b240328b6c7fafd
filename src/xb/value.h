#pragma once
// A value whose type is known only at run time: a field, an expression result,
// a setting read by name.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xb/date.h"

namespace xb {

enum class Type { Nil, Logical, Number, Text, Date, Array };

// A number and its scale (decimal places), so that its plain rendering is exact.
// A field value also carries the field's width (all its characters: sign, digits,
// point and decimals), which str() without a length takes, as the old runtime did;
// a computed value has width 0 and str() gives it ten integer places.
struct Number {
    double value = 0.0;
    int scale = 0;
    int width = 0;
};

class Value;
using Array = std::vector<Value>;

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(Number n) : v_(n) {}
    Value(double d, int scale) : v_(Number{d, scale}) {}
    Value(int i) : v_(Number{static_cast<double>(i), 0}) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNil() const { return type() == Type::Nil; }
    bool isLogical() const { return type() == Type::Logical; }
    bool isNumber() const { return type() == Type::Number; }
    bool isText() const { return type() == Type::Text; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }

    // The old runtime's one-letter type codes: "U", "L", "N", "C", "D", "A".
    char typeCode() const;

    // Accessors; each throws xb::TypeError when the value is of another type.
    bool logical() const;
    double number() const;
    int scale() const;
    const Number& num() const;
    Number& num();
    const std::string& text() const;
    std::string& text();
    Date date() const;
    const Array& array() const;
    Array& array();

    // Deep equality of type and content: texts compared exactly, numbers by value
    // (whatever their scale), arrays element by element.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, bool, Number, std::string, Date, std::shared_ptr<Array>> v_;
};

// A value was used as a type it is not.
class TypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The empty value of a type: nil, false, 0, a text of blanks only (or tabs and line
// ends), the empty date, an empty array.
bool empty(const Value& v);

}  // namespace xb
