#include "common/leitwegid.h"

#include <vector>

#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kLongest = 46;

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return c >= 'A' && c <= 'Z'; }

bool allOf(const std::string& s, bool (*ok)(char)) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

bool alphanumeric(char c) { return digit(c) || letter(c); }

// The remainder by 97 of the number the addresses and `check` spell.
int mod97(const std::string& addresses, const std::string& check) {
    int rest = 0;
    auto add = [&rest](int value) { rest = (rest * (value >= 10 ? 100 : 10) + value) % 97; };
    for (char c : addresses + check) add(digit(c) ? c - '0' : c - 'A' + 10);
    return rest;
}

// The coarse address opens with the code of a state (01 to 16) or the federation's 99;
// how its further digits divide is the receiver's own.
bool stateOrFederation(const std::string& coarse) {
    const int head = (coarse[0] - '0') * 10 + (coarse[1] - '0');
    return (head >= 1 && head <= 16) || head == 99;
}

std::vector<std::string> parts(const std::string& id) {
    std::vector<std::string> out(1);
    for (char c : id) {
        if (c == '-') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

}  // namespace

std::string leitwegIdFault(const std::string& entered) {
    const std::string id = xb::upper(xb::alltrim(entered));
    const std::string named = "Die Leitweg-ID „" + id + "“ ";
    if (id.empty()) return "Die Leitweg-ID fehlt";
    if (xb::len(id) > kLongest)
        return named + "hat " + std::to_string(xb::len(id)) + " Zeichen, höchstens 46 sind möglich";
    for (char c : id)
        if (!alphanumeric(c) && c != '-') return named + "enthält Zeichen außer Buchstaben, Ziffern und „-“";
    const std::vector<std::string> p = parts(id);
    if (p.size() < 2 || p.size() > 3)
        return named + "besteht nicht aus Grobadressierung, Feinadressierung (wahlweise) und Prüfziffer, getrennt durch „-“";
    const std::string& coarse = p.front();
    const std::string& check = p.back();
    if (coarse.size() < 2 || coarse.size() > 12 || !allOf(coarse, digit))
        return named + "hat keine Grobadressierung aus 2 bis 12 Ziffern";
    if (!stateOrFederation(coarse))
        return named + "beginnt nicht mit der Kennzahl eines Bundeslandes (01 bis 16) oder des Bundes (99)";
    const std::string fine = p.size() == 3 ? p[1] : std::string();
    if (p.size() == 3 && (fine.empty() || fine.size() > 30))
        return named + "hat keine Feinadressierung aus 1 bis 30 Buchstaben und Ziffern";
    if (check.size() != 2 || !allOf(check, digit)) return named + "endet nicht mit einer zweistelligen Prüfziffer";
    if (mod97(coarse + fine, check) != 1) {
        const int expected = 98 - mod97(coarse + fine, "00");
        return named + "hat die Prüfziffer " + check + ", richtig ist " + (expected < 10 ? "0" : "") +
               std::to_string(expected);
    }
    return {};
}

}  // namespace veq
