// The print walk between the tables: the document read from its work area, the
// header completed, the lines and the instalment list written and the report run; the
// job's turnover the caller writes back once the output exists.
#include "print/anmaske1.h"

#include <array>
#include <string_view>
#include <thread>

#include "common/computations.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printedinvoice.h"
#include "print/printkit.h"
#include "print/turnover.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "tables/printlayouts.h"
#include "ui/backend.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kTurnoverLimit = 9999999.99;  // the widths of UMSATZ and OUMSATZ

// The field positions of the document table, looked up once so that the loop over the records
// needs no search by name. Position 0 stands for a column the table lacks; text() and number()
// turn it into an empty string or 0.
struct DocFields {
    int apos, epos, teil, artsch, ga, me, t1, t2, bild, bildtext, m, sk, menge, min, min2, lohn, bpreis, lpreis, pe2,
        bpreis2;
    explicit DocFields(const dbf::WorkArea& a)
        : apos(a.fieldPos("APOS")), epos(a.fieldPos("EPOS")), teil(a.fieldPos("TEIL")), artsch(a.fieldPos("ARTSCH")),
          ga(a.fieldPos("GA")), me(a.fieldPos("ME")), t1(a.fieldPos("ARTTEXT1")), t2(a.fieldPos("ARTTEXT2")),
          bild(a.fieldPos("BILD")), bildtext(a.fieldPos("BILDTEXT")), m(a.fieldPos("M")),
          sk(a.fieldPos("SKMERKER")), menge(a.fieldPos("MENGE")), min(a.fieldPos("MIN")), min2(a.fieldPos("MIN2")),
          lohn(a.fieldPos("LOHN")), bpreis(a.fieldPos("BPREIS")), lpreis(a.fieldPos("LPREIS")), pe2(a.fieldPos("PE2")),
          bpreis2(a.fieldPos("BPREIS2")) {}
};

// The caller passes v in as a buffer, so one value serves all the reads of a document. A field
// that holds no text gives an empty string.
std::string text(const dbf::WorkArea& a, int pos, xb::Value& v) {
    if (pos == 0) return {};
    a.fieldGet(pos, v);
    return v.isText() ? v.text() : std::string();
}

// The counterpart of text(): a missing column or a value that is not a number counts as 0.
double number(const dbf::WorkArea& a, int pos, xb::Value& v) {
    if (pos == 0) return 0;
    a.fieldGet(pos, v);
    return v.isNumber() ? v.number() : 0;
}

// A table of the list folder in its work area, created from its layout when missing.
bool openWorkTable(int no, const char* name, dbf::Structure (*layout)(), std::string_view opart) {
    // The area stays selected on return. One already in use is taken as it stands, so a caller
    // that wants the table opened afresh has to close it first, as printCopy does.
    dbf::WorkArea& a = dbf::workspace().select(no);
    if (a.used()) return true;
    workTableOfLayout(netpath(name, g<Folders>().alpfad) + ".DBF", layout());
    return netopen(name, opart, 0, g<Network>().netdf, g<Folders>().alpfad);
}

// Makes sure the header area stands on a record before fields are put: at the end of the table it
// goes to the top, and an empty table gets one record. Its LINK "1" is the same value the print
// lines and PSMEMO carry.
bool header(dbf::WorkArea& h) {
    if (!h.used()) return false;
    if (h.eof()) {
        h.goTop();
        if (h.eof()) {
            h.appendBlank();
            h.fieldPut("LINK", xb::Value("1"));
        }
    }
    return true;
}

