#include "frame/passwerf.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <sstream>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::string_view kHeader = "VEQ saved variables 1";
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string normalise(std::string_view password) { return xb::upper(xb::alltrim(password)); }

bool unhex(std::string_view s, std::vector<unsigned char>& out) {
    if (s.size() % 2) return false;
    out.clear();
    auto v = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t k = 0; k < s.size(); k += 2) {
        int hi = v(s[k]), lo = v(s[k + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

std::vector<unsigned char> derive(const std::string& text, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(text.data(), static_cast<int>(text.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, out.data()) != 1)
        throw std::runtime_error("Passwort-Hash konnte nicht gebildet werden");
    return out;
}

// "pbkdf2-sha256$iterations$salt$hash" split into its parts.
bool parse(std::string_view pw, int& iterations, std::vector<unsigned char>& salt, std::vector<unsigned char>& hash) {
    const std::string s = xb::alltrim(pw);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find('$', from)) != std::string::npos; from = at + 1) parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    try {
        iterations = std::stoi(parts[1]);
    } catch (...) {
        return false;
    }
    return iterations > 0 && unhex(parts[2], salt) && unhex(parts[3], hash) && hash.size() == kHashBytes;
}

}  // namespace

std::string passwortDatei() { return netpath("VEQ.XPF", "\\VEQ\\VEQ\\"); }

bool Passwort::set() const { return !xb::alltrim(pw).empty(); }

Passwort pwLesen() {
    Passwort p;
    const std::optional<std::string> text = os::readWholeFile(os::native(passwortDatei()));
    if (!text) return p;
    std::istringstream in(*text);
    p.present = true;
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kHeader) {
        // A file of the older form holds the value alone.
        p.pw = line;
        return p;
    }
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("pw\tC\t", 0) == 0) p.pw = line.substr(5);
    }
    return p;
}

bool pwSchreiben(std::string_view pw) {
    const std::string content = std::string(kHeader) + "\npw\tC\t" + std::string(pw) + "\n";
    return os::writeWholeSharedFileCode(passwortDatei(), content) == os::code::kOk;
}

bool pwEinweg(std::string_view pw) { return xb::alltrim(pw).rfind(kScheme, 0) == 0; }

std::string pwForm(std::string_view password) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1) throw std::runtime_error("Zufallszahlen nicht verfügbar");
    const auto hash = derive(normalise(password), salt, kIterations);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + xb::hexDigits({reinterpret_cast<const char*>(salt.data()), salt.size()}) + "$" +
           xb::hexDigits({reinterpret_cast<const char*>(hash.data()), hash.size()});
}

bool pwGleich(std::string_view typed, std::string_view pw) {
    if (!pwEinweg(pw)) return normalise(typed) == normalise(pw);
    int iterations = 0;
    std::vector<unsigned char> salt, hash;
    if (!parse(pw, iterations, salt, hash)) return false;
    const auto mine = derive(normalise(typed), salt, iterations);
    return CRYPTO_memcmp(mine.data(), hash.data(), hash.size()) == 0;
}

bool pwPruefen(std::string_view typed) {
    const Passwort p = pwLesen();
    if (!p.set()) return true;
    if (!pwGleich(typed, p.pw)) return false;
    // The older plain value does not stay in the clear after its first good check.
    if (!pwEinweg(p.pw)) pwSchreiben(pwForm(typed));
    return true;
}

void passwerf() {
    g<Workstation>().w_rahmtext1 = "Änderung Anwenderpasswort";
    g<Workstation>().w_rahmtext2.clear();
    const Passwort p = pwLesen();
    const bool gesetzt = p.set();
    std::string apw(15, ' '), npw(15, ' ');
    g<DialogState>().wnr = "H3700";
    g<DialogState>().esca = false;
    bool passok = false;
    int umlauf = 1;
    while (!passok) {
        if (umlauf > 3) return;
        const double d = gesetzt ? 1.5 : 0;
        ui::GetList list;
        windowFrame(list).withColours(std::nullopt, g<Workstation>().color2);
        frameLines(list);
        list.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
        if (gesetzt) {
            list.text(8, 5, "Versuch " + xb::padl(std::to_string(umlauf), 10)).withFont(g<Workstation>().textfont1);
            list.text(10, 5, "Altes Passwort eingeben").withFont(g<Workstation>().textfont1);
            list.get(10 + g<Workstation>().hz, 30, ui::anchor(apw, "apw")).withMasked();
        } else if (!p.present) {
            // Said in the window, so that nobody takes the program for protected.
            list.text(8, 5, "Kein Passwort gesetzt: die Passwortdatei ist nicht vorhanden").withFont(g<Workstation>().textfont1);
        }
        list.text(10 + d, 5, "Neues Passwort eingeben").withFont(g<Workstation>().textfont1);
        list.get(10 + d + g<Workstation>().hz, 30, ui::anchor(npw, "npw")).withMasked();
        standardButtons(list);
        g<FrameState>().ctitle.clear();
        if (!ReadGui(list, "Änderung Anwenderpasswort") || g<DialogState>().esca) {
            g<DialogState>().esca = true;
            return;
        }
        if (gesetzt && !pwGleich(apw, p.pw)) {
            nbox(g<Messages>().wz, "H3701", 1, {"Falsches Passwort"});
            ++umlauf;
            continue;
        }
        const bool written = xb::alltrim(npw).empty() ? pwSchreiben("") : pwSchreiben(pwForm(npw));
        if (!written) {
            g<DialogState>().wnr = "H3702";
            nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {"Die Passwortdatei " + passwortDatei() + " konnte nicht geschrieben werden",
                                  "Das bisherige Passwort bleibt gültig"});
            return;
        }
        passok = true;
    }
}

}  // namespace veq
