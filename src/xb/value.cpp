/*
 * Reads a value whose type is known only at run time: an accessor asks the variant for its own
 * alternative and returns it, or throws a TypeError naming both types. Equality and the test for
 * emptiness look at type() first, so the accessor they then call always matches. All of it rests
 * on the variant's index, which type() casts straight to Type.
 */
#include "xb/value.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace xb {
namespace {

// Indexed by Type, so the order must follow the enum and the variant's alternatives; typeCode()
// keeps a second table in the same order.
constexpr const char* kTypeNames[] = {"nil", "logical", "number", "text", "date", "array"};

[[noreturn]] void wrongType(Type have, Type want) {
    throw TypeError(std::string("value is ") + kTypeNames[static_cast<int>(have)] + ", not " +
                    kTypeNames[static_cast<int>(want)]);
}

}  // namespace

char Value::typeCode() const {
    static constexpr char codes[] = {'U', 'L', 'N', 'C', 'D', 'A'};
    return codes[v_.index()];
}

bool Value::logical() const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    wrongType(type(), Type::Logical);
}

const Number& Value::num() const {
    if (const Number* n = std::get_if<Number>(&v_)) return *n;
    wrongType(type(), Type::Number);
}

Number& Value::num() {
    if (Number* n = std::get_if<Number>(&v_)) return *n;
    wrongType(type(), Type::Number);
}

double Value::number() const { return num().value; }
int Value::scale() const { return num().scale; }

const std::string& Value::text() const {
    if (const std::string* s = std::get_if<std::string>(&v_)) return *s;
    wrongType(type(), Type::Text);
}

std::string& Value::text() {
    if (std::string* s = std::get_if<std::string>(&v_)) return *s;
    wrongType(type(), Type::Text);
}

Date Value::date() const {
    if (const Date* d = std::get_if<Date>(&v_)) return *d;
    wrongType(type(), Type::Date);
}

const Array& Value::array() const {
    if (const auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return **a;
    wrongType(type(), Type::Array);
}

// Copies of a Value share one array through the shared_ptr, so an element changed here changes in
// all of them.
Array& Value::array() {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&v_)) return **a;
    wrongType(type(), Type::Array);
}

bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Nil: return true;
        case Type::Logical: return logical() == other.logical();
        case Type::Number: return number() == other.number();
        case Type::Text: return text() == other.text();
        case Type::Date: return date() == other.date();
        // Compares the sizes, then the elements through this same operator, so nested arrays are
        // followed down.
        case Type::Array: return array() == other.array();
    }
    return false;
}

namespace {

// Only blanks, tabs and line ends. A field's padding is skipped eight blanks at a time:
// EMPTY() of wide, blank text fields is asked on every line of a report.
bool blank(std::string_view text) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        // i still stands at the start of this word, so the loop below reads its bytes singly: with
        // a tab at offset 10 it goes on from 8.
        if (word != kBlanks) break;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

}  // namespace

bool empty(const Value& v) {
    switch (v.type()) {
        case Type::Nil: return true;
        case Type::Logical: return !v.logical();
        case Type::Number: return v.number() == 0.0;
        case Type::Text: return blank(v.text());
        case Type::Date: return v.date().empty();
        // Only the count matters: an array holding one nil is not empty.
        case Type::Array: return v.array().empty();
    }
    return true;
}

}  // namespace xb