// Puts the whole instalment list into one record, with numbered fields from RDATUM1 to RDATUM20
// and likewise for the amounts and texts. The table is emptied first, so nothing of an earlier
// document stays; the area must be open before the call and is closed at the end.
void fillMemo(const PassVars& c) {
    dbf::WorkArea& a = dbf::workspace().area(area::PSMEMO);
    a.zap();
    a.createIndex(os::native(netpath("PSMEMO", g<Folders>().alpfad) + ".NTX"), "link", false, false);
    a.appendBlank();
    a.fieldPut("LINK", xb::Value("1"));
    // The record has room for twenty instalments; i counts from 0, the field names from 1.
    for (std::size_t i = 0; i < c.instalments.size() && i < 20; ++i) {
        const Instalment& t = c.instalments[i];
        const std::string n = std::to_string(i + 1);
        const std::string date = xb::alltrim(t.tdatum);
        // "00.00.00" is a date that was not entered and is written as an empty text; any other
        // date goes in as it stands.
        putField(a, "RDATUM" + n, xb::Value(date == "00.00.00" || date.empty() ? std::string() : t.tdatum));
        putField(a, "RBETRAG" + n, xb::Value(t.tbetrag, 2));
        putField(a, "RUST" + n, xb::Value(t.tust, 2));
        putField(a, "RTEXTE" + n, xb::Value(t.ttext));
        putField(a, "RUSTB" + n, xb::Value(t.tustb, 2));
        putField(a, "RBRUTTO" + n, xb::Value(t.tbrutto, 2));
        putField(a, "RVAR" + n, xb::Value(t.tvar));
    }
    a.close();
}

// Completes the header record from the totals of the walk, so it must run after walkDocument and
// after header() has provided a record.
void fillHeader(dbf::WorkArea& h, const PassVars& c, const PrintPass& p) {
    if (c.instalmentHeader) {
        putField(h, "SKSUMME", xb::Value(c.al_sksumme, 2));
        putField(h, "SKEURO", xb::Value(c.al_skeuro, 2));
        putField(h, "VSUMME", xb::Value(c.al_vsumme, 2));
        putField(h, "VNSUMME", xb::Value(c.al_vnsumme, 2));
        putField(h, "VUST", xb::Value(c.al_vust, 2));
        if (c.usteuer == "N")
            for (const auto& [field, value] : {std::pair{"RTEXT1", &c.resttext1}, {"RTEXT2", &c.resttext2},
                                               {"RTEXT3", &c.resttext3}, {"RTEXT4", &c.resttext4}})
                putField(h, field, xb::Value(*value));
    }
    putField(h, "PDF", xb::Value(xb::alltrim(g<PrintOptions>().drucker1) == "PDF"));
    putField(h, "SNETTO", xb::Value(c.al_snetto, 2));
    // Both conditions are needed: the table must have the column, and the walk must have set
    // lskexist.
    if (h.hasField("XSKSUMME") && c.lskexist) {
        putField(h, "XSKSUMME", xb::Value(c.xsksumme, 2));
        putField(h, "SKMERKER", xb::Value(c.skmerkkenn));
    }
    putField(h, "SUST", xb::Value(c.al_sust, 2));
    putField(h, "MWST", xb::Value(c.al_mwst, 2));
    putField(h, "SBRUTTO", xb::Value(c.al_sbrutto, 2));
    putField(h, "SK1", xb::Value(c.al_sk1, 2));
    putField(h, "SKDAT1", xb::Value(c.al_skdat1));
    putField(h, "SKDAT2", xb::Value(c.al_skdat2));
    putField(h, "SKDAT3", xb::Value(c.al_skdat3));
    putField(h, "WAEHRUNG", xb::Value("EUR"));
    // Only the first two letters count, in either case, so "EUR" and "Euro" both give true.
    // chooseForm tests the same way, which keeps this flag and the chosen form in step.
    putField(h, "EURO", xb::Value(xb::upper(xb::left(g<FirmSettings>().valutadf, 2)) == "EU"));
    // SNETTO19 stands for the whole group: where it is missing, the other two fields are not tried
    // either.
    if (p.leistdat == "J" && h.hasField("SNETTO19")) {
        putField(h, "SNETTO19", xb::Value(p.netto19, 2));
        putField(h, "SNETTO16", xb::Value(p.netto16, 2));
        putField(h, "SUSTZ", xb::Value(serviceDateRate(g<Session>().arbdatum), 0));
    }
}

// Tells the walk which optional columns the print table has. The sink starts without lines;
// walkDocument fills it through c.sink.
LineSink sinkFor(const dbf::WorkArea& a) {
    LineSink s;
    s.hasTITEL = a.hasField("TITEL");
    s.hasTTITEL = a.hasField("TTITEL");
    s.hasLPREIS = a.hasField("LPREIS");
    s.hasAGPREIS = a.hasField("AGPREIS");
    s.hasSKMERKER = a.hasField("SKMERKER");
    return s;
}

