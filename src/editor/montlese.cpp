/*
 * Turns the hours booked for the open job into document lines in stages: MONTLESE() makes the
 * tables ready, gatherFitterHours() sums the bookings, montanzeige() shows the sums and asks how
 * to write them, and writeLines() replaces the earlier lines. The helpers share the work areas of
 * the bookings, the fitter names and the articles, and set the index order they need before they
 * seek. The document has to be selected again after tablesReady(), which selects the article
 * master.
 */
#include "editor/montlese.h"

#include <filesystem>
#include <map>
#include <optional>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/keys.h"
#include "editor/linefields.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/fitters.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Fourteen characters, the length writeLines() compares, so blanks that pad the key field do not
// matter; this key alone marks a line as replaceable.
const char* const kKeyword = "MONTEURSTUNDEN";

// Puts the order whose index file is `name` in control: the fitter tables are addressed
// by their index names, whatever order the opener gave them.
void orderNamed(dbf::WorkArea& a, std::string_view name) {
    for (int i = 1; i <= a.orderCount(); ++i) {
        const std::string stem = std::filesystem::path(a.orderInfo(i).path).stem().string();
        if (xb::upper(stem) == xb::upper(name)) {
            a.setOrder(i);
            return;
        }
    }
}

bool say(const std::string& text) {
    g<Messages>().msg1 = text;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {text});
    return false;
}

// The fitter tables and the article master ready: a missing file ends the action.
bool tablesReady() {
    const Folders& f = g<Folders>();
    const std::vector<std::pair<const char*, std::string>> files = {
        {"MONTEUR", f.montpfad}, {"MONTNAME", f.montpfad}, {"MONTFIK1", f.stpfad}, {"ARTIKEL", f.pfad}};
    for (const auto& [name, folder] : files)
        if (!os::isFile(os::native(netpath(name, folder) + ".dbf")))
            return say("Datei " + std::string(name) + ".dbf existiert nicht - keine Monteurstunden eingelesen");
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& articles = ws.select(area::ARTIKEL);
    if (!articles.used() && !netopen("ARTIKEL", "S", 6, g<Network>().netdf, f.pfad,
                                     {"ARTIKEL", "ARTTEXT", "ARTLIEF", "ARTWG", "ARTTEXT2", "ARTRG"}, "A"))
        return false;
    // The action's own answer is not consulted: what counts is whether both fitter tables are open
    // afterwards.
    callAction("montex");
    return ws.area(area::MONTEUR).used() && ws.area(area::MONTNAME).used();
}

struct Fitter {
    std::string name, artsch;
    int group = 0;
    double ownRate = 0;
};

// An unknown code gives an empty Fitter with group 0 and own rate 0, for which groupRate() falls
// back to the document's minute price.
Fitter fitter(const std::string& code) {
    dbf::WorkArea& names = dbf::workspace().area(area::MONTNAME);
    Fitter out;
    orderNamed(names, "MONTNAME");
    if (!names.seek(xb::Value(code))) return out;
    out.name = fieldText(names, "NAME");
    out.artsch = fieldText(names, "MONTARTSCH");
    out.group = static_cast<int>(xb::val(fieldText(names, "LGRUPPE")).value);
    if (names.hasField("MTLOHN")) out.ownRate = fieldNumber(names, "MTLOHN");
    return out;
}

// Groups 1 to 6 take slots 0 to 5 of the rates; other numbers, such as 0 for no group, take the
// minute price times 60: 0.80 a minute gives 48 an hour.
double groupRate(int group) {
    if (group <= 0 || group > 6) return g<DocumentContext>().pmindf * 60;
    return g<Fitters>().dgruppe[static_cast<std::size_t>(group - 1)];
}

// Right-aligned in five places, the form VORGANG is compared with: job 1234 becomes " 1234" with
// its leading blank.
std::string jobKey(double job) { return xb::right(xb::str(job, 10, 0), 5); }

// Adds to the totals in m without resetting them, so it may run only once for each gathering.
void overviewTexts(Montlese& m) {
    const Session& s = g<Session>();
    for (FitterHours& f : m.fitters) {
        f.mlohn = f.msumme * f.rate();
        const std::string rateText =
            f.montlohn != 0 ? xb::str(f.montlohn, 6, 2) : zahlstr(xb::Value(f.mstdsatz, 2), 2, 0, 2, s.dz);
        const long pad = std::max(0L, 3 - static_cast<long>(xb::len(xb::alltrim(f.monteur))));
        f.ganztext = f.monteur + xb::space(pad) + "  " + zahlstr(xb::Value(f.msumme, 2), 2, 0, 3, s.dz) + "Stunden à " +
                     rateText + " " + s.waehrungdf + " = " + zahlstr(xb::Value(f.mlohn, 2), 2, 0, 5, s.dz) + " " +
                     s.waehrungdf;
        m.mlohns += f.mlohn;
        m.msummes += f.msumme;
    }
    m.sganztext = "Gesamtsumme           " + zahlstr(xb::Value(m.msummes, 1), 1, 0, 3, s.dz) + "Stunden   " +
                  zahlstr(xb::Value(m.mlohns, 2), 2, 0, 5, s.dz) + " " + s.waehrungdf;
}

