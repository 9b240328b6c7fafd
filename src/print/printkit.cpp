// The printout kit: letterhead, print work tables, header address block, special
// form and the print options guard.
#include "print/printkit.h"

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printoptions.h"
#include "print/teilzahl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "tables/printlayouts.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A work table of the list folder opened exclusive into its area, created when missing.
bool openExclusive(int no, const char* name, dbf::Structure (*layout)()) {
    dbf::WorkArea& a = dbf::workspace().select(no);
    a.close();
    workTableOfLayout(netpath(name, g<Folders>().alpfad) + ".DBF", layout());
    return netopen(name, "E", 0, g<Network>().netdf, g<Folders>().alpfad, {}, "H") && a.used();
}

}  // namespace

namespace {

// Whether the work table `file` is to be made anew: it lacks a field of `layout`, or it
// can't be read as it stands (a print that died while writing it left its count short
// of its records, which only that print needed). False when it is fine, or held by
// another printout: the open that follows tells that.
bool zuErneuern(const std::string& file, const dbf::Structure& layout) {
    try {
        const auto t = dbf::Table::tryOpen(os::native(file), dbf::OpenMode::ReadOnly);
        if (!t) return false;
        bool complete = true;
        for (const auto& f : layout) complete = complete && t->fieldIndex(f.name) >= 0;
        return !complete;
    } catch (const dbf::Error&) {
        // Replaced only while nobody holds it: looked at alone, as the work table it is.
        try {
            return dbf::Table::tryOpen(os::native(file), dbf::OpenMode::Exclusive, true) != nullptr;
        } catch (const dbf::Error&) {
            return true;  // its header torn: nobody can open it
        }
    }
}

}  // namespace

void workTableOfLayout(const std::string& file, const dbf::Structure& layout) {
    if (os::isFile(file) && !zuErneuern(file, layout)) return;
    try {
        dbf::Table::create(os::native(file), layout);
    } catch (const dbf::Error&) {
        // held by another printout: the open that follows tells it
    }
}

bool openListTable(int no, const char* name, dbf::Structure (*layout)()) { return openExclusive(no, name, layout); }

bool freshListTable(int no, const char* name, const dbf::Structure& layout) {
    const std::string folder = g<Folders>().alpfad;
    dbf::WorkArea& a = dbf::workspace().select(no);
    a.close();
    const std::string file = netpath(name, folder) + ".DBF";
    if (os::isFile(file)) {
        if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) return false;
        a.close();
    }
    dbf::Table::create(os::native(file), layout);
    return netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H");
}

void putField(dbf::WorkArea& a, std::string_view field, const xb::Value& v) {
    if (a.hasField(field)) a.fieldPut(field, v);
}

std::string psfirmaOrdner() {
    for (const std::string* folder : {&g<Folders>().localpfad, &g<Folders>().vorlagenpfad, &g<Folders>().korvalpfad})
        if (!folder->empty() && os::isFile(netpath("PSFIRMA", *folder) + ".DBF")) return *folder;
    return g<Folders>().alpfad;
}

bool letterhead() {
    const std::string actpfad = psfirmaOrdner();
    dbf::WorkArea& a = dbf::workspace().select(area::PSFIRMA);
    a.close();
    if (!os::isFile(netpath("PSFIRMA", actpfad) + ".DBF")) {
        nbox(g<Messages>().wz, "H0401", 2,
             {"Der Firmenkopf PSFIRMA fehlt in " + actpfad, "Der Ausdruck wird abgebrochen"});
        return false;
    }
    if (!netopen("psfirma", "S", 0, g<Network>().netdf, actpfad) || !a.used()) return false;
    if (actpfad != g<Folders>().alpfad) {
        try {
            const std::string copy = os::native(netpath("psfirma", g<Folders>().alpfad) + ".dbf");
            a.copyTo(copy);
            dbf::Workspace own;
            dbf::WorkArea& copied = own.select(1);
            if (!copied.open(copy, "PSFIRMA", dbf::OpenMode::Exclusive))
                throw dbf::Error(copy, "the letterhead's copy is in use");
            renewLetterheadIndexes(copied, g<Folders>().alpfad);
        } catch (const dbf::Error&) {
            nbox(g<Messages>().wz, "H0401", 2,
                 {"Der Firmenkopf konnte nicht in den Listenordner kopiert werden",
                  "Die Datei wird an einem anderen Arbeitsplatz benutzt"});
            a.close();
            return false;
        }
    }
    a.goTop();
    return true;
}

namespace {

void buildLetterheadIndexes(dbf::WorkArea& a, const std::string& folder, bool onlyThere) {
    for (const IndexDef& ix : findTable("PSFIRMA")->indexes) {
        const std::string name = netpath(xb::lower(indexFileName(ix, "")), folder) + ".ntx";
        if (!onlyThere || os::isFile(name)) a.createIndex(os::native(name), indexKey(ix, KeyOptions{}));
    }
}

}  // namespace