// The cash-discount marker of the firm; false when FIKONST7 cannot be read.
bool readMarker(PassVars& c) {
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST7);
    // Remembers who opened the table: only an area opened here is closed again, one found open
    // stays open for its owner.
    const bool opened = !a.used();
    if (opened) {
        if (!os::isFile(netpath("FIKONST7", g<Folders>().stpfad) + ".DBF")) {
            nbox(g<Messages>().wz, "H9014", 2,
                 {"Tabelle FIKONST7 nicht vorhanden in " + g<Folders>().stpfad, "Der Ausdruck wird abgebrochen"});
            return false;
        }
        g<Network>().netstatus = netopen("fikonst7", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
        if (!g<Network>().netstatus) return false;
    }
    // Three characters long in either case: a shorter V844 is padded with spaces, a missing column
    // gives three spaces.
    c.skmerkkenn = a.hasField("V844") ? xb::padr(fieldText(a, "V844"), 3) : std::string(3, ' ');
    if (opened) a.close();
    return true;
}

// The job's factors and target sum, and the job's picture switch.
void readJob(PassVars& c, bool f8ok) {
    // Without f8ok, or when the job number is not found, the factors and the target sum keep the
    // values the caller put into c. Only the picture switch is set in every case where VORDAT is
    // open.
    dbf::WorkArea& v = dbf::workspace().area(area::VORDAT);
    if (!v.used()) return;
    xb::Value x;
    if (f8ok) {
        v.setOrder(1);
        if (recordOfNumber(v, kJobNumber, g<Session>().nummerdf)) {
            c.faktor1 = number(v, v.fieldPos("FAKTOR1"), x);
            c.faktor2 = number(v, v.fieldPos("FAKTOR2"), x);
            c.sumsatz = number(v, v.fieldPos("SUMSATZ"), x);
        }
    }
    // Taken from the record VORDAT stands on at this point, so it has to follow the search above.
    // Past the last record, or without the column, the print options decide.
    c.bildart = v.hasField("MITBILD") && !v.eof() ? fieldText(v, "MITBILD") : g<PrintOptions>().mitbild;
}

}  // namespace

// True without any question when no line lies outside a title; otherwise the numbers are listed
// and the user's answer is returned.
bool outsideTitlesAccepted(const Document& d, const std::string& output, const std::string& question) {
    const std::vector<std::string> outside = linesOutsideTitles(d);
    if (outside.empty()) return true;
    constexpr std::size_t kLineWidth = 100;  // every number whole, as many lines as they need
    ui::MessageBox box;
    box.title = output;
    box.helpId = g<DialogState>().wnr;
    box.yesNo = true;
    box.lines = {"Positionen außerhalb eines Titels werden weder gedruckt noch summiert noch angeboten:", ""};
    for (const std::string& number : outside) {
        const std::string p = xb::alltrim(number);
        std::string& list = box.lines.back();
        // The 2 is the comma and space between numbers. A list of 96 characters takes a number of
        // two (96 + 2 + 2 = 100); at 97 the number starts a new line. The test for an empty line
        // keeps an overlong number from leaving a blank line before it.
        if (!list.empty() && xb::len(list) + 2 + xb::len(p) > kLineWidth) box.lines.emplace_back();
        // The reference list must not be used here: emplace_back may have moved the lines in
        // memory, and the current line may be the new one. Hence the fresh call of back().
        box.lines.back() += (box.lines.back().empty() ? "" : ", ") + p;
    }
    box.lines.push_back(question);
    return ui::backend().messageBox(box);
}

// For any kind of document but "R" the result stays without number and values. Each sum is checked
// by itself, by its absolute value, so one too wide for its field is left out while the other is
// still set.
JobWriteBack jobTurnover(const PassVars& c) {
    JobWriteBack job;
    if (c.vor != "R") return job;
    job.vorgang = g<Session>().nummerdf;
    if (std::abs(c.netsumme) <= kTurnoverLimit) job.set("UMSATZ", xb::Value(c.netsumme, 2));
    if (std::abs(c.oumsatz) <= kTurnoverLimit) job.set("OUMSATZ", xb::Value(xb::round(c.oumsatz, 2), 2));
    return job;
}

