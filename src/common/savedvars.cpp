/*
 * Converts globals to a text file and back: a header line, then one line per variable with name,
 * type letter and value separated by tabs. saveVariables renders each value through renderValue;
 * restoreVariables takes each line through admission, name lookup, unescape and parseValue before
 * setGlobal. A line failing any of these goes into skipped and reading continues.
 */
#include "common/savedvars.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "os/filetools.h"
#include "os/path.h"
#include "state/globalnames.h"

namespace veq {

namespace {

constexpr std::string_view kHeader = "VEQ saved variables 1";

// Tabs and line ends inside a value would break the line format, so they become two visible
// characters. The backslash is doubled so that unescape can tell a real one from an escape.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// Reverses escape and accepts only its four sequences. On false, out may hold the part decoded so
// far, so callers must not use it.
bool unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the last character has no partner and makes the value invalid.
        if (++i == s.size()) return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

// A value of the file: C text, N number, L logical ("T"/"F").
bool parseValue(char type, const std::string& text, xb::Value& v) {
    switch (type) {
    case 'C': v = xb::Value(text); return true;
    case 'L':
        if (text != "T" && text != "F") return false;
        v = xb::Value(text == "T");
        return true;
    case 'N': {
        // As the writer renders numbers: no blanks, hexadecimal, "nan" or "inf".
        if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        // strtod must consume the whole text: "1.5-2" has only permitted characters but stops
        // after 1.5. The finite check rejects overflow such as "1e999".
        if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
        auto dot = text.find('.');
        // The digits after the point give the decimals: "12.50" has length 5 and its point at 2,
        // so 5 - 2 - 1 = 2.
        v = xb::Value(d, dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1));
        return true;
    }
    default: return false;
    }
}

std::string renderValue(const xb::Value& v, char& type) {
    if (v.isLogical()) {
        type = 'L';
        return v.logical() ? "T" : "F";
    }
    if (v.isNumber()) {
        type = 'N';
        std::ostringstream os;
        // The stream's default of six digits would turn 1234567 into 1.23457e+06 and lose the last
        // digits.
        os.precision(15);
        os << v.number();
        return os.str();
    }
    type = 'C';
    return escape(v.text());
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

RestoreResult restoreVariables(const std::string& file, const std::function<bool(std::string_view)>& admit) {
    RestoreResult result;
    const std::optional<std::string> text = os::readWholeFile(os::native(file));
    if (!text) return result;
    std::istringstream in(*text);
    std::string line;
    if (!std::getline(in, line)) return result;
    // getline leaves the carriage return of a CRLF line end in place. One belonging to a value is
    // not lost here, because the writer escapes it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kHeader) return result;
    result.read = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto t1 = line.find('\t');
        auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        // Exactly one type character must stand between the tabs: in "sliste", tab, "C", tab, the
        // tabs are at 6 and 8. Without a first tab, t2 is npos too.
        if (t2 == std::string::npos || t2 != t1 + 2) {
            result.skipped.push_back(line);
            continue;
        }
        const std::string name = lowerAscii(line.substr(0, t1));
        const char type = line[t1 + 1];
        std::string text;
        xb::Value v;
        auto ref = globalByName(name);
        // The order matters: ref is tested before it is dereferenced, and setGlobal runs last, so
        // a refused name or bad value leaves the global untouched.
        if (!admit(name) || !ref || !unescape(std::string_view(line).substr(t2 + 1), text) ||
            !parseValue(type, text, v) || !setGlobal(*ref, v)) {
            result.skipped.push_back(name);
            continue;
        }
        result.restored.push_back(name);
    }
    return result;
}

bool saveVariables(const std::string& file, std::string_view prefix) {
    std::string content = std::string(kHeader) + '\n';
    for (const auto& name : globalNames(prefix)) {
        char type = 'C';
        std::string value = renderValue(globalValue(*globalByName(name)), type);
        content += name + '\t' + type + '\t' + value + '\n';
    }
    return os::writeWholeSharedFileCode(file, content) == os::code::kOk;
}

// These rules compare exactly and rely on restoreVariables having lowered the name first.
bool uncName(std::string_view name) { return name == "unc" || name == "uncs" || name == "uncl"; }
// Names shorter than seven characters are fine: substr returns what there is and the comparison
// fails.
bool masktextName(std::string_view name) { return name.substr(0, 7) == "masktex"; }
bool listeName(std::string_view name) { return name == "sliste"; }
bool veqnetName(std::string_view name) { return name == "netz" || name == "netdf" || name == "locktime"; }

}  // namespace veq
