// The delivery-note print engine: the line rules of the delivery note over the
// document, the work tables filled and the form "LS" printed.
#include "print/liefmask.h"

#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "common/printoutnames.h"
#include "print/listkopf.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/walk.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "tables/listlayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {


// The walk's output with the mark filter: a line not marked writes nothing.
class Lines {
public:
    // Options and output are held by reference, so both must outlive this object.
    Lines(const LiefOptions& o, std::vector<LiefLine>& out) : o_(o), out_(out) {}
    // Must run before any text() or article() of a line: with the filter on, add() reads the mark
    // through this pointer, which starts as null. Only the address is kept, so the document's
    // lines must not move meanwhile.
    void handling(const DocLine& l) { line_ = &l; }
    void text(const std::string& t) { add({0, 0, " ", " ", t, false}); }
    void article(double lfd, double menge, const DocLine& l, bool alternative) {
        add({lfd, menge, l.ME, l.ARTSCH, l.ARTTEXT1, alternative});
    }

private:
    void add(LiefLine l) {
        // Every print line goes by the mark of the document line it came from, so a second text or
        // a title text is dropped together with its line. Both sides are trimmed, so a padded mark
        // field still matches.
        if (o_.mfilter == "J" && xb::alltrim(line_->M) != xb::alltrim(o_.markzeichen)) return;
        out_.push_back(std::move(l));
    }
    const LiefOptions& o_;
    std::vector<LiefLine>& out_;
    const DocLine* line_ = nullptr;
};

}  // namespace

// GRUPPENARTIKEL must stay out of this list: lieferLines would otherwise skip such a head before
// taking its quantity as the factor for the lines below it.
std::string lieferAusschluss() { return noArticleWords(false, true); }

std::vector<LiefLine> lieferLines(const Document& d, std::size_t first, const LiefOptions& o) {
    std::vector<LiefLine> out;
    Lines print(o, out);
    const std::string ausschluss = lieferAusschluss();
    double lfd = 0, grupmenge = 1;
    bool grupartikel = false;
    // A line the paper does not bill is an alternative (one marked "A", a member of such a
    // group, a line inside an alternative title); a line no title holds is delivered as it
    // stands. A group's member counts for every unit of its head, as the paper counts it.
    const TitleModel titles = titleModel(d);
    for (std::size_t n = first; n < d.lines.size(); ++n) {
        const DocLine& l = d.lines[n];
        print.handling(l);
        const std::string kind = xb::upper(xb::alltrim(l.GA));
        const std::string word = xb::alltrim(l.ARTSCH);
        const bool alternative = !titles.billed[n] && !titles.outside[n];
        if (o.mitalt == "N" && alternative) {
            // The members go with their dropped head. The inner loop stops on the last "J" line,
            // and the outer ++n then moves past it.
            if (kind == "A")
                while (n + 1 < d.lines.size() && xb::upper(xb::alltrim(d.lines[n + 1].GA)) == "J") ++n;
            continue;
        }
        // Dropped before the counter is raised, so wage lines left out leave no gap in the
        // numbering.
        if (kind == "L" && o.lz == "N") continue;
        // There is no continue here: both words are in the exclusion list, and that test further
        // down keeps them from being numbered as articles.
        if ((word == "DIMTEXT" || word == "TEXTZEILE") && o.kurz == "N") {
            print.text(l.ARTTEXT1);
            if (!xb::blank(xb::left(l.ARTTEXT2, 40))) print.text(l.ARTTEXT2);
        }
        if (kindIsTitleLine(word)) {
            print.text(" ");
            print.text(std::string(kindStartsTitle(word) ? "Titel " : "Ende Titel ") + xb::alltrim(l.TEIL) + " " +
                       l.ARTTEXT1);
        }
        // Padding to the slot width makes the search compare whole words: "LOHN" finds its slot,
        // "LOHNX" finds none. An empty ARTSCH finds none either, as the longest run of blanks in
        // the list is the 14 behind "E".
        const std::string key = xb::padr(l.ARTSCH, 15);
        const bool listed = ausschluss.find(key) != std::string::npos && key.size() == 15;
        // Own work is in the list but passes here by its "E " start, and so does a line of kind
        // "K". A line skipped here takes no number.
        if (listed && xb::left(l.ARTSCH, 2) != "E " && kind != "K") continue;
        // The factor must fall back to 1 at the end of a group, or the lines after it would still
        // be multiplied by the head's quantity.
        if (kind == "N") {
            if (grupartikel) print.text("Ende Gruppenartikel");
            grupartikel = false;
            grupmenge = 1;
        }
        // The number is taken before add() applies the mark filter, so filtered lines leave gaps:
        // of three articles with the second unmarked, 1 and 3 are printed.
        const double number = kind != "G" && kind != "K" ? ++lfd : 0;
        if (kind == "G") {
            grupmenge = l.MENGE;
            grupartikel = true;
            print.text("Gruppenartikel: " + l.ARTTEXT1);
        } else if (kind == "K") {
            if (!xb::blank(xb::left(l.ARTSCH, 10))) print.text(l.ARTTEXT1);
        } else if (!xb::blank(xb::left(l.ARTSCH, 10))) {
            // After a head with quantity 3, a plain line of 2 is printed as 6, until an "N" line
            // resets the factor or another head replaces it. A "J" member takes its quantity from
            // the title model and is not multiplied again here.
            print.article(number, kind == "J" ? titles.quantity[n] : l.MENGE * grupmenge, l, alternative);
        }
        if (!xb::blank(xb::left(l.ARTTEXT2, 40))) print.text(l.ARTTEXT2);
    }
    return out;
}

