#include "exchange/datanormfile.h"

#include <cstdint>
#include <cstring>

#include "xb/text.h"

namespace veq {

std::size_t eachLine(std::string_view file, const std::function<bool(std::string_view, std::size_t)>& line) {
    const char* p = file.data();
    const char* end = p + file.size();
    std::size_t number = 0;
    while (p < end) {
        // The first CR or LF: memchr for the LF (the common end), then a CR before it.
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(stop - p)));
        const char* lineEnd = cr ? cr : stop;
        ++number;
        if (!line(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), number)) return number;
        if (cr) {
            p = cr + 1;
            if (p < end && *p == '\n') ++p;
        } else {
            p = lf ? lf + 1 : end;
        }
    }
    return number;
}

bool blankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view firstLine(std::string_view file) {
    std::string_view out;
    eachLine(file, [&](std::string_view l, std::size_t) {
        out = l;
        return false;
    });
    return out;
}

namespace {

// Fields 1 to n, then the rest, each handed to `take` with its place.
template <class Take>
void splitFields(std::string_view text, int n, Take take) {
    int taken = 0;
    std::size_t at = 0;
    while (taken < n) {
        const std::size_t sep = text.find(';', at);
        if (sep == std::string_view::npos) break;
        take(taken++, text.substr(at, sep - at));
        at = sep + 1;
    }
    take(taken, text.substr(std::min(at, text.size())));
}

}  // namespace

void blocklese(std::string_view text, int n, std::vector<std::string_view>& out) {
    out.assign(static_cast<std::size_t>(n) + 1, std::string_view());
    splitFields(text, n, [&](int i, std::string_view f) { out[static_cast<std::size_t>(i)] = f; });
}

void blocklese(std::string_view text, int n, std::vector<std::string>& out) {
    out.resize(static_cast<std::size_t>(n) + 1);
    int next = 0;
    splitFields(text, n, [&](int i, std::string_view f) {
        out[static_cast<std::size_t>(i)].assign(f);
        next = i + 1;
    });
    for (std::size_t i = static_cast<std::size_t>(next); i < out.size(); ++i) out[i].clear();
}

std::vector<std::string> blocklese(std::string_view text, int n) {
    std::vector<std::string> out;
    blocklese(text, n, out);
    return out;
}

xb::CodePage sourceCodePage(std::string_view cansi) {
    return xb::rtrim(cansi) == "J" ? xb::CodePage::CP1252 : xb::CodePage::CP850;
}

bool otherCodePageLikelier(std::string_view bytes, xb::CodePage cp) {
    // ä ö ü Ä Ö Ü ß in each.
    constexpr std::string_view in850 = "\x84\x94\x81\x8e\x99\x9a\xe1";
    constexpr std::string_view in1252 = "\xe4\xf6\xfc\xc4\xd6\xdc\xdf";
    std::size_t dos = 0, windows = 0;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) continue;
        dos += in850.find(c) != std::string_view::npos;
        windows += in1252.find(c) != std::string_view::npos;
    }
    const bool read850 = cp == xb::CodePage::CP850;
    const std::size_t own = read850 ? dos : windows, other = read850 ? windows : dos;
    return other >= 3 && other > 4 * own;
}

std::string_view beforeEndByte(std::string_view file, std::size_t& ignored) {
    ignored = 0;
    const std::size_t end = file.find('\x1a');
    if (end == std::string_view::npos) return file;
    for (char c : file.substr(end))
        if (c != '\r' && c != '\n' && c != '\x1a') ++ignored;
    return file.substr(0, end);
}

namespace {

// Walks `bytes` as UTF-8: `sequence` is told each character beyond ASCII (true) and each
// byte that is none (false); it answers false to stop.
template <class Seen>
void walkUtf8(std::string_view bytes, Seen sequence) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: the common case.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t more = 0;
        unsigned least = 0;
        if (c >= 0xC2 && c <= 0xDF) more = 1, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) more = 2, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) more = 3, least = 0x10000;
        bool valid = more > 0 && i + more < n;
        unsigned cp = c & (0x3F >> more);
        for (std::size_t k = 1; valid && k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!sequence(valid, i)) return;
        i += valid ? more + 1 : 1;
    }
}

}  // namespace

std::size_t invalidUtf8At(std::string_view bytes) {
    std::size_t at = std::string_view::npos;
    walkUtf8(bytes, [&](bool valid, std::size_t i) {
        if (!valid) at = i;
        return valid;
    });
    return at;
}

bool utf8Text(std::string_view bytes) {
    std::size_t valid = 0, invalid = 0;
    walkUtf8(bytes, [&](bool ok, std::size_t) {
        ++(ok ? valid : invalid);
        return true;
    });
    return valid > invalid;
}

void SourceText::into(std::string_view bytes, std::string& out) const {
    if (utf8) out.assign(bytes);
    else xb::toUtf8Into(bytes, cp, out);
}

std::string SourceText::operator()(std::string_view bytes) const {
    std::string out;
    into(bytes, out);
    return out;
}

bool utf8Line(std::string_view line) {
    bool beyondAscii = false;
    bool valid = true;
    walkUtf8(line, [&](bool ok, std::size_t) {
        beyondAscii = true;
        valid = ok;
        return ok;
    });
    return beyondAscii && valid;
}