// The article's two texts; none when the number is not in the article master.
std::optional<std::pair<std::string, std::string>> articleTexts(const std::string& artsch, bool prefix) {
    dbf::WorkArea& articles = dbf::workspace().area(area::ARTIKEL);
    articles.setOrder(1);
    if (prefix) {
        // The soft seek stops at the next higher key when nothing matches, so the beginning of the
        // key found decides whether the article counts.
        articles.seek(xb::Value(artsch), true);
        if (articles.eof() || xb::left(fieldText(articles, "ARTSCH"), static_cast<long>(xb::len(artsch))) != artsch)
            return std::nullopt;
    } else if (!articles.seek(xb::Value(artsch))) {
        return std::nullopt;
    }
    return std::make_pair(fieldText(articles, "ARTTEXT1"), fieldText(articles, "ARTTEXT2"));
}

// One wage line still to be written: lohn is the rate for an hour, not the wage of the line, and
// group ends up in MIN2.
struct NewLine {
    double menge = 0, lohn = 0;
    int group = 0;
    std::string text1, text2;
};

std::vector<NewLine> perFitter(const Montlese& m) {
    std::vector<NewLine> out;
    for (const FitterHours& f : m.fitters) {
        const auto texts = articleTexts(f.montschl, false);
        NewLine l{f.msumme, f.rate(), f.mgrkz, {}, {}};
        if (texts) {
            l.text1 = xb::ltrim(texts->first);
            l.text2 = texts->second;
        } else {
            // Without a wage article in the master, characters 2 to 6 of its number serve as the
            // fitter code, as in "L" followed by the code, to find the name.
            const std::string name = fitter(xb::substr(f.montschl, 2, 5)).name;
            l.text1 = xb::alltrim(m.arttext1df) + " " + xb::alltrim(name.empty() ? " " : name);
            l.text2 = m.arttext2df;
        }
        out.push_back(l);
    }
    return out;
}

std::vector<NewLine> perBooking(const Montlese& m, double job) {
    std::map<std::string, const FitterHours*> gathered;
    for (const FitterHours& f : m.fitters) gathered[f.monteur] = &f;
    dbf::WorkArea& hours = dbf::workspace().area(area::MONTEUR);
    orderNamed(hours, "MONTAUF");
    std::vector<NewLine> out;
    // This order is sought by number while VORGANG is read as text, hence val() in the end test.
    // fitter() moves only the names table, so the walk through the bookings is not disturbed.
    for (hours.seek(xb::Value(job, 0)); !hours.eof() && xb::val(fieldText(hours, "VORGANG")).value == job; hours.skip()) {
        const std::string code = fieldText(hours, "MONTNAME");
        const Fitter who = fitter(code);
        const auto known = gathered.find(code);
        // The same rate as the line per fitter: the fitter's own where there is one.
        const double rate = known != gathered.end() ? known->second->rate() : groupRate(who.group);
        const std::string date = xb::dtoc(hours.fieldGet("DATUM").date(), true);
        NewLine l{fieldNumber(hours, "ZEIT"), rate, who.group, {}, {}};
        // Here the article is sought by "L" and the code instead of the fitter's MONTARTSCH, and
        // the booking's date goes behind the second text.
        if (const auto texts = articleTexts("L" + xb::alltrim(code), true)) {
            l.text1 = xb::ltrim(texts->first);
            l.text2 = xb::ltrim(xb::alltrim(texts->second) + " " + date);
        } else {
            l.text1 = xb::alltrim(m.arttext1df) + " " + xb::alltrim(who.name);
            l.text2 = xb::ltrim(xb::alltrim(m.arttext2df) + " " + date);
        }
        out.push_back(l);
    }
    return out;
}

// The new lines after the old ones are taken away only once every new line stands.
void writeLines(Vormaske& v, dbf::WorkArea& doc, const std::vector<NewLine>& lines) {
    // The record numbers are noted before anything is appended, because the new lines carry the
    // same keyword and could not be told from the old ones afterwards.
    std::vector<std::uint32_t> old;
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (xb::left(lineText(doc, "ARTSCH"), 14) == kKeyword) old.push_back(static_cast<std::uint32_t>(doc.recno()));
    for (const NewLine& l : lines) {
        doc.appendBlank();
        // The counter belongs to the editor state and stays advanced: from 100, three lines get
        // 105, 110 and 115, the range MONTLESE() had checked.
        v.aposdf += 5;
        doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
        doc.fieldPut("ARTSCH", xb::Value(kKeyword));
        doc.fieldPut("ME", xb::Value("Std"));
        doc.fieldPut("MENGE", xb::Value(l.menge, 2));
        doc.fieldPut("LOHN", xb::Value(xb::round(l.lohn, 2), 2));
        putLinePrices(doc, 1, 0, 0);
        doc.fieldPut("GA", xb::Value("L"));
        doc.fieldPut("TEIL", xb::Value(v.teildf));
        doc.fieldPut("MIN", xb::Value(0.0, 3));
        if (doc.hasField("MIN2")) doc.fieldPut("MIN2", xb::Value(static_cast<double>(l.group), 0));
        doc.fieldPut("ARTTEXT1", xb::Value(l.text1));
        doc.fieldPut("ARTTEXT2", xb::Value(l.text2));
    }
    // A break between the two commits leaves old and new lines side by side instead of none.
    doc.commit();
    for (std::uint32_t r : old) {
        doc.goTo(r);
        doc.deleteRecord();
    }
    doc.commit();
}

}  // namespace