namespace {

// False when PSLIEFDR cannot be opened or gets no record; the caller closes the areas in either
// case. The zap comes before addrec(), so the table holds just the record of this note.
bool fillHeader(const LiefHeader& hd) {
    if (!openListTable(area::PRINT_HEADER, "PSLIEFDR", &psliefdrstruct)) return false;
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    h.zap();
    if (!addrec()) return false;
    const LabelTexts& t = g<LabelTexts>();
    // The same LINK value that pliefer writes into each line, the common key of header and lines.
    putField(h, "LINK", xb::Value("1"));
    addressBlock(h);
    putField(h, "KOPFBILD", xb::Value(g<PrintOptions>().mitbild == "J"));
    if (g<Session>().firma1 == "J") putField(h, "FIKOPF1", xb::Value(g<FirmSettings>().firmtext));
    const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
    if (k.used() && !k.eof() && k.hasField("FAX")) putField(h, "FAX", xb::Value(fieldText(k, "FAX")));
    letterheadLines(h);
    putField(h, "T_VORGANG", xb::Value(t.masktex35));
    putField(h, "T_AUFTRAG", xb::Value("Auftrag:"));
    putField(h, "T_KUNDENNR", xb::Value("Kundennummer:"));
    putField(h, "T_DATUM", xb::Value("Datum:"));
    putField(h, "T_PROJEKT", xb::Value("Kommission:"));
    putField(h, "XNR", xb::Value(xb::alltrim(hd.annummer)));
    putField(h, "AUFTRAG", xb::Value(wholeNumberRounded(hd.nummerdf)));
    putField(h, "KDNR", xb::Value(k.used() && !k.eof() ? fieldText(k, "PERSNR") : std::string()));
    putField(h, "DATUM", xb::Value(dtoc4(hd.datumdf)));
    putField(h, "PROJEKT", xb::Value(hd.projekt));
    putField(h, "PROJEKT2", xb::Value(hd.projekt2));
    // The title as typed in the dialog: the firm's label only stands in for an empty one.
    putField(h, "PFORM", xb::Value(xb::alltrim(hd.pform).empty() ? t.masktex35a : hd.pform));
    for (std::size_t n = 0; n < 4; ++n) putField(h, "NT" + std::to_string(n + 1), xb::Value(hd.ntdf[n]));
    putField(h, "NACHTEXT", xb::Value(joinClosingLines(hd.ntdf)));
    h.commit();
    return true;
}

// One print line of the delivery note.
void pliefer(dbf::WorkArea& a, const LiefLine& l) {
    a.appendBlank();
    a.fieldPut("LFD", xb::Value(l.lfd, 0));
    a.fieldPut("MENGE", xb::Value(l.menge, 2));
    // On other lines GA, ALTART and FREITEXT stay as appendBlank left them.
    if (l.alternative) {
        a.fieldPut("GA", xb::Value("A"));
        a.fieldPut("ALTART", xb::Value(true));
        a.fieldPut("FREITEXT", xb::Value("Alternativartikel:"));
    }
    a.fieldPut("ME", xb::Value(l.me));
    a.fieldPut("ARTSCH", xb::Value(l.artsch));
    a.fieldPut("ARTTEXT", xb::Value(l.arttext));
    a.fieldPut("LINK", xb::Value("1"));
}

bool fillLines(const std::vector<LiefLine>& lines) {
    if (!emptyListLines(area::PRINT_THIRD, "PLIEFDRU", &pliefdrustruct)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::PRINT_THIRD);
    for (const LiefLine& l : lines) pliefer(a, l);
    a.commit();
    return true;
}

}  // namespace

