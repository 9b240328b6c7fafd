// The measurement list: the dialog, the lines of the measured positions from the
// document and its measurement table, the print, and the measured sums taken into the
// document only when the user asks for it.
#include "print/aufmlist.h"

#include <algorithm>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "os/filetools.h"
#include "print/anmaske1.h"
#include "common/printoutnames.h"
#include "print/listkopf.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/listlayouts.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {


// The length a text shows: its characters, not its bytes.
std::size_t shown(const std::string& s) {
    // A UTF-8 continuation byte has the bit pattern 10xxxxxx, so masking with 0xC0 gives 0x80 for
    // it and it is not counted. "Einzelaufmaß: " takes 15 bytes but counts as 14, because the ß is
    // two bytes.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The blank result has the width of a printed date, so a line without a date keeps its column.
std::string twoDigitDate(xb::Date d) { return d.empty() ? std::string(8, ' ') : xb::dtoc(d, false); }

// The lines of one list, as the walk writes them.
class ListWriter {
public:
    explicit ListWriter(const MeasureOptions& o) : o_(o) {}
    // The two numbers go to different columns: `asumme` takes the quantity of a single
    // measurement, `menge` the sum of a position. The lines below fill one of them and pass 0 for
    // the other, so swapping them compiles but prints the figures in the wrong column.
    void add(std::string epos, std::string lfd, std::string artsch, std::string mtext1, double asumme, double menge,
             std::string me, std::string quertext, xb::Date ldatum) {
        // The braces do not follow the parameter order: `me` and `quertext` move ahead of the two
        // numbers and the date.
        out.push_back({std::move(epos), std::move(lfd), std::move(artsch), std::move(mtext1), std::move(me),
                       std::move(quertext), asumme, menge, ldatum});
    }
    // A text-only line.
    void text(std::string mtext1, xb::Date ldatum, std::string epos = " ") {
        add(std::move(epos), " ", " ", std::move(mtext1), 0, 0, " ", " ", ldatum);
    }
    // A line for the landscape list whose content stands in `quertext` alone.
    void run(const std::string& quermenge, xb::Date ldatum) { add(" ", " ", " ", " ", 0, 0, " ", quermenge, ldatum); }

    std::vector<MeasureLine> out;

private:
    const MeasureOptions& o_;
};

// The measurement lines of a position that the list takes.
bool taken(const Measurement& m, const MeasureOptions& o) {
    // Without numbering, or with "99", each measurement passes. Otherwise the number is compared
    // as text, so "1" would not find "01"; the dialog pads a single digit for this reason.
    return !o.numbered || o.lfdnrdf == "99" || m.lfdnr == o.lfdnrdf;
}

// A quantity in the landscape list's text columns: `width` places, two decimals, the
// decimal comma.
std::string listMenge(double menge, int width) {
    // With width 7, 12.5 becomes "  12,50". The blanks on the left keep the quantities aligned
    // under each other.
    std::string text = xb::str(menge, width, 2);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

// Called with `n` on the group's "G" line and moves the caller's index over the members. `sum` is
// the measured quantity of that "G" line, not of a member.
void groupMembers(const Document& d, std::size_t& n, double sum, const MeasureOptions& o, ListWriter& w) {
    ++n;
    w.add(" ", " ", "bestehend aus je:", " ", 0, 0, " ", o.quer ? "    bestehend aus je:" : " ", o.ldatum);
    // Members are the unbroken run of "J" lines right after the group line; the first line of
    // another kind ends the group.
    for (; n < d.lines.size() && xb::upper(xb::alltrim(d.lines[n].GA)) == "J"; ++n) {
        const DocLine& m = d.lines[n];
        if (o.quer) {
            w.add(m.EPOS, " ", m.ARTSCH, m.ARTTEXT1, 0, sum, m.ME,
                  m.EPOS + "  " + m.ARTSCH + " " + m.ARTTEXT1 + " " + listMenge(m.MENGE, 7) + " " +
                      listMenge(sum, 7) + " " + m.ME,
                  o.ldatum);
            // The first 40 characters decide whether the second text gets a line of its own.
            if (!xb::blank(xb::left(m.ARTTEXT2, 40)))
                w.add(m.EPOS, " ", m.ARTSCH, m.ARTTEXT2, 0, sum, m.ME, std::string(40, ' ') + m.ARTTEXT2, o.ldatum);
        } else {
            // In the portrait list the member's own quantity stands in the column of the single
            // measurements, and the group's sum is not repeated.
            w.add(" ", " ", m.ARTSCH, m.ARTTEXT1, m.MENGE, 0, " ", " ", o.ldatum);
            if (!xb::blank(xb::left(m.ARTTEXT2, 40))) w.text(m.ARTTEXT2, o.ldatum);
        }
    }
    --n;  // the walk goes on after the last member
}

}  // namespace

// Both sides of the match need the same form: the document's position number as whole-number text
// padded to six places, 12 giving "12    ". readMeasurements() pads the table's APOS in the same
// way; changing one without the other would leave positions without their measurements.
std::string measuredPositionKey(double apos) { return xb::padr(wholeNumberRounded(apos), 6); }

// The document leads: its lines are walked in their order, and the measurements of a position are
// looked up by its key. A measurement whose key no document line has does not appear.
std::vector<MeasureLine> measurementLines(const Document& d, const std::vector<Measurement>& all,
                                          const MeasureOptions& o) {
    // The map holds pointers into `all`, which must stay unchanged while the list is built.
    // Entries with equal keys keep their order of insertion, so the sort order of `all` becomes
    // the order of print within a position.
    std::multimap<std::string, const Measurement*> byPosition;
    for (const Measurement& m : all) byPosition.emplace(m.apos, &m);
    ListWriter w(o);
    for (std::size_t n = 0; n < d.lines.size(); ++n) {
        const DocLine& l = d.lines[n];
        const auto [from, to] = byPosition.equal_range(measuredPositionKey(l.APOS));
        std::vector<const Measurement*> lines;
        double sum = 0;
        for (auto it = from; it != to; ++it)
            if (taken(*it->second, o)) {
                lines.push_back(it->second);
                // Measurements that cancel out, such as 5 and -5, give 0, and the position is then
                // left out by the test below. If it was a "G" line, its members are not skipped
                // but looked up as positions of their own.
                sum += it->second->menge;
            }
        // A position is listed under every number it was measured under.
        if (sum == 0 || lines.empty()) continue;
        // The document line just before the position is printed first, with its own position
        // number and no date; the first document line has none before it.
        if (o.alletexte && n > 0) w.text(d.lines[n - 1].ARTTEXT1, {}, d.lines[n - 1].EPOS);
        // In the landscape list this opens the run of quantities; in the portrait list it is
        // printed as a heading of its own.
        std::string quermenge = "Einzelaufmaß: ";
        if (o.quer) {
            w.add(l.EPOS, " ", l.ARTSCH, l.ARTTEXT1, 0, sum, l.ME,
                  l.EPOS + " " + listMenge(sum, 7) + " " + l.ME + " " + l.ARTSCH + " " + xb::alltrim(l.ARTTEXT1) +
                      " " + xb::alltrim(l.ARTTEXT2),
                  o.ldatum);
        } else {
            w.add(l.EPOS, " ", l.ARTSCH, l.ARTTEXT1, 0, sum, l.ME, " ", o.ldatum);
            if (o.alletexte) w.text(l.ARTTEXT1, {}, l.EPOS);
            if (!xb::blank(xb::left(l.ARTTEXT2, 40))) w.text(l.ARTTEXT2, o.arbdatum);
            w.text(quermenge, o.arbdatum);
        }
        for (const Measurement* m : lines) {
            if (o.quer) {
                // Each quantity adds seven characters, six places and a blank, as long as it fits
                // six places.
                quermenge += listMenge(m->menge, 6) + " ";
                // Breaking above the width less 7 leaves room for one more quantity before the
                // test is made again. With a width of 80 the limit is 73: the 14 characters of the
                // label and nine quantities make 77, which goes out; after a break, 17 blanks and
                // nine quantities make exactly 80. Counting bytes instead of characters would
                // break the first line too early.
                if (shown(quermenge) > o.querlang - 7) {
                    w.run(quermenge, m->datum);
                    quermenge = std::string(17, ' ');
                }
                continue;
            }
            // The date travels in the `artsch` column, which has no article to show on a
            // measurement line. With dates switched off, eight blanks hold its place.
            w.add(" ", m->nr, o.mitdatum ? twoDigitDate(m->datum) : std::string(8, ' '), m->mtext1, m->menge, 0,
                  " ", " ", o.ldatum);
            if (!xb::alltrim(m->mtext2).empty()) w.text(m->mtext2, m->datum);
            if (!xb::alltrim(m->erfass).empty()) w.text(m->erfass, m->datum);
        }
        // Writes what has gathered since the last break.
        if (o.quer) w.run(quermenge, o.ldatum);
        w.text(" ", o.ldatum);
        // The members are printed as parts of this position and stepped over, so measurements
        // booked on a member itself are not listed here.
        if (xb::upper(xb::alltrim(l.GA)) == "G") groupMembers(d, n, sum, o, w);
    }
    return w.out;
}

// Unlike the list, this adds up the measurements under all numbers, without regard to `lfdnrdf`.
// The result is keyed by the record number of the document line: 2.5 and 4 on one position give
// 6.5 for its record.
std::map<std::uint32_t, double> measuredSums(const Document& d, const std::vector<Measurement>& m) {
    std::map<std::string, double> byPosition;
    for (const Measurement& x : m) byPosition[x.apos] += x.menge;
    std::map<std::uint32_t, double> sums;
    // A sum of zero or less gives no entry, so such a line keeps its quantity. Two lines with the
    // same position number would each receive the full sum.
    for (const DocLine& l : d.lines)
        if (const auto it = byPosition.find(measuredPositionKey(l.APOS)); it != byPosition.end() && it->second > 0)
            sums[l.recno] = it->second;
    return sums;
}

namespace {

constexpr const char* kMeasureTitle = "Ausdruck Aufmaßliste";

// One object serves the whole run of aufmlist(), so the answers on layout, texts and dates stand
// as defaults for the next list.
struct AufmVars {
    std::string quer = "N", alletexte = "N", mitdatum = "J", lfdnrdf = "01", antwort = "J";
    std::array<std::string, 4> nt;
    xb::Date ldatum;
    bool massneu1 = false;
};

// The settings area is closed again before returning, and `keep` covers the change of the selected
// work area. False means the settings could not be opened, and aufmlist() then ends before the
// dialog.
bool readSettings(AufmVars& v) {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    const dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
    v.massneu1 = fieldText(k7, "V707") == "J";
    // A blank setting counts as "J".
    v.mitdatum = xb::alltrim(fieldText(k7, "V830")).empty() ? "J" : fieldText(k7, "V830");
    dbf::workspace().area(area::FIKONST7).close();
    return true;
}

// False ends the printout. On true, the document of the chosen job has been found open or was
// picked just now, and the job passed jobStillThere().
bool dialog(AufmVars& v) {
    DocumentContext& d = g<DocumentContext>();
    const double hz = g<Workstation>().hz;
    // Remarks and measurement number start anew for each list, unlike the other answers.
    v.nt.fill(std::string(100, ' '));
    v.lfdnrdf = "01";
    g<DialogState>().wnr = "H2650";
    d.wnr1 = "H2651";
    d.wnr7 = "H2657";
    if (g<Session>().nummerdf != 0) numsuch(g<Session>().nummerdf);
    g<JobContext>().kundenname = std::string(30, ' ');
    ui::GetList gl;
    standardFrame(gl, "Ausdruck der Aufmaße eines Auftrags", " ", g<Workstation>().w_rahmtext3, 2);
    auto field = [&](double row, const char* caption, std::string& var, const char* name, const char* allowed) {
        gl.text(row, 5, caption);
        // The picture "!" turns the letter into a capital, which the later comparisons with "J"
        // need.
        gl.get(row + hz, 27, ui::anchor(var, name), "!").withValid(oneOf(var, allowed));
    };
    field(8.5, "Dateiart V/A", d.vor, "vor", "VA");
    gl.text(10, 5, "Listendatum");
    gl.get(10 + hz, 27, ui::anchor(v.ldatum, "ldatum"));
    field(11.5, "nur Maße J/N", v.quer, "quer", "JN");
    field(13, "Alle Texte ausgeben", v.alletexte, "alletexte", "JN");
    gl.text(14.5, 5, "Auftrags-Nummer");
    // The rule runs the picker but accepts whatever was entered; whether the job can be used is
    // decided after the dialog is confirmed.
    gl.get(14.5 + hz, 27, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        numsuch(g<Session>().nummerdf);
        return true;
    });
    gl.text(14.5, 50, g<JobContext>().kundenname);
    double row = 16;
    // Read from the shared network state, which aufmlist() must have set from the firm's setting
    // beforehand.
    const bool numbered = g<Network>().massneu;
    if (numbered) {
        gl.text(row, 5, "Aufmaßnummer");
        gl.get(row + hz, 27, ui::anchor(v.lfdnrdf, "lfdnrdf"), "XX");
        gl.text(row, 50, "(99 = alle Aufmaße)");
        // Moves the fields below down: the date question stands in row 17.5 with the number field
        // and in row 16 without it.
        row += 1.5;
    }
    field(row, "mit Aufmaßdatum J/N", v.mitdatum, "mitdatum", "JN");
    gl.text(row + 1.5, 5, "Bemerkungen");
    const double rows[] = {row + 1.5, row + 3, row + 4, row + 5.5};
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(rows[n] + hz, 27, ui::anchor(v.nt[n], "nt" + std::to_string(n + 1) + "df"));
    // Without numbering the field was not shown, so the preset "01" must not act as a choice.
    if (!numbered) v.lfdnrdf = "99";
    const bool confirmed = ReadGuiPGDNunfit(gl, kMeasureTitle);
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    const double number = ui::entry::typedWholeNumber(v.lfdnrdf);
    // "5" becomes "05", the two-place form that taken() compares with. Other entries stay as
    // typed.
    if (number >= 1 && number <= 9) v.lfdnrdf = "0" + xb::alltrim(xb::str(number, 1, 0));
    // Confirmed before the picker ran for the number shown: it runs now, so that the
    // list is the one of that job.
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    // The alias of an open document is its kind and the job number, for example "V1234". If it
    // matches, the picker need not run a second time.
    const bool open = doc.used() && xb::upper(doc.alias()) == xb::upper(d.vor) + wholeNumberRounded(g<Session>().nummerdf);
    return (open || numsuch(g<Session>().nummerdf).picked()) && jobStillThere();
}

// The job's measurement table, read whole in the order of its numbers.
bool readMeasurements(std::vector<Measurement>& out, bool numbered) {
    // The area may still hold the table of another job, so it is closed before the one named by
    // `mvor` is opened. The caller must have set `mvor`.
    dbf::WorkArea& a = dbf::workspace().select(area::MEASUREMENT);
    a.close();
    if (!netopen(g<DocumentContext>().mvor, "E", 0, g<Network>().netdf, g<Folders>().masspfad, {}, "H") || !a.used())
        return false;
    // A table may lack these two fields. The number then stays empty, which matches no number
    // chosen in the dialog except "99", and the date stays empty.
    const bool hasLfdnr = a.hasField("LFDNR"), hasDatum = a.hasField("DATUM");
    for (a.goTop(); !a.eof(); a.skip()) {
        Measurement& m = out.emplace_back();
        m.apos = xb::padr(fieldText(a, "APOS"), 6);
        m.nr = fieldText(a, "NR");
        m.lfdnr = hasLfdnr ? fieldText(a, "LFDNR") : "";
        m.menge = fieldNumber(a, "MENGE");
        m.mtext1 = fieldText(a, "MTEXT1");
        m.mtext2 = fieldText(a, "MTEXT2");
        m.erfass = fieldText(a, "ERFASS");
        if (hasDatum) m.datum = a.fieldGet("DATUM").date();
    }
    // The padded position has a fixed width, so number and line follow it at the same place in the
    // key. The comparison is by text, which puts "10" before "2"; for positions this does no harm,
    // because the list follows the document.
    auto key = [numbered](const Measurement& m) { return m.apos + (numbered ? m.lfdnr : "") + m.nr; };
    // Measurements with equal keys stay in the order of the table.
    std::stable_sort(out.begin(), out.end(),
                     [&key](const Measurement& x, const Measurement& y) { return key(x) < key(y); });
    return true;
}

bool writeLines(const std::vector<MeasureLine>& lines) {
    // The lines table is emptied first, so nothing of an earlier list is printed again.
    if (!emptyListLines(area::PRINT_LINES, "PAUFMLIS", &paufmlisstruct)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::PRINT_LINES);
    const std::string job = wholeNumberRounded(g<Session>().nummerdf);
    for (const MeasureLine& l : lines) {
        a.appendBlank();
        a.fieldPut("LINK", xb::Value("1"));
        a.fieldPut("EPOS", xb::Value(l.epos));
        a.fieldPut("LFD", xb::Value(l.lfd));
        a.fieldPut("ARTSCH", xb::Value(l.artsch));
        a.fieldPut("MTEXT1", xb::Value(l.mtext1));
        a.fieldPut("MENGE", xb::Value(l.menge, 2));
        a.fieldPut("ME", xb::Value(l.me));
        a.fieldPut("ASUMME", xb::Value(l.asumme, 2));
        a.fieldPut("VORGANG", xb::Value(job));
        a.fieldPut("QUERTEXT", xb::Value(l.quertext));
        a.fieldPut("LDATUM", xb::Value(l.ldatum));
    }
    a.commit();
    return true;
}

// The width of the compact text as the installed lines table has it.
std::size_t querWidth() {
    // 80 is the width used when the table cannot be opened or has no such field.
    if (!openListTable(area::PRINT_LINES, "PAUFMLIS", &paufmlisstruct)) return 80;
    const dbf::WorkArea& a = dbf::workspace().area(area::PRINT_LINES);
    const int pos = a.fieldPos("QUERTEXT");
    // Field positions count from 1 and the structure from 0, hence the step back by one.
    const std::size_t width = pos > 0 ? static_cast<std::size_t>(a.structure()[static_cast<std::size_t>(pos - 1)].len) : 80;
    zuneu(area::PRINT_LINES);
    return width;
}

// Writes the sums of all measurements into the positions' quantities, as one change of
// the document; a line another workstation holds keeps its quantity.
void takeQuantities(const Document& d, const std::vector<Measurement>& m) {
    const KeepSelected keep;
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    // The sums cover the measurements under all numbers even when the printed list was limited to
    // one of them.
    const std::map<std::uint32_t, double> sums = measuredSums(d, m);
    std::vector<std::uint32_t> recnos;
    for (const auto& [recno, sum] : sums) recnos.push_back(recno);
    changeLockedRecords(doc, recnos, {}, [&](const std::vector<std::uint32_t>& held) {
        // Writes go to the records handed over as held, not to the whole list asked for. The
        // record numbers come from the document as read before printing.
        for (std::uint32_t recno : held) {
            doc.goTo(recno);
            doc.fieldPut("MENGE", xb::Value(sums.at(recno), 2));
        }
    });
}

// One list: the tables filled and printed, then the quantities when asked. False when
// the printout is to end.
bool printList(const AufmVars& v) {
    // The document and the measurements are read once, and both the print and the later transfer
    // of quantities work from these copies. False makes aufmlist() return at once, without asking
    // for another list.
    const Network& net = g<Network>();
    MeasureOptions o;
    o.quer = v.quer == "J";
    o.alletexte = v.alletexte == "J";
    o.mitdatum = v.mitdatum == "J";
    o.numbered = net.massneu;
    o.lfdnrdf = v.lfdnrdf;
    o.ldatum = v.ldatum;
    o.arbdatum = g<Session>().arbdatum;
    // This opens the lines table by itself, so it has to come before writeLines() fills that
    // table.
    o.querlang = querWidth();
    std::vector<Measurement> measurements;
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    // Must be set before readMeasurements(), which opens the table under this name, for example
    // "M1234".
    g<DocumentContext>().mvor = "M" + wholeNumberRounded(g<Session>().nummerdf);
    if (!doc.used() || !readMeasurements(measurements, o.numbered)) return false;
    const Document d = readDocument(doc);
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    ListHeader h;
    h.datum = twoDigitDate(g<Session>().arbdatum);
    h.projekt = fieldText(job, "PROJEKT");
    h.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    h.remarks = v.nt;
    // Without numbering the header stays without a number, so the internal "99" does not reach the
    // paper.
    if (o.numbered) h.measurementNumber = v.lfdnrdf;
    if (!writeListHeader(h) || !writeLines(measurementLines(d, measurements, o))) return false;
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return false;
    zuneu(area::PRINT_LINES);
    PrintOptions& p = g<PrintOptions>();
    p.rkopie = "N";
    p.schacht = "N";
    // One name for the PDF and the mail step.
    p.ctarget = p.dokname1 = jobPrintoutName(JobPrintout::MeasurementList, wholeNumberRounded(g<Session>().nummerdf));
    p.cbetreff = p.ctarget;
    const bool printed = rrdruck(o.quer ? "aufqlist" : "aufmlist", "R");
    std::string take = "N";
    g<DialogState>().wnr = "H2652";
    // Asked only after a successful print, and preset to "N": the document changes only on a
    // confirmed "J". A failed print still returns true, so the user can go on to another list.
    if (printed && askAgain(take, "Mengen übernehmen J/N", 3 + g<Workstation>().hz, 32, kMeasureTitle) && take == "J")
        takeQuantities(d, measurements);
    zuneu(area::DOCUMENT, area::MEASUREMENT);
    return true;
}

}  // namespace