void indexLetterhead(dbf::WorkArea& a, const std::string& folder) { buildLetterheadIndexes(a, folder, false); }

void renewLetterheadIndexes(dbf::WorkArea& a, const std::string& folder) { buildLetterheadIndexes(a, folder, true); }

bool emptyPrintTables() {
    // A list of instalments stays in PSMEMO until a printout with instalments writes
    // the next one: emptied here, the form never shows another document's payments.
    // The index that printout built beside it is emptied with it, or it would name a
    // record the table no longer has.
    if (!openExclusive(area::PSMEMO, "PSMEMO", &psmemostruct)) return false;
    dbf::WorkArea& memo = dbf::workspace().area(area::PSMEMO);
    const std::string memoIndex = netpath("PSMEMO", g<Folders>().alpfad) + ".NTX";
    if (os::isFile(memoIndex)) memo.addIndex(os::native(memoIndex));
    memo.zap();
    memo.close();
    if (!openExclusive(area::PRINT_LINES, "PDRUCK", &pdruckstruct)) return false;
    dbf::WorkArea& lines = dbf::workspace().area(area::PRINT_LINES);
    const std::string index = netpath("pdruck", g<Folders>().alpfad) + ".ntx";
    if (os::isFile(index)) os::deleteFile(index);
    lines.zap();
    lines.createIndex(os::native(index), "link", false, false);
    lines.goTop();
    if (!openExclusive(area::PRINT_HEADER, "PSDRUCK", &psdruckstruct)) return false;
    dbf::WorkArea& header = dbf::workspace().area(area::PRINT_HEADER);
    header.zap();
    if (!addrec()) return false;
    header.fieldPut("LINK", xb::Value("1"));
    return true;
}

void addressBlock(dbf::WorkArea& header) {
    const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
    auto customer = [&](std::string_view field) {
        return k.used() && !k.eof() && k.hasField(field) ? fieldText(k, field) : std::string();
    };
    istkopfbild();
    if (xb::alltrim(customer("ADR2")).empty()) {
        putField(header, "NAME", xb::Value(customer("ANREDE")));
        putField(header, "ANREDE", xb::Value(""));
        putField(header, "NAME2", xb::Value(customer("ADR1")));
    } else {
        putField(header, "ANREDE", xb::Value(customer("ANREDE")));
        putField(header, "NAME", xb::Value(customer("ADR1")));
        putField(header, "NAME2", xb::Value(customer("ADR2")));
    }
    adrextend();
    putField(header, "STR", xb::Value(customer("ADR3")));
    for (const char* field : {"PLZ", "ORT", "TELEFON", "TEILORT", "FUNKTEL"})
        putField(header, field, xb::Value(customer(field)));
    ganzortpaste();
}

void letterheadLines(dbf::WorkArea& header) {
    const dbf::WorkArea& f = dbf::workspace().area(area::PSFIRMA);
    auto line = [&](int n) {
        const std::string field = "FIKOPF" + std::to_string(n);
        return f.used() && !f.eof() && f.hasField(field) ? fieldText(f, field) : std::string();
    };
    for (int n = 1; n <= 5; ++n) putField(header, "TEXT" + std::to_string(n), xb::Value(line(n)));
    putField(header, "ABSKLEIN", xb::Value(line(6)));
}

void documentHeader(dbf::WorkArea& header, const DocumentHeader& d) {
    if (g<Session>().firma1 == "J") putField(header, "FIKOPF1", xb::Value(d.firmtext));
    putField(header, "T_VORGANG", xb::Value(d.t_vorgang));
    putField(header, "T_AUFTRAG", xb::Value("Auftrag:"));
    putField(header, "T_KUNDENNR", xb::Value("Kundennummer:"));
    putField(header, "T_DATUM", xb::Value("Datum:"));
    putField(header, "T_PROJEKT", xb::Value("Projekt:"));
    putField(header, "XNR", xb::Value(xb::alltrim(d.annummer)));
    putField(header, "AUFTRAG",
             xb::Value(d.auftragText.empty() ? wholeNumberRounded(d.auftrag) : d.auftragText));
    putField(header, "KDNR", xb::Value(d.kdnr));
    putField(header, "DATUM", xb::Value(dtoc4(d.datum)));
    putField(header, "PROJEKT", xb::Value(d.projekt));
    putField(header, "PROJEKT2", xb::Value(d.projekt2));
    putField(header, "PFORM", xb::Value(d.pform));
    putField(header, "NACHTEXT", xb::Value(d.nachtext));
    putField(header, "LEISTUNG", xb::Value(d.leistung));
    putField(header, "BEZUG", xb::Value(d.bezug));
    putField(header, "USTHINWEIS", xb::Value(d.vat.reason));
    putField(header, "USTIDS", xb::Value(d.vat.vatIds));
    for (int n = 1; n <= 4; ++n) {
        const std::string& line = d.ntdf[static_cast<std::size_t>(n - 1)];
        putField(header, "NT" + std::to_string(n), xb::Value(line));
        putField(header, "NT" + std::to_string(n) + "VAR", xb::Value(!xb::alltrim(line).empty()));
    }
}

