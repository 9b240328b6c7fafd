#include "jobtools/insgemei.h"

#include <cmath>
#include <string>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "jobtools/barverkaufzeilen.h"
#include "jobtools/markerlines.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

enum class Layout { Overhead, Project, Discount };

// What the three members differ in.
struct Member {
    const char* word;          // key word of both lines; the wording articles are word + "1", word + "2"
    const char* frameText;
    const char* title;
    const char* percentLabel;
    const char* picture;
    const char* textLabel;     // followed by the line's number
    const char* imBarverkauf;  // what a cash sale can't take
    double sign;               // the discount is stored negated
    bool firmPercent;          // proposes the firm's overhead percentage, else 0
    bool wideBlanks;           // a missing wording starts as 40 blanks, else the text width
    std::size_t helpIndex;     // the editor's help id vwnr<n>
    Layout layout;
};

constexpr Member kOverhead{"INSGEMEIN", "Angabe eines Insgemeinzuschlages mit", "Eingabe Insgemeinzuschlag   ",
                           "Insgemeinzuschlag", "999.99 %", "Insgemeintext ", "kein Insgemeinzuschlag", 1, true, true, 14, Layout::Overhead};
constexpr Member kProject{"PROJEKT", "Angabe eines Projektzuschlages mit", "Eingabe Projektzuschlag   ",
                          "Projektzuschlag", "99.99 %", "Projekttext ", "kein Projektzuschlag", 1, false, false, 15, Layout::Project};
constexpr Member kDiscount{"NACHLASS", "Angabe eines Nachlassprozentsatzes mit", "Eingabe Nachlass   ",
                           "Nachlass in %", "99.9", "Nachlasstext ", "kein Nachlass", -1, false, false, 14, Layout::Discount};

struct PairValues {
    double satz = 0;
    std::string teildf;
    std::string text[4];
};

// The title after the last line's: the number its TEIL begins with, plus one.
std::string nextTitle(const std::string& teil) {
    const std::string t = xb::alltrim(teil);
    std::size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    const double n = digits ? std::stod(t.substr(0, digits)) : 0;
    const std::string next = wholeNumberRounded(n + 1);
    return next.size() < 3 ? xb::padr(next, 3) : next;  // "1000" stays whole
}

void buildDialog(ui::GetList& gl, const Member& m, PairValues& p) {
    const double hz = g<Workstation>().hz;
    frameTop(gl);
    auto textEntry = [&](double labelRow, double entryRow, double col, int n) {
        gl.text(labelRow, 5, m.textLabel + std::to_string(n + 1));
        gl.get(entryRow + hz, col, ui::anchor(p.text[n], "arttext" + std::to_string(n + 1) + "df"));
    };
    switch (m.layout) {
        case Layout::Overhead:
            gl.text(10, 5, m.percentLabel);
            gl.get(10 + hz, 25, ui::anchor(p.satz, "inssatz", 2), m.picture);
            gl.text(11.5, 5, "Titel");
            gl.get(11.5 + hz, 25, ui::anchor(p.teildf, "teildf"));
            textEntry(13, 13, 25, 0);
            textEntry(14.5, 14.5, 25, 1);
            textEntry(16, 16.5, 25, 2);
            textEntry(18, 18.5, 25, 3);
            break;
        case Layout::Project:
            gl.text(10, 5, m.percentLabel);
            gl.get(10 + hz, 20, ui::anchor(p.satz, "inssatz", 2), m.picture);
            gl.text(10, 45, "Titel");
            gl.get(10 + hz, 52, ui::anchor(p.teildf, "teildf"));
            for (int n = 0; n < 4; ++n) textEntry(12 + 1.5 * n, 12 + 1.5 * n, 20, n);
            break;
        case Layout::Discount:
            gl.text(10, 5, m.percentLabel);
            gl.get(10 + hz, 20, ui::anchor(p.satz, "nachsatz", 1), m.picture);
            for (int n = 0; n < 4; ++n) textEntry(11.5 + 1.5 * n, 11.5 + 1.5 * n, 20, n);
            break;
    }
    frameButtons(gl);
}

bool markerPair(const Member& m) {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used()) return false;
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().vwnr[m.helpIndex] + std::string(5, ' ');
    if (!imBarverkaufErlaubt(m.imBarverkauf)) return false;

    // Every line of the key word is replaced, wherever it stands: two pairs of one kind
    // would both be applied.
    const std::vector<std::uint32_t> old = markers::everyLine(doc, m.word);
    const markers::LastLine last = markers::lastLineBesides(doc, old);
    const double first = markers::blockStart(last.apos);
    if (first + 5 > markers::kLastLineNumber) {
        nbox(g<Messages>().wz, ds.wnr, 2, {"Am Ende des Dokuments ist keine Zeilennummer mehr frei,", "es wurde nichts geschrieben"});
        return false;
    }

    PairValues p;
    const std::size_t blank = m.wideBlanks ? 40 : static_cast<std::size_t>(g<Network>().artlaenge);
    for (auto& t : p.text) t = std::string(blank, ' ');
    for (int n = 0; n < 2; ++n)
        if (auto w = markers::wordingOf(m.word + std::to_string(n + 1))) {
            p.text[2 * n] = w->text1;
            p.text[2 * n + 1] = w->text2;
        }
    p.satz = m.firmPercent ? g<FirmSettings>().insdf : 0;
    p.teildf = nextTitle(last.teil);

    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = m.frameText;
    w.w_rahmtext2 = "maximal vier Textzzeilen";
    ds.titelzeile = m.title;
    dbf::workspace().select(area::DOCUMENT);
    ui::GetList gl;
    buildDialog(gl, m, p);
    ds.esca = false;
    if (!ReadGuiPGDN(gl, ds.titelzeile)) {
        ds.esca = true;
        return false;
    }
    const std::string teil = p.teildf;
    const markers::NewLine head = {{"APOS", xb::Value(first, 0)},        {"ARTSCH", xb::Value(m.word)},
                                   {"TEIL", xb::Value(teil)},            {"MENGE", xb::Value(p.satz * m.sign, 2)},
                                   {"GA", xb::Value("N")},               {"ARTTEXT1", xb::Value(p.text[0])},
                                   {"ARTTEXT2", xb::Value(p.text[1])}};
    const markers::NewLine second = {{"APOS", xb::Value(first + 5, 0)}, {"ARTSCH", xb::Value(m.word)},
                                     {"TEIL", xb::Value(teil)},         {"GA", xb::Value("N")},
                                     {"ARTTEXT1", xb::Value(p.text[2])}, {"ARTTEXT2", xb::Value(p.text[3])}};
    return markers::writeBlock(doc, {head, second}, old);
}

}  // namespace

bool insgemei() { return markerPair(kOverhead); }
bool projekt() { return markerPair(kProject); }
bool nachlass() { return markerPair(kDiscount); }

}  // namespace veq
