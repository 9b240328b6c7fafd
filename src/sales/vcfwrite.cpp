/*
 * Builds vCard text from the current address record. vcfwrite reads the fields, escapes the text
 * values with vcfText and passes each finished line through vcfLine, which folds it. Escaping must
 * come before folding, because the added backslashes count towards the line length.
 */
#include "sales/vcfwrite.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/text.h"

namespace veq {

namespace {

// The limit leaves out the closing CR LF.
constexpr std::size_t kMaxOctets = 75;

// UTF-8 continuation bytes have the bit form 10xxxxxx: in "ä" (C3 A4) the test holds for A4 but
// not for C3.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A value that is not text (a web address): line breaks dropped, nothing escaped.
std::string plain(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

std::string vcfText(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            // CR LF is one break and gives a single "\n"; a lone CR or LF gives one as well.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string vcfLine(std::string_view line) {
    std::string out;
    std::size_t room = kMaxOctets;
    while (line.size() > room) {
        // If the octet at the cut continues a character, the cut moves back to its start: a
        // two-octet character at offsets 74 and 75 goes whole to the next line, leaving 74 octets
        // here.
        std::size_t cut = room;
        while (cut > 0 && continuationByte(line[cut])) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // 160 ASCII octets thus split into 75, 74 and 11; exactly 75 are not folded.
        room = kMaxOctets - 1;  // the blank that continues the line counts
    }
    out.append(line);
    out += "\r\n";
    return out;
}

bool vcfwrite(std::string& zieldatei) {
    const dbf::WorkArea& a = dbf::workspace().current();
    // A field the table lacks reads as empty, so customer and supplier tables can share this code.
    auto feld = [&a](const char* name) { return a.hasField(name) ? xb::alltrim(fieldText(a, name)) : std::string(); };
    auto text = [&](const char* name) { return vcfText(feld(name)); };
    // The formatted name a contact list shows: the address line, else the short name.
    std::string fn = feld("ADR1");
    if (fn.empty()) fn = feld("KURZNAME");
    if (fn.empty()) fn = feld("ADR4");
    // The ";" between the parts stay outside vcfText, which would escape them. Empty fields still
    // give their line.
    for (const std::string& line : {
             std::string("BEGIN:VCARD"),
             std::string("VERSION:3.0"),
             std::string("PRODID:-//VEQ//VEQ Auftragsbearbeitung//DE"),
             "FN:" + vcfText(fn),
             "N:" + text("KURZNAME") + ";;;;",
             "ORG:" + text("ADR1"),
             "TEL;TYPE=WORK,VOICE:" + text("TELEFON"),
             "TEL;TYPE=CELL:" + text("FUNKTEL"),
             "ADR;TYPE=WORK:;;" + text("ADR3") + ";" + text("ORT") + ";;" + text("PLZ") + ";",
             "EMAIL;TYPE=INTERNET,PREF:" + text("ADR4"),
             "URL:" + plain(feld("ADR5")),
             std::string("END:VCARD"),
         })
        zieldatei += vcfLine(line);
    return true;
}

}  // namespace veq