namespace {

// The invoice copy: its own title and PDF name, the same form once more. The document's
// own name is put back after it: the e-invoice and the mail belong to the document the
// customer gets, not to the office's copy.
bool printCopy(const PrintPass& p, const std::string& form) {
    PrintOptions& o = g<PrintOptions>();
    struct KeepNames {
        // The reference has to stay the first member: members are initialised in the order they
        // are declared, and the two copies read through it. The destructor puts the names back on
        // every way out, the early returns included.
        PrintOptions& o;
        const std::string ctarget = o.ctarget, dokname1 = o.dokname1;
        ~KeepNames() { o.ctarget = ctarget, o.dokname1 = dokname1; }
    } keep{o};
    // openWorkTable leaves a used area alone, so the header has to be closed here to be opened
    // anew.
    dbf::workspace().select(area::PRINT_HEADER).close();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!openWorkTable(area::PRINT_HEADER, "PSDRUCK", &psdruckstruct, "E")) return false;
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    if (!header(h)) return false;
    g<PrintOptions>().ctarget = p.ctarget2;
    putField(h, "PFORM", xb::Value(p.trnrdf == "TR" ? g<LabelTexts>().masktex37a : g<LabelTexts>().masktex34a));
    // The PDF name is derived from ctarget, which therefore has to hold the copy's title already.
    g<PrintOptions>().dokname1 = ctargetpruef(xb::alltrim(g<PrintOptions>().ctarget)) + ".PDF";
    // 2 marks the run of the copy; anmaske1 sets 1 before the document and again after the copy.
    g<PrintOptions>().durchlauf = 2;
    h.close();
    return rrdruck(form, "M");
}

}  // namespace

// Takes the whole document into memory in the order of its work area, so the walk and the sums
// need no further table access to its lines. The three flags record which columns exist, since a
// missing one otherwise looks like an empty value.
Document readDocument(dbf::WorkArea& a) {
    Document d;
    d.hasLPREIS = a.hasField("LPREIS");
    d.hasBILD = a.hasField("BILD");
    d.hasSKMERKER = a.hasField("SKMERKER");
    const DocFields f(a);
    const auto keep = static_cast<std::uint32_t>(a.recno());
    xb::Value v;
    for (a.goTop(); !a.eof(); a.skip()) {
        // The reference is good for this round only, because the next emplace_back may move the
        // lines.
        DocLine& l = d.lines.emplace_back();
        l.recno = static_cast<std::uint32_t>(a.recno());
        l.APOS = number(a, f.apos, v);
        l.EPOS = text(a, f.epos, v);
        l.TEIL = text(a, f.teil, v);
        l.ARTSCH = text(a, f.artsch, v);
        l.GA = text(a, f.ga, v);
        l.ME = text(a, f.me, v);
        l.ARTTEXT1 = text(a, f.t1, v);
        l.ARTTEXT2 = text(a, f.t2, v);
        l.BILD = text(a, f.bild, v);
        l.BILDTEXT = text(a, f.bildtext, v);
        l.M = text(a, f.m, v);
        l.SKMERKER = text(a, f.sk, v);
        l.MENGE = number(a, f.menge, v);
        l.MIN = number(a, f.min, v);
        l.MIN2 = number(a, f.min2, v);
        l.LOHN = number(a, f.lohn, v);
        l.BPREIS = number(a, f.bpreis, v);
        l.LPREIS = number(a, f.lpreis, v);
        l.PE2 = number(a, f.pe2, v);
        l.BPREIS2 = number(a, f.bpreis2, v);
    }
    // Puts the area back on the record it stood on, as the loop leaves it past the last one.
    if (keep >= 1) a.goTo(keep);
    return d;
}

