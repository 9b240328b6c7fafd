#include "exchange/datanormfile.h"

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
    out = VolumeHeader();
    if (rawFirstLine.empty() || rawFirstLine[0] != 'V') return HeaderVerdict::NotDatanorm;
    out.line = xb::toUtf8(rawFirstLine, cp);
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
