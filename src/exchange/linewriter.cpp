/*
 * Helpers for building document lines from a GAEB file: LineWriter numbers and collects them, set
 * fills their fields, and the checks produce or throw a Refused that names the place in the file.
 */
#include "exchange/linewriter.h"

#include "xb/text.h"

namespace veq::gaeb {

namespace {
constexpr double kLastLineNumber = 999999;
}

std::string lineOf(std::size_t n) { return "Zeile " + std::to_string(n) + ": "; }

Refused withoutEndRecord(std::size_t records) {
    // With no record read there is no line to name, so the prefix is dropped.
    return {(records ? lineOf(records) : std::string()) + "die Datei endet ohne Endesatz \"99\""};
}

Refused wrongLength(std::size_t n, std::size_t length) {
    return {lineOf(n) + "der Satz hat " + std::to_string(length) + " Zeichen, ein Satz von GAEB 90 hat " +
            std::to_string(kRecordLength)};
}

void checkWidth(std::string_view value, long width, const std::string& what, std::size_t where) {
    const std::size_t chars = xb::len(value);
    // A value of exactly `width` characters still fits.
    if (static_cast<long>(chars) <= width) return;
    throw Refused{lineOf(where) + what + " hat " + std::to_string(chars) + " Zeichen, das Dokument fasst nur " +
                  std::to_string(width)};
}

// Overwrites a field already in the line, so that each name set here stands once.
void set(Line& line, const std::string& field, xb::Value value) {
    for (auto& [name, v] : line)
        if (name == field) {
            v = std::move(value);
            return;
        }
    line.emplace_back(field, std::move(value));
}

void LineWriter::advance(double step, std::size_t where) {
    counter_ += step;
    // 999999 itself is still allowed.
    if (counter_ > kLastLineNumber) throw Refused{lineOf(where) + "die Zeilennummern gingen über 999999 hinaus"};
}

Line& LineWriter::append(double step, const std::string& artsch, std::size_t where) {
    // Numbering first means a refused number adds no line.
    advance(step, where);
    lines_.push_back({{"APOS", xb::Value(counter_, 0)}, {"ARTSCH", xb::Value(artsch)}});
    return lines_.back();
}

}  // namespace veq::gaeb