namespace {

// The fields of a print line, in the order they are written.
enum PrintField {
    // The values index kPrintFieldNames and the table of positions, so both lists must keep the
    // same order. A new field goes into both at the same place, before kPrintFields, which is the
    // count.
    kPOS, kARTTEXT, kMENGE, kME, kARTSCH, kTITEL, kTTITEL, kZWPREIS, kEPREIS, kLPREIS, kGPREIS, kAGPREIS,
    kUEBPREIS, kLOHN, kLOHN0, kISTLOHN, kUMBRUCH, kVALUTA, kALT, kPH, kGF, kLVTEXT, kSKMERKER, kBILD, kBILDTEXT, kBILDEX,
    kPE, kPrintFields
};
constexpr std::array<std::string_view, kPrintFields> kPrintFieldNames = {
    "POS", "ARTTEXT", "MENGE", "ME", "ARTSCH", "TITEL", "TTITEL", "ZWPREIS", "EPREIS", "LPREIS", "GPREIS", "AGPREIS",
    "UEBPREIS", "LOHN", "LOHN0", "ISTLOHN", "UMBRUCH", "VALUTA", "ALT", "PH", "GF", "LVTEXT", "SKMERKER", "BILD", "BILDTEXT", "BILDEX", "PE"};

}  // namespace

// Appends to what the table holds, it does not empty it first. Lines the walk marked as deleted
// are passed over, and one commit at the end covers all records.
void writePrintLines(dbf::WorkArea& a, const LineSink& s) {
    // Each field's place is looked up once for all the lines; a field the table lacks is
    // left out, as putField does.
    std::array<int, kPrintFields> places{};
    for (std::size_t f = 0; f < places.size(); ++f) places[f] = a.fieldPos(kPrintFieldNames[f]);
    const auto put = [&](PrintField field, const xb::Value& v) {
        if (places[field] > 0) a.fieldPut(places[field], v);
    };
    // The last line that will be written has to be known before the loop, because GF can be true
    // for that line alone. It is recognised by its address, so s.lines must not change in between.
    const PrintLine* last = nullptr;
    for (const PrintLine& l : s.lines)
        if (!l.deleted) last = &l;
    for (const PrintLine& l : s.lines) {
        if (l.deleted) continue;
        a.appendBlank();
        a.fieldPut("LINK", xb::Value("1"));
        put(kPOS, xb::Value(l.POS));
        put(kARTTEXT, xb::Value(l.ARTTEXT));
        // A continuation carries on the text of the line before it: it gets LINK, POS and ARTTEXT,
        // and its other fields stay blank as appended.
        if (l.continuation) continue;
        put(kMENGE, xb::Value(l.MENGE, 2));
        put(kME, xb::Value(l.ME));
        put(kARTSCH, xb::Value(l.ARTSCH));
        put(kTITEL, xb::Value(l.TITEL));
        put(kTTITEL, xb::Value(l.TTITEL));
        // A price of a price unit keeps four places, every other price two.
        const int places = l.PE > 1 ? 4 : 2;
        // With PE 100 a price of 1.23456 is written as 1.2346, with PE 1 or 0 as 1.23. This places
        // is the number of decimals and hides the array of the same name; put still reads the
        // array it captured.
        put(kZWPREIS, xb::Value(xb::round(l.ZWPREIS, places), places));
        put(kEPREIS, xb::Value(xb::round(l.EPREIS, places), places));
        put(kLPREIS, xb::Value(l.LPREIS, 2));
        put(kGPREIS, xb::Value(l.GPREIS, 2));
        put(kAGPREIS, xb::Value(l.AGPREIS));
        put(kUEBPREIS, xb::Value(carriedAmount(l), 2));
        put(kLOHN, xb::Value(l.LOHN, 2));
        put(kLOHN0, xb::Value(l.LOHN0, 2));
        put(kISTLOHN, xb::Value(l.ISTLOHN));
        put(kUMBRUCH, xb::Value(l.UMBRUCH));
        put(kVALUTA, xb::Value(l.VALUTA));
        put(kALT, xb::Value(l.ALT));
        put(kPH, xb::Value(l.PH));
        put(kGF, xb::Value(&l == last));
        put(kLVTEXT, xb::Value(l.LVTEXT));
        put(kSKMERKER, xb::Value(l.SKMERKER));
        put(kBILD, xb::Value(l.BILD));
        put(kBILDTEXT, xb::Value(l.BILDTEXT));
        put(kBILDEX, xb::Value(l.BILDEX));
        put(kPE, xb::Value(l.PE, 2));
    }
    a.commit();
}

