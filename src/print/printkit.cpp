// The printout kit: letterhead, print work tables, header address block, special
// form, print options guard and the output gate.
#include "print/printkit.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "frame/fikoerf.h"
#include "frame/globals.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printoptions.h"
#include "print/pkorval.h"
#include "print/printlayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

// A work table of the list folder opened exclusive into its area, created when missing.
bool openExclusive(int no, const char* name, dbf::Structure (*layout)()) {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().select(no);
    a.close();
    const std::string file = netpath(name, G.alpfad) + ".DBF";
    if (!os::isFile(file)) dbf::Table::create(os::native(file), layout());
    return netopen(name, "E", 0, G.netdf, G.alpfad, {}, "H") && a.used();
}

void putText(dbf::WorkArea& a, std::string_view field, const std::string& value) {
    if (a.hasField(field)) a.fieldPut(field, xb::Value(value));
}

}  // namespace

bool letterhead() {
    Globals& G = g();
    const std::string actpfad = psfirmaOrdner();
    dbf::WorkArea& a = dbf::workspace().select(area::PSFIRMA);
    a.close();
    if (!os::isFile(netpath("PSFIRMA", actpfad) + ".DBF")) {
        nbox(G.wz, "H0401", 2, {"Der Firmenkopf PSFIRMA fehlt in " + actpfad, "Der Ausdruck wird abgebrochen"});
        return false;
    }
    if (!netopen("psfirma", "S", 0, G.netdf, actpfad) || !a.used()) return false;
    if (actpfad != G.alpfad) {
        try {
            a.copyTo(os::native(netpath("psfirma", G.alpfad) + ".dbf"));
        } catch (const dbf::Error&) {
            nbox(G.wz, "H0401", 2,
                 {"Der Firmenkopf konnte nicht in den Listenordner kopiert werden",
                  "Die Datei wird an einem anderen Arbeitsplatz benutzt"});
            a.close();
            return false;
        }
    }
    a.goTop();
    return true;
}

bool emptyPrintTables() {
    Globals& G = g();
    if (!openExclusive(area::PRINT_LINES, "PDRUCK", &pdruckstruct)) return false;
    dbf::WorkArea& lines = dbf::workspace().area(area::PRINT_LINES);
    const std::string index = netpath("pdruck", G.alpfad) + ".ntx";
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
        putText(header, "NAME", customer("ANREDE"));
        putText(header, "ANREDE", "");
        putText(header, "NAME2", customer("ADR1"));
    } else {
        putText(header, "ANREDE", customer("ANREDE"));
        putText(header, "NAME", customer("ADR1"));
        putText(header, "NAME2", customer("ADR2"));
    }
    adrextend();
    putText(header, "STR", customer("ADR3"));
    for (const char* field : {"PLZ", "ORT", "TELEFON", "TEILORT", "FUNKTEL"}) putText(header, field, customer(field));
    ganzortpaste();
}

void letterheadLines(dbf::WorkArea& header) {
    const dbf::WorkArea& f = dbf::workspace().area(area::PSFIRMA);
    auto line = [&](int n) {
        const std::string field = "FIKOPF" + std::to_string(n);
        return f.used() && !f.eof() && f.hasField(field) ? fieldText(f, field) : std::string();
    };
    for (int n = 1; n <= 5; ++n) putText(header, "TEXT" + std::to_string(n), line(n));
    putText(header, "ABSKLEIN", line(6));
}

bool specialForm(const std::string& formular, PrintPass& forms) {
    const std::string name = xb::alltrim(formular);
    if (name.empty() || !os::isFile(g().rrwpfad + name + ".rrw")) return false;
    for (std::string* f : {&forms.druckformular, &forms.druckformular5, &forms.druckformular6,
                           &forms.druckformular7, &forms.druckformular8})
        *f = name;
    return true;
}

PrintOptionsGuard::PrintOptionsGuard() {
    Globals& G = g();
    drucker1_ = G.drucker1r = G.drucker1;
    drucker2_ = printoutState().drucker2r = G.drucker2;
    drucker3_ = printoutState().drucker3r = G.drucker3;
    schacht_ = G.schacht;
    vorschau1_ = G.vorschau1, vorschau2_ = G.vorschau2, vorschau3_ = G.vorschau3;
    mitbild_ = G.mitbild;
    pdfdrucken_ = G.pdfdrucken;
    kopiezahl_ = G.kopiezahl;
}

PrintOptionsGuard::~PrintOptionsGuard() {
    Globals& G = g();
    G.drucker1 = drucker1_, G.drucker2 = drucker2_, G.drucker3 = drucker3_;
    G.schacht = schacht_;
    G.vorschau1 = vorschau1_, G.vorschau2 = vorschau2_, G.vorschau3 = vorschau3_;
    G.mitbild = mitbild_;
    G.pdfdrucken = pdfdrucken_;
    G.kopiezahl = kopiezahl_;
}

bool outputExists() {
    const Globals& G = g();
    return beginsWith(xb::upper(G.schacht), "P") || xb::alltrim(G.drucker1) == "PDF" || G.pdfdrucken == "J" ||
           !beginsWith(G.vorschau1, "J");
}

}  // namespace veq