void aufmlist() {
    g<Session>().uverz = g<Folders>().angpfad;
    DocumentContext& d = g<DocumentContext>();
    d.vor = "V";
    g<Workstation>().w_rahmtext1 = "Ausdruck der Aufmaße eines Auftrags";
    g<Workstation>().w_rahmtext2 = " ";
    // An open document proposes its job number; 0 makes the dialog start without running the
    // picker.
    g<Session>().nummerdf = d.num ? d.numdf : 0;
    // Stands before the loop because printList() changes the shared print options for its own
    // output.
    const PrintOptionsGuard guard;
    AufmVars v;
    if (!readSettings(v)) return;
    g<FirmSettings>().massneu1 = v.massneu1;
    v.ldatum = g<Session>().arbdatum;
    Network& net = g<Network>();
    // The dialog and printList() read the numbering from here and not from `v`, so it must be set
    // before the loop starts.
    net.massneu = v.massneu1;
    while (v.antwort == "J") {
        if (!dialog(v)) return;
        g<PrintOptions>().persnrdff = g<Session>().persnrdf;
        // The same name that printList() puts into `mvor`, tested beforehand so that a job without
        // measurements ends with a message instead of failing silently on opening the table.
        if (!os::isFile(g<Folders>().masspfad + "M" + wholeNumberRounded(g<Session>().nummerdf) + ".DBF")) {
            nbox(g<Messages>().wz, "H2651", 1,
                 {"Kein Aufmass erstellt für Auftrag " + xb::str(g<Session>().nummerdf, 5, 0) + " erstellt "});
            return;
        }
        if (!printList(v)) return;
        net.massneu = v.massneu1;
        g<DialogState>().wnr = "H2652";
        v.antwort = "J";
        // "J" is preset, so confirming prints another list; "N" ends the loop, and leaving the
        // question sets `esca` and returns.
        if (!askAgain(v.antwort, "Noch eine Aufmaßliste J/N", 3 + g<Workstation>().hz, 32, kMeasureTitle + std::string(" "))) {
            g<DialogState>().esca = true;
            return;
        }
    }
    net.massneu = v.massneu1;
}

}  // namespace veq