// Gathers the settings for a walk into one copy, so the walk can change its values without
// touching the state; anmaske1 writes the results back. The job's factors and the discount marker
// are not in it yet.
PassVars walkInput() {
    const DocumentContext& d = g<DocumentContext>();
    const FirmSettings& firm = g<FirmSettings>();
    const LabelTexts& t = g<LabelTexts>();
    PassVars c;
    c.vvar = g<PrintOptions>().vvar;
    c.grzeige = d.grzeige;
    c.aposmax = d.aposmax;
    c.kurz = d.kurz;
    c.mfilter = g<FrameState>().mfilter;
    c.markzeichen = firm.markzeichen;
    c.artt2les = firm.artt2les;
    c.ttrennen = firm.ttrennen;
    c.f7gr = d.f7gr;
    c.masktext1 = t.masktext1;
    c.masktext2 = t.masktext2;
    c.masktex21 = t.masktex21;
    c.masktex22 = t.masktex22;
    c.masktex23 = t.masktex23;
    c.masktex24 = t.masktex24;
    c.masktex25 = t.masktex25;
    c.masktex26 = t.masktex26;
    c.masktex27 = t.masktex27;
    c.valuta = firm.valuta.empty() ? std::string("EUR") : firm.valuta;
    c.waehrungdf = g<Session>().waehrungdf;
    c.runddf = firm.runddf;
    c.leertext = g<RunState>().leertext;
    c.zeilentext = d.zeilentext;
    c.bildpfad = g<Folders>().bildpfad;
    // A drive set for the document goes before the one of the network settings.
    c.lwdf = d.lwdf.empty() ? g<Network>().plwdf : d.lwdf;
    c.wz = g<Messages>().wz;
    c.wnr = g<DialogState>().wnr;
    c.cupreis = g<Session>().cupreis;
    c.mitust = d.mitust;
    c.ustzdf = firm.ustzdf;
    c.skgesamt = g<PrintOptions>().skgesamt;
    c.sdopp = d.sdopp;
    c.vor = d.vor;
    c.al_skdat2 = g<StartUp>().al_skdat2;
    // Only the existence of the file counts. The name is appended directly, so veqpfad has to end
    // with a separator.
    c.teilzahl = os::isFile(g<Folders>().veqpfad + "teilzahl.dbf");
    c.kupfer = kupferJeEinheit;
    return c;
}

// walkInput plus the job's values, always searched by the session's job number. anmaske1 does this
// step itself, depending on f8ok.
PassVars jobWalkInput() {
    PassVars c = walkInput();
    readJob(c, true);
    return c;
}

// Three yes/no questions lead to eight forms: "J" with rzahlung and "EUR" gives druckformular8,
// anything but "J" without rzahlung and with another currency gives druckformular. The result
// refers to a member of p, so p has to outlive it.
const std::string& chooseForm(const PrintPass& p, const std::string& skzeige, bool rzahlung,
                              const std::string& valutadf) {
    const bool euro = xb::upper(xb::left(valutadf, 2)) == "EU";
    if (skzeige == "J") {
        if (rzahlung) return euro ? p.druckformular8 : p.druckformular2;
        return euro ? p.druckformular7 : p.druckformular1;
    }
    if (rzahlung) return euro ? p.druckformular6 : p.druckformular0;
    return euro ? p.druckformular5 : p.druckformular;
}

// The values of the latest walk, kept for the run of the program; before the first walk they are
// the defaults.
PassVars& lastWalk() {
    static PassVars last;
    return last;
}

// Replaced only when a run gets as far as writing its print lines; an analysis or a run stopped
// earlier leaves the former list.
std::vector<PrintLine>& lastPrintLines() {
    static std::vector<PrintLine> last;
    return last;
}

PrintedInvoice& printedInvoice() {
    static PrintedInvoice last;
    return last;
}

