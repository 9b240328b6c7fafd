/*
 * Reads the composition of a group article from GRUPPART and writes it into the document as lines.
 * The dialog function settles the mode and title, then the reader collects and prices the members,
 * turns each into a list of field names and values, checks the numbers against the document's
 * field sizes and only then writes. The entered line must be the current record of the document
 * area and `v.aposdf` its line number. The helpers share the open work areas and move their record
 * pointers, so values are copied out of a record before the next seek in that area.
 */
#include "editor/grvorein.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/fixednumber.h"
#include "dbf/structure.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/summzeige.h"
#include "editor/vorver.h"
#include "os/filetools.h"
#include "print/walkroutines.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

// A table of the article master's folder open in its area; false (after a message) when
// it is not there.
bool ready(int areaNo, const std::string& name) {
    dbf::Workspace& ws = dbf::workspace();
    // An area already in use counts as ready and stays as it is; only an unused one is opened.
    if (ws.area(areaNo).used()) return true;
    const std::string path = netpath(name, g<Folders>().veqpfad);
    if (!os::isFile(path + ".dbf") && !os::isFile(path + ".DBF")) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Tabelle " + name + " nicht vorhanden"});
        return false;
    }
    ws.select(areaNo);
    g<Network>().netstatus =
        netopen(name, "S", 1, static_cast<int>(g<Network>().netdf), g<Folders>().veqpfad, {name});
    return g<Network>().netstatus;
}

double numberOr0(const dbf::WorkArea& a, const std::string& field) {
    return a.hasField(field) ? fieldNumber(a, field) : 0;
}

// One line to write after the head.
struct Member {
    bool placeholder = false, wage = false;
    std::string artsch, lieferer, me, text1, text2, bild;
    double menge = 0, min = 0, lpreis = 0;
    MemberPrice price;
};

// A key that isn't found gives 0, which the callers take as "no factor" and replace with their own
// default.
double factorOf(int areaNo, const std::string& key, const char* field) {
    dbf::WorkArea& a = dbf::workspace().area(areaNo);
    a.setOrder(1);
    return a.seek(xb::Value(key)) ? fieldNumber(a, field) : 0;
}

double calculationFactor(const std::string& kg) {
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    // The job's own factor wins when EF is "J" and KG isn't 0, then the KGSATZ of the article's
    // group, then the firm's default. With EF "J" and KG 1.3 the result is 1.3 for every article;
    // without EF "J" a KGSATZ of 1.25 is used.
    if (!g<DocumentContext>().sof && job.used() && !job.eof() && job.hasField("EF") &&
        xb::alltrim(fieldText(job, "EF")) == "J" && numberOr0(job, "KG") != 0)
        return numberOr0(job, "KG");
    const double f = factorOf(area::KG, kg, "KGSATZ");
    return f != 0 ? f : g<FirmSettings>().kgfiko;
}

// The composition's rows; a member missing from the article master is named in `missing`.
std::vector<Member> members(dbf::WorkArea& group, std::vector<std::string>& missing) {
    std::vector<Member> out, wages;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    art.setOrder(1);
    const bool mitlieferer = group.hasField("LI1");
    // The group record has 18 numbered slots. Empty ones are skipped, so gaps between members do
    // no harm.
    for (int n = 1; n <= 18; ++n) {
        const std::string no = std::to_string(n);
        const std::string artn = fieldText(group, "ART" + no);
        if (xb::alltrim(artn).empty()) continue;
        Member m;
        m.menge = numberOr0(group, "MENGE" + no);
        // A "#" slot has no article behind it and skips the lookup. It still takes a place among
        // the lines, and later only its GA is written.
        if (xb::alltrim(artn) == "#") {
            m.placeholder = true;
            out.push_back(m);
            continue;
        }
        const std::string li = mitlieferer ? fieldText(group, "LI" + no) : "";
        // The key takes the number as the field gives it; the trimmed form serves only the tests
        // and the message. The supplier is part of the key only where the group table has the LI
        // fields.
        if (!art.seek(xb::Value(xb::upper(artn) + li))) {
            missing.push_back(xb::alltrim(artn));
            continue;
        }
        m.artsch = fieldText(art, "ARTSCH");
        m.lieferer = mitlieferer ? li : fieldText(art, "LIEFERER");
        m.me = fieldText(art, "ME");
        m.text1 = fieldText(art, "ARTTEXT1");
        m.text2 = fieldText(art, "ARTTEXT2");
        m.bild = art.hasField("BILD") ? fieldText(art, "BILD") : "";
        m.min = fieldNumber(art, "MIN");
        m.lpreis = fieldNumber(art, "LPREIS");
        m.wage = xb::alltrim(fieldText(art, "TKZ1")) == "L";
        // The factor lookups move only the RG and KG areas, so `art` still stands on the member's
        // record for the second one.
        const double rg = factorOf(area::RG, fieldText(art, "RG"), "RGSATZ");
        m.price = memberPrice(articlePrice(art, rg), rg, calculationFactor(fieldText(art, "KG")));
        // A wage member ends the group: it goes after the others.
        (m.wage ? wages : out).push_back(m);
    }
    out.insert(out.end(), wages.begin(), wages.end());
    return out;
}