SourceText SourceText::forLine(std::string_view line) const {
    if (utf8 || !utf8Line(line)) return *this;
    return {cp, true};
}

bool hasControls(std::string_view line) {
    const char* p = line.data();
    const std::size_t n = line.size();
    std::size_t i = 0;
    // Eight bytes at a time: whether any is below 0x20 (a tab then looked at byte by byte).
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (((w - ones * 0x20) & ~w & highs) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (static_cast<unsigned char>(p[k]) < 0x20 && p[k] != '\t') return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) < 0x20 && p[i] != '\t') return true;
    return false;
}

std::size_t mapControls(std::string& line) {
    if (!hasControls(line)) return 0;
    std::string out;
    std::size_t mapped = 0;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t') {
            out += c;
            continue;
        }
        ++mapped;
        out += u == 7 ? "·" : u == 20 ? "¶" : u == 21 ? "§" : " ";
    }
    line = std::move(out);
    return mapped;
}

std::size_t blankControls(std::string& line) {
    std::size_t mapped = 0;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            c = ' ';
            ++mapped;
        }
    return mapped;
}

std::string visibleBytes(std::string_view bytes, bool beyondAscii) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7F || (beyondAscii && c >= 0x80)) {
            out += '<';
            out += hex[c >> 4];
            out += hex[c & 15];
            out += '>';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool FileKind::priceFile() const { return datei.rfind("DATPREIS", 0) == 0; }
bool FileKind::groupFile() const { return erw == "WRG"; }
bool FileKind::discountFile() const { return erw == "RAB"; }
bool FileKind::articleFile() const { return !priceFile() && !groupFile() && !discountFile(); }

FileKind fileKind(std::string_view datei3) {
    FileKind k;
    // The name after the last folder separator, at most 50 characters.
    std::string name(datei3);
    if (const std::size_t at = name.find_last_of("\\/"); at != std::string::npos) name = name.substr(at + 1);
    name = xb::left(name, 50);
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        k.erw = xb::upper(xb::left(name.substr(dot + 1), 3));
        name = name.substr(0, dot);
    }
    k.datei = xb::upper(name);
    return k;
}

bool VolumeHeader::showRights() const { return xb::upper(xb::left(rights, 9)) != "COPYRIGHT"; }

namespace {

std::string dm(const std::string& currency) { return xb::rtrim(currency) == "DEM" ? "DM" : currency; }

// TTMMJJ, or TT.MM.JJ, the year placed by the epoch 1950.
xb::Date version4Date(const std::string& line) {
    const std::string d = xb::substr(line, 3, 6);
    std::string text = xb::substr(d, 1, 2) + "." + xb::substr(d, 3, 2) + "." + xb::substr(d, 5, 2);
    if (xb::substr(d, 3, 1) == "." && xb::substr(d, 6, 1) == ".") text = xb::substr(line, 3, 8);
    for (char c : text)
        if (c != '.' && (c < '0' || c > '9')) return {};
    return xb::ctod(text);
}

xb::Date version5Date(const std::string& field) {
    if (field.size() != 8) return {};
    for (char c : field)
        if (c < '0' || c > '9') return {};
    return xb::stod(field);
}

}  // namespace

HeaderVerdict readHeader(std::string_view rawFirstLine, xb::CodePage cp, bool endedByCr, VolumeHeader& out) {
    return readHeader(rawFirstLine, SourceText{cp, false}, endedByCr, out);
}

HeaderVerdict readHeader(std::string_view rawFirstLine, const SourceText& text, bool endedByCr, VolumeHeader& out) {
    out = VolumeHeader();
    if (rawFirstLine.empty() || rawFirstLine[0] != 'V') return HeaderVerdict::NotDatanorm;
    out.line = text(rawFirstLine);
    out.proposal = xb::substr(out.line, 9, 2);
    if (xb::substr(out.line, 124, 2) == "04") {
        out.dataversion = '4';
        out.currencyShown = xb::substr(out.line, 126, 3);
        out.waehrungdf = dm(out.currencyShown);
        out.shown = xb::alltrim(xb::substr(out.line, 3, 126));
        out.datumdf = xb::substr(out.line, 3, 6);
        out.datumneu = version4Date(out.line);
        return HeaderVerdict::Ok;
    }
    const std::vector<std::string> f = blocklese(out.line, 15);
    auto field = [&](int n) { return f[static_cast<std::size_t>(n - 1)]; };
    if (field(2) != "050") return HeaderVerdict::NotVersion5;
    out.dataversion = '5';
    out.datumdf = field(4);
    out.currencyShown = field(5);
    out.waehrungdf = dm(field(5));
    out.datumneu = version5Date(field(4));
    out.dateninhalt = field(6);
    out.rights = field(7);
    for (int i = 0; i < 7; ++i) out.hanschrift[static_cast<std::size_t>(i)] = field(9 + i);
    out.ohnetrenn = !endedByCr;
    return HeaderVerdict::Ok;
}

std::string supplierProposal(const VolumeHeader& h) {
    const std::string p = h.proposal;
    if (p.empty() || p[0] < 'A' || p[0] > 'Z') return {};
    return xb::upper(p);
}

}  // namespace veq