std::string serviceDateProposal(const dbf::WorkArea& job) {
    if (!job.used() || job.eof() || !job.hasField("LSDAT")) return {};
    const xb::Date delivered = job.fieldGet("LSDAT").date();
    return delivered.empty() ? std::string() : dtoc4(delivered);
}

std::string serviceDateLine(std::string_view typed) {
    const std::string t = xb::alltrim(typed);
    return t.empty() ? "Leistungsdatum entspricht Rechnungsdatum" : "Leistungsdatum: " + t;
}

std::string correctedInvoiceLine(const dbf::WorkArea& job) {
    if (!job.used() || job.eof() || !job.hasField("RNR")) return {};
    const std::string number = xb::alltrim(fieldText(job, "RNR"));
    if (number.empty()) return {};
    const xb::Date date = job.hasField("RDAT") ? job.fieldGet("RDAT").date() : xb::Date();
    // The job takes an invoice's number at its draw, its date at the write-back: a number
    // without a date is an invoice only where it was booked.
    if (date.empty() && !belegGebucht(number)) return {};
    return "Korrektur der Rechnung Nr. " + number + (date.empty() ? "" : " vom " + dtoc4(date));
}

void printDefaults(const dbf::WorkArea& k7) {
    PrintOptions& p = g<PrintOptions>();
    const std::string pdf = fieldText(k7, "V851");
    p.pdfdrucken = xb::alltrim(pdf).empty() ? "N" : pdf;
    p.mitbild = xb::left(fieldText(k7, "V705"), 1);
    if (p.mitbild == "P") mitbildwahl(false);
}

bool specialForm(const std::string& formular, PrintPass& forms) {
    const std::string name = xb::alltrim(formular);
    if (name.empty() || !os::isFile(g<PrintOptions>().rrwpfad + name + ".rrw")) return false;
    for (std::string* f : {&forms.druckformular, &forms.druckformular5, &forms.druckformular6,
                           &forms.druckformular7, &forms.druckformular8})
        *f = name;
    return true;
}

PrintOptionsGuard::PrintOptionsGuard() {
    drucker1_ = g<PrintOptions>().drucker1r = g<PrintOptions>().drucker1;
    drucker2_ = g<PrintOptions>().drucker2r = g<PrintOptions>().drucker2;
    drucker3_ = g<PrintOptions>().drucker3r = g<PrintOptions>().drucker3;
    schacht_ = g<PrintOptions>().schacht;
    vorschau1_ = g<PrintOptions>().vorschau1, vorschau2_ = g<PrintOptions>().vorschau2,
    vorschau3_ = g<PrintOptions>().vorschau3;
    mitbild_ = g<PrintOptions>().mitbild;
    pdfdrucken_ = g<PrintOptions>().pdfdrucken;
    kopiezahl_ = g<PrintOptions>().kopiezahl;
}

PrintOptionsGuard::~PrintOptionsGuard() {
    g<PrintOptions>().drucker1 = drucker1_, g<PrintOptions>().drucker2 = drucker2_,
    g<PrintOptions>().drucker3 = drucker3_;
    g<PrintOptions>().schacht = schacht_;
    g<PrintOptions>().vorschau1 = vorschau1_, g<PrintOptions>().vorschau2 = vorschau2_,
    g<PrintOptions>().vorschau3 = vorschau3_;
    g<PrintOptions>().mitbild = mitbild_;
    g<PrintOptions>().pdfdrucken = pdfdrucken_;
    g<PrintOptions>().kopiezahl = kopiezahl_;
}

DetailKey::DetailKey() : previous_(ui::keyHook()) {
    ui::setKeyHook([previous = previous_](int code) {
        if (code != ui::key::fn(9)) return previous ? previous(code) : false;
        const KeepSelected keep;
        const std::string wnr = g<DialogState>().wnr, frame1 = g<Workstation>().w_rahmtext1,
                          frame2 = g<Workstation>().w_rahmtext2;
        detail();
        g<DialogState>().wnr = wnr;
        g<Workstation>().w_rahmtext1 = frame1;
        g<Workstation>().w_rahmtext2 = frame2;
        return true;
    });
}

DetailKey::~DetailKey() { ui::setKeyHook(previous_); }

}  // namespace veq