// walked stays false when the marker or the document is not available or the user declines; from
// then on it is true even if no output follows. printed is set by the report run alone.
WalkOutcome anmaske1(PassVars& c, const PrintPass& p) {
    dbf::Workspace& ws = dbf::workspace();
    const int document = static_cast<int>(g<DocumentContext>().vorselect);
    WalkOutcome out;
    if (!readMarker(c)) return out;
    readJob(c, p.f8ok);
    dbf::WorkArea& docArea = ws.area(document);
    if (!docArea.used()) return out;
    const Document doc = readDocument(docArea);
    const bool analysis = c.vvar == "ANA";
    if (!analysis && p.askOutsideTitles && !outsideTitlesAccepted(doc, "Ausdruck", "Trotzdem drucken ?")) {
        ws.select(document);
        return out;
    }
    // Without an open line table the walk still runs for its totals, and the output stops further
    // down. An analysis writes no lines at all.
    LineSink sink;
    if (!analysis && ws.used(area::PRINT_LINES)) {
        sink = sinkFor(ws.area(area::PRINT_LINES));
        c.sink = &sink;
    } else {
        c.sink = nullptr;
    }
    walkDocument(c, doc);
    // Both pointers lead to locals of this call, while c lives on in the caller and as a copy in
    // lastWalk. They have to be cleared before that copy is made.
    c.sink = nullptr;
    c.doc = nullptr;
    if (c.vor == "R") c.oumsatz = netWithoutFactors(doc, c);
    out.walked = true;
    if (ws.area(area::PERSDAT).used() && !ws.area(area::PERSDAT).eof())
        g<Session>().persnrdf = xb::val(fieldText(ws.area(area::PERSDAT), "PERSNR")).value;
    // The state's names the walk overwrites.
    DocumentContext& d = g<DocumentContext>();
    // Other code reads these results from the shared state, so they are written back before the
    // analysis returns.
    d.umsatz = c.umsatz;
    d.sumsatz = c.sumsatz;
    d.tzminus = c.tzminus;
    d.xsksumme = c.xsksumme;
    d.lskexist = c.lskexist;
    d.skmerkkenn = c.skmerkkenn;
    d.f7grlohn = c.f7grlohn;
    d.sksumme = c.sksumme;
    d.rzahlung = c.rzahlung;
    d.lohnwert = 0;
    g<FirmSettings>().bildart = c.bildart;
    g<PrintOptions>().vvar = c.vvar;
    lastWalk() = c;
    if (analysis) {
        ws.select(document);
        return out;
    }

    // The common way out once output has begun: closes the line table, selects the document again
    // and returns out as it stands at that moment, so printed must be set before the call.
    auto stop = [&]() {
        ws.select(area::PRINT_LINES).close();
        ws.select(document);
        return out;
    };
    if (!openWorkTable(area::PRINT_HEADER, "PSDRUCK", &psdruckstruct, "E") ||
        !header(ws.area(area::PRINT_HEADER)))
        return stop();
    // PSMEMO is needed only for documents with an instalment list; failing to open it ends the
    // printing before the header is filled.
    if (c.instalmentMemo) {
        if (!openWorkTable(area::PSMEMO, "PSMEMO", &psmemostruct, "E")) {
            nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
                 {"Die Tabelle PSMEMO kann nicht geöffnet werden", "Der Ausdruck wird abgebrochen"});
            return stop();
        }
        fillMemo(c);
    }
    fillHeader(ws.area(area::PRINT_HEADER), c, p);
    ws.area(area::PRINT_HEADER).commit();
    g<PrintOptions>().durchlauf = 1;
    if (!ws.used(area::PRINT_LINES)) return stop();
    dbf::WorkArea& lines = ws.select(area::PRINT_LINES);
    writePrintLines(lines, sink);
    lastPrintLines().clear();
    // Keeps the lines as printed, without the deleted ones, for use after sink is gone.
    for (const PrintLine& l : sink.lines)
        if (!l.deleted) lastPrintLines().push_back(l);
    if (!leerpruefe()) return stop();
    // Chosen while rzahlung still holds the walk's result, since it is reset below. The copy takes
    // the same form.
    const std::string form = chooseForm(p, c.skzeige, c.rzahlung, g<FirmSettings>().valutadf);
    // Printed is what the print entry delivered to a printer or a PDF file, never what
    // the settings promise.
    out.printed = rrdruck(form, "M");
    // The copy's result does not enter out: printed speaks of the document itself.
    if (p.rkopie == "J") printCopy(p, form);
    // The flag is cleared in all three places that hold it, so that it does not carry over into
    // the choice of form for the next document.
    c.rzahlung = g<DocumentContext>().rzahlung = false;
    lastWalk().rzahlung = false;
    g<PrintOptions>().durchlauf = 1;
    return stop();
}

}  // namespace veq