// The step between the member lines so that they end before the next line; when even 1
// does not fit, the following lines move up to make room.
double memberStep(dbf::WorkArea& doc, double aposdf, std::size_t count) {
    const auto here = static_cast<std::uint32_t>(doc.recno());
    // Record numbers and line numbers are gathered before any APOS is changed, so the renumbering
    // below can't disturb the walk through the table.
    std::vector<std::pair<std::uint32_t, double>> following;
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (static_cast<std::uint32_t>(doc.recno()) != here && fieldNumber(doc, "APOS") > aposdf)
            following.emplace_back(static_cast<std::uint32_t>(doc.recno()), fieldNumber(doc, "APOS"));
    doc.goTo(here);
    const double k = static_cast<double>(count);
    if (following.empty() || count == 0) return 10;
    const double next = std::min_element(following.begin(), following.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->second;
    if (aposdf + 10 * k < next) return 10;
    const double step = std::floor((next - aposdf - 1) / k);
    if (step >= 1) return step;
    const double shift = aposdf + 10 * k + 10 - next;
    std::map<double, double> renumbered;
    for (const auto& [rec, apos] : following) {
        doc.goTo(rec);
        // For lines with M "A" or "X" the old and new numbers are collected and handed to
        // `aufmasspruef` together. Two lines with the same number need only one entry, as both get
        // the same new number.
        if (lineText(doc, "M") == "A" || lineText(doc, "M") == "X") renumbered.emplace(apos, apos + shift);
        doc.fieldPut("APOS", xb::Value(apos + shift, 0));
    }
    aufmasspruef(renumbered);
    // The caller goes on to write or delete the current record, so the document must be selected
    // and back on the entered line.
    dbf::workspace().select(area::DOCUMENT);
    doc.goTo(here);
    return 10;
}

}  // namespace

// A net price in the article goes before the list price. For a list price of 200 per 100 units, no
// net price, `rgsatz` 0.6 and `kgsatz` 1.25, net is 120 and sales 150, both per 100 units. An
// `rgsatz` of 0 counts as 1, but a `kgsatz` of 0 has no such default and makes the sales price 0.
MemberPrice memberPrice(const ArticlePrice& unit, double rgsatz, double kgsatz) {
    MemberPrice p;
    p.per = unit.per > 1 ? unit.per : 1;
    p.net = unit.net != 0 ? unit.net : unit.list * (rgsatz != 0 ? rgsatz : 1);
    p.sales = rundeJe(p.net * kgsatz, p.per, g<FirmSettings>().runddf);
    return p;
}