// Relies on the order MONTVN bringing a job's bookings together by fitter, since each change of
// code starts a new entry: bookings of 4 and 3.5 hours in a row become one sum of 7.5.
Montlese gatherFitterHours(double job) {
    Montlese m;
    dbf::WorkArea& hours = dbf::workspace().area(area::MONTEUR);
    orderNamed(hours, "MONTVN");
    const std::string key = jobKey(job);
    // The soft seek may land on another job's booking; the loop then ends at once and the list of
    // fitters stays empty.
    hours.seek(xb::Value(key), true);
    while (!hours.eof() && fieldText(hours, "VORGANG") == key) {
        FitterHours f;
        f.monteur = fieldText(hours, "MONTNAME");
        const Fitter who = fitter(f.monteur);
        f.mgrkz = who.group;
        f.mstdsatz = groupRate(who.group);
        f.montschl = xb::padr(who.artsch, 15);
        f.montlohn = who.ownRate;
        // This loop stops on the next fitter's first booking or behind the job, which is why the
        // outer loop does not skip.
        for (; !hours.eof() && fieldText(hours, "VORGANG") == key && fieldText(hours, "MONTNAME") == f.monteur;
             hours.skip())
            f.msumme += fieldNumber(hours, "ZEIT");
        m.fitters.push_back(f);
    }
    overviewTexts(m);
    return m;
}

bool montanzeige(Montlese& m) {
    DialogState& ds = g<DialogState>();
    const Workstation& w = g<Workstation>();
    ds.wnr = g<DocumentContext>().vwnr[16] + "     ";
    // The rows below the list move down with the number of fitters: with two, the fitters stand at
    // 4.5 and 6, the total at 9, the question at 11 and the buttons at 14.
    const double n = static_cast<double>(m.fitters.size());
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Übersicht der Monteurstunden   ");
    for (std::size_t i = 0; i < m.fitters.size(); ++i)
        gl.text(3 + 1.5 * static_cast<double>(i + 1), 5, m.fitters[i].ganztext);
    gl.text(4.5 + 1.5 * (n + 1), 5, m.sganztext);
    gl.text(6.5 + 1.5 * (n + 1), 5, "Einzelne Montagen einlesen J/N       ");
    // The picture "!" turns the entry into upper case and only J or N is accepted, so MONTLESE()
    // can simply compare with "N".
    gl.get(6.5 + 1.5 * (n + 1) + w.hz, 38, ui::anchor(m.meinzel, "meinzel"), "!").withValid(oneOf(m.meinzel, "JN"));
    gl.button(9.5 + 1.5 * (n + 1), 1, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    gl.button(9.5 + 1.5 * (n + 1), w.button1 + 4, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
    ds.esca = !ok;
    return ok;
}

void MONTLESE(Vormaske& v) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.select(v.vorselect);
    // Read from the current line before writeLines() moves the table; each new line gets this
    // TEIL.
    v.teildf = lineText(doc, "TEIL");
    g<Workstation>().w_rahmtext1 = "Einlesen der Monteurstunden";
    g<Workstation>().w_rahmtext2 = "";
    const bool ready = tablesReady();
    ws.select(v.vorselect);
    if (!ready) return;
    const double job = g<Session>().nummerdf;
    Montlese m = gatherFitterHours(job);
    // The article MONTEUR1 supplies the texts for fitters without a wage article of their own; if
    // it is not found, the second text stays empty.
    if (const auto texts = articleTexts(xb::padr("MONTEUR1", 15), false)) {
        m.arttext1df = texts->first;
        m.arttext2df = texts->second;
    } else {
        m.arttext1df = "Monteur ";
    }
    // montanzeige() takes a set esca for a refusal, so an earlier one is cleared first; the reset
    // after it keeps a cancelled overview from counting as a cancel in the editor.
    g<DialogState>().esca = false;
    const bool confirmed = montanzeige(m);
    g<DialogState>().esca = false;
    if (confirmed) {
        const std::vector<NewLine> lines = m.meinzel == "N" ? perFitter(m) : perBooking(m, job);
        const double first = v.aposdf + 5, last = v.aposdf + 5 * static_cast<double>(lines.size());
        // With nothing booked there are no line numbers to check, and writeLines() merely removes
        // the earlier lines.
        if (lines.empty() || numbersAccepted(doc, first, last, "Einlesen der Monteurstunden", kKeyword))
            writeLines(v, doc, lines);
    }
    ws.area(area::MONTEUR).close();
    ws.select(v.vorselect);
}

}  // namespace veq