bool liefmask(int altselect, const LiefOptions& o, const LiefHeader& hd) {
    const KeepSelected keep;
    // The note prints with its own mode and options; the next printout finds them as
    // they were.
    const PrintOptionsGuard options;
    dbf::WorkArea& doc = dbf::workspace().area(altselect);
    if (!doc.used()) return false;
    const Document d = readDocument(doc);
    // Starts as "past the last line": with the document at its end, or its current record not
    // among the lines read, nothing is selected and the note is printed with its header alone.
    std::size_t first = d.lines.size();
    if (!doc.eof())
        for (std::size_t n = 0; n < d.lines.size(); ++n)
            if (d.lines[n].recno == doc.recno()) {
                first = n;
                break;
            }
    const std::vector<LiefLine> lines = lieferLines(d, first, o);

    if (!letterhead()) return false;
    // The result is kept rather than returned at once, so that header and letterhead are closed on
    // failure too.
    const bool filled = fillHeader(hd);
    zuneu(area::PRINT_HEADER, area::PSFIRMA);
    if (!filled || !fillLines(lines)) {
        zuneu(area::PRINT_HEADER, area::PRINT_THIRD);
        return false;
    }
    zuneu(area::PRINT_THIRD);

    PrintOptions& p = g<PrintOptions>();
    const std::string rkopie = p.rkopie, ctarget = p.ctarget;
    p.rkopie = "N";
    p.schacht = "J";
    g<DialogState>().wnr = "H2802";
    p.ctarget = jobPrintoutName(JobPrintout::DeliveryNote, g<DocumentContext>().lsnummer);
    // The mail question offers cbetreff as its subject, so the mail is titled like the printout.
    p.cbetreff = p.ctarget;
    const bool printed = rrdruck("LS", "M");
    p.ctarget = ctarget;
    p.rkopie = rkopie;
    zuneu(area::PRINT_THIRD);
    return printed;
}

}  // namespace veq

namespace veq {

bool liefmaskByName() {
    const DocumentContext& d = g<DocumentContext>();
    // mitalt keeps its default "N", so alternative positions are left out on this path.
    LiefOptions o;
    o.kurz = d.kurz;
    o.lz = g<PrintOptions>().rlz;
    o.mfilter = g<FrameState>().mfilter;
    o.markzeichen = g<FirmSettings>().markzeichen;
    LiefHeader h;
    h.annummer = "LS" + xb::alltrim(d.lsnummer);
    h.nummerdf = g<Session>().nummerdf;
    const xb::Date date = g<JobContext>().datumdf;
    // A job without a date of its own gets the working date.
    h.datumdf = date.empty() ? g<Session>().arbdatum : date;
    h.projekt = g<JobContext>().projektdf;
    h.pform = g<LabelTexts>().masktex35a;
    return liefmask(dbf::workspace().selected(), o, h);
}

}  // namespace veq