namespace {

// The fields one line of the read-in writes, in their order (its line number apart).
using LineFields = std::vector<std::pair<std::string, xb::Value>>;

LineFields headFields(const Vormaske& v, const dbf::WorkArea& art, bool found, double grmin, double pm) {
    LineFields f{{"TEIL", xb::Value(v.teildf)}, {"ARTSCH", xb::Value("GRUPPENARTIKEL")}};
    // Without a record in the article master these fields are left out of the list, so the entered
    // line keeps what it holds there.
    if (found)
        for (const char* name : {"ME", "ARTTEXT1", "ARTTEXT2"}) f.emplace_back(name, xb::Value(fieldText(art, name)));
    f.emplace_back("GA", xb::Value("G"));
    f.emplace_back("MIN", xb::Value(grmin, 3));
    // Minutes times the job's minute price: 30 minutes at 0.85 give 25.50.
    f.emplace_back("LOHN", xb::Value(xb::round(grmin * pm, 2), 2));
    return f;
}

LineFields memberFields(const Member& m, const Vormaske& v, const dbf::WorkArea& doc, const std::string& einles,
                        double pm) {
    // A wage member is written as "L" in either mode; the other members take the mode itself as
    // their GA.
    const std::string ga = m.wage ? "L" : einles;
    LineFields f;
    f.reserve(16);
    f.emplace_back("GA", xb::Value(ga));
    if (m.placeholder) return f;
    f.emplace_back("ARTSCH", xb::Value(m.artsch));
    f.emplace_back("LIEFERER", xb::Value(m.lieferer));
    f.emplace_back("TEIL", xb::Value(v.teildf));
    // Below a group head the quantity is that of one group; a plain or wage line takes the total.
    // A member quantity of 2 with `mengedf` 5 is written as 2 in a "J" line and as 10 in the
    // others.
    f.emplace_back("MENGE", xb::Value(ga == "J" ? m.menge : m.menge * v.mengedf, 2));
    f.emplace_back("ME", xb::Value(m.me));
    f.emplace_back("MIN", xb::Value(m.min, 3));
    if (doc.hasField("LPREIS")) f.emplace_back("LPREIS", xb::Value(m.lpreis, 2));
    // The prices go over per single unit: 120 per 100 becomes 1.20, with the price unit beside it.
    // A wage line gets no price fields here, only its LOHN.
    if (!m.wage)
        for (auto& price : linePriceFields(doc, m.price.per, m.price.net / m.price.per, m.price.sales / m.price.per))
            f.push_back(std::move(price));
    f.emplace_back("ARTTEXT1", xb::Value(m.text1));
    f.emplace_back("ARTTEXT2", xb::Value(m.text2));
    f.emplace_back("LOHN", xb::Value(xb::round(m.min * pm, 2), 2));
    if (doc.hasField("BILD")) f.emplace_back("BILD", xb::Value(m.bild));
    return f;
}

// A number as the screen shows it: decimal comma, thousands points.
std::string germanNumber(double x, int dec) {
    const std::string picture = "@E 999,999,999,999,999" + (dec > 0 ? "." + std::string(static_cast<std::size_t>(dec), '9') : "");
    return xb::alltrim(xb::transform(xb::Value(x, dec), picture));
}

std::string fieldWords(const std::string& field) {
    static const std::map<std::string, std::string> words{
        {"MENGE", "die Menge"}, {"MIN", "die Minutenzahl"}, {"LOHN", "der Lohn"}, {"LPREIS", "der Listenpreis"}};
    const auto w = words.find(field);
    return w != words.end() ? w->second : "der Preis (" + field + ")";
}

// The first number of a line to write that the document's field can't hold, named for
// the message window; empty when every one fits.
std::string notFitting(const dbf::WorkArea& doc, const std::string& article, const LineFields& fields) {
    for (const auto& [field, value] : fields) {
        const int pos = doc.fieldPos(field);
        // Fields the document doesn't have and values that aren't numbers are passed over.
        // `fieldPos` counts from 1, with 0 for a missing field, hence the -1 below.
        if (pos == 0 || !value.isNumber()) continue;
        const dbf::FieldDef def = doc.structure()[static_cast<std::size_t>(pos - 1)];
        if (def.type != 'N' || dbf::numberFits(def.len, def.dec, value.number())) continue;
        // The decimal point takes one place of the length. Length 8 with 2 decimals leaves 5
        // places and a largest value of 99999.99; length 6 without decimals gives 999999.
        const int places = def.dec > 0 ? def.len - def.dec - 1 : def.len;
        const double largest = std::pow(10.0, places) - std::pow(10.0, -def.dec);
        return (article.empty() ? "Kopfzeile" : xb::alltrim(article)) + ": " + fieldWords(field) + " " +
               germanNumber(value.number(), def.dec) + " passt nicht in die Zeile (höchstens " + germanNumber(largest, def.dec) + ")";
    }
    return "";
}

}  // namespace

std::string readGroupArticle(Vormaske& v, const std::string& artschdf, const std::string& einles) {
    dbf::Workspace& ws = dbf::workspace();
    // The tests stop at the first table that can't be opened.
    if (!ready(area::RG, "RG") || !ready(area::KG, "KG") || !ready(area::ARTIKEL, "ARTIKEL") ||
        !ready(area::GRUPPART, "GRUPPART"))
        return "Die Tabellen der Gruppenartikel können nicht geöffnet werden";
    dbf::WorkArea& group = ws.area(area::GRUPPART);
    group.setOrder(1);
    if (!group.seek(xb::Value(xb::upper(artschdf))))
        return "Keine Zusammensetzung für Gruppenartikel " + xb::alltrim(artschdf);
    const double grmin = fieldNumber(group, "GRMIN");
    std::vector<std::string> missing;
    const std::vector<Member> rows = members(group, missing);
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    // This seek has to follow the collecting of the members, which moves the same article area.
    // The group itself may be missing there; the reading goes on regardless.
    const bool found = art.seek(xb::Value(xb::upper(artschdf)));
    const double pm = jobMinutePrice();
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    // Every line is made up and tried against the document's fields before the first is
    // written: a group that can't be read in whole is not read in at all.
    const LineFields head = einles == "J" ? headFields(v, art, found, grmin, pm) : LineFields();
    std::vector<LineFields> lines;
    for (const Member& m : rows) lines.push_back(memberFields(m, v, doc, einles, pm));
    std::string tooLarge = notFitting(doc, "", head);
    for (std::size_t i = 0; i < rows.size() && tooLarge.empty(); ++i)
        tooLarge = notFitting(doc, rows[i].artsch, lines[i]);
    if (!tooLarge.empty())
        return "Gruppenartikel " + xb::alltrim(artschdf) + " nicht eingelesen: " + tooLarge;
    byLineNumber(doc);
    // This may already renumber lines of the document, so it runs after every check that can
    // refuse the group.
    const double step = memberStep(doc, v.aposdf, rows.size());
    if (einles == "J") {
        doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
        for (const auto& [field, value] : head) doc.fieldPut(field, value);
    } else {
        // In mode "N" the entered line goes and its number isn't used again: from 100 with step 10
        // the members start at 110.
        doc.deleteRecord();
    }
    for (const LineFields& line : lines) {
        // `v.aposdf` moves along with the lines and ends on the number of the last one written.
        v.aposdf += step;
        doc.appendBlank();
        doc.fieldPut("APOS", xb::Value(v.aposdf, 0));
        for (const auto& [field, value] : line) doc.fieldPut(field, value);
    }
    doc.commit();
    // By now the found members are written. This text only names the ones left out and doesn't
    // mean that nothing was read in.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
        return "Nicht im Artikelstamm: " + names;
    }
    return "";
}

void grvorein(Vormaske& v) {
    // A cash sale sells the members themselves: each becomes a line of the receipt, priced
    // as the article master prices it (the group's own record holds no price of its own).
    std::string einles = "N";
    // With `bvt` set there is no dialog: the mode stays "N" and the title number stays as the line
    // entry left it.
    if (!g<DocumentContext>().bvt) {
        einles = "J";
        const double hz = g<Workstation>().hz;
        ui::GetList gl;
        gl.text(3, 5, "Einlesen als Gruppenartikel");
        gl.get(3 + hz, 40, ui::anchor(einles, "einles"), "!").withValid(oneOf(einles, "JN"));
        gl.text(4.5, 5, "Einlesen in Titel-Nummer");
        gl.get(4.5 + hz, 40, ui::anchor(v.teildf, "teildf"));
        okCancelButtons(gl, 7);
        // Cancelling the dialog leaves the document as it is.
        if (!ReadGui1(gl, g<DialogState>().titelzeile)) return;
    }
    const std::string problem = readGroupArticle(v, g<DocumentContext>().artschdf, einles);
    if (!problem.empty()) nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {problem});
    // Other areas may have been selected on the way, also when the reading stopped early, so the
    // document is selected again in every case.
    dbf::workspace().select(area::DOCUMENT);
}

}  // namespace veq
