/*
 * Shows the supplier invoices of one job with their total. actaltU asks for the job and whether to
 * read the tables again; rereadSupplierInvoices gathers them in vtemp, and supplierInvoices picks
 * the job's records out of it. The vtemp file is the only link between the two, so without a new
 * reading the list shows what the last one left there.
 */
#include "editor/actaltu.h"

#include <algorithm>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/summzeige.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string tablePath(const std::string& name, const std::string& folder) {
    return os::native(netpath(name, folder) + ".dbf");
}
std::string vtempPath() { return tablePath("vtemp", g<Folders>().localpfad); }
void missing(const std::string& name) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Tabelle " + name + " nicht vorhanden"});
}

// The yearly tables in year order: the years from 90 are of the last century.
std::vector<std::string> yearlyTables() {
    std::vector<std::string> out;
    for (int i = 0; i < 100; ++i) {
        // Starts at 90 and wraps after 99: i = 9 gives vbl99, i = 10 gives vbl00 and i = 99 ends
        // with vbl89. Years without a file are left out, so the caller can append each name
        // returned.
        const int yy = (90 + i) % 100;
        const std::string name = std::string("vbl") + (yy < 10 ? "0" : "") + std::to_string(yy);
        if (os::isFile(tablePath(name, g<Folders>().faktpfad))) out.push_back(name);
    }
    return out;
}

}  // namespace

bool rereadSupplierInvoices() {
    const std::string source = tablePath("vbl", g<Folders>().faktpfad);
    if (!os::isFile(source)) {
        missing("vbl");
        return false;
    }
    // Locals are destroyed in reverse order, so opened is gone before keep; the order of these two
    // declarations matters.
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FREE);
    if (!a.open(source, "VBL", dbf::OpenMode::ReadOnly)) return false;
    const std::string target = vtempPath();
    // Reached only once vbl is open, so a failed open leaves the previous vtemp in place.
    if (os::isFile(target)) os::deleteFile(target);
    a.copyTo(target);
    // One work area serves twice: first for vbl, then, once closed, for its copy, where the yearly
    // records follow those of vbl.
    a.close();
    if (!a.open(target, "VTEMP", dbf::OpenMode::Exclusive)) return false;
    for (const std::string& year : yearlyTables()) a.appendFrom(tablePath(year, g<Folders>().faktpfad));
    a.commit();
    return true;
}

std::vector<SupplierInvoice> supplierInvoices(const std::string& knummerdf) {
    std::vector<SupplierInvoice> out;
    const std::string path = vtempPath();
    if (!os::isFile(path)) {
        missing("vtemp");
        return out;
    }
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FREE);
    if (!a.open(path, "VTEMP", dbf::OpenMode::ReadOnly)) return out;
    for (a.goTop(); !a.eof(); a.skip()) {
        // An exact comparison of the leading five characters: a VORGANG of "12345-02" belongs to
        // job "12345". A shorter number has to arrive padded with blanks.
        if (xb::left(fieldText(a, "VORGANG"), 5) != knummerdf) continue;
        out.push_back({fieldText(a, "RNR"), fieldText(a, "FA"), a.fieldGet("RDAT").date(), fieldNumber(a, "RBETRAG")});
    }
    // Stable, so invoices of the same date keep their order in vtemp: vbl first, then the yearly
    // tables.
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.rdat < y.rdat; });
    return out;
}

bool actaltU() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-37";
    std::string knummerdf = xb::padr(wholeNumberRounded(g<Session>().nummerdf), 5);
    std::string neules = "J";
    const std::string font = g<Workstation>().textfont1;
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Anzeige Lieferer-Umsatz zu einem Auftrag").withFont(font);
    gl.text(5, 5, "Auftragsnummer");
    gl.get(5 + hz, 32, ui::anchor(knummerdf, "knummerdf"), "99999");
    gl.text(6.5, 5, "Umsätze neu einlesen J/N");
    gl.get(6.5 + hz, 32, ui::anchor(neules, "neules"), "!");
    gl.button(10, 5, "OK", ui::ends(6), g<Workstation>().button1);
    if (!ReadGui1(gl, ds.titelzeile) || ds.esca) {
        // Clears the cancel flag so that it doesn't carry over into the next dialog.
        ds.esca = false;
        return true;
    }
    // The user may have typed blanks in front: " 123 " becomes "123  ", the left-aligned form
    // supplierInvoices compares with.
    knummerdf = xb::padr(xb::alltrim(knummerdf), 5);
    if (neules == "J" && !rereadSupplierInvoices()) return true;
    const std::vector<SupplierInvoice> list = supplierInvoices(knummerdf);
    ui::GetList out;
    out.text(1, 60, ds.wnr);
    // The list is also empty when vtemp is missing or can't be opened, so this window then appears
    // as well.
    if (list.empty()) {
        out.text(3, 5, "Keine Umsätze für  Auftrag " + knummerdf).withFont(font);
        out.button(5, 5, "OK", ui::ends(6), g<Workstation>().button1);
        ReadGuiOK(out, ds.titelzeile);
        return true;
    }
    const double s = 5;
    out.text(3, s + 5, "Einlesen der Einkaufsumsätze für  Auftrag " + knummerdf).withFont(font);
    out.text(4.5, s + 5, "Rg-Nummer");
    out.text(4.5, s + 22, "Rg-Datum");
    out.text(4.5, s + 36, "Rg-Betrag");
    out.text(4.5, s + 48, "Lieferer");
    out.text(5.5, s + 5, std::string(77, '-'));
    // The row moves on by one per invoice, and everything below hangs on its last value: three
    // invoices stand at 6.5 to 8.5, the rule at 9.5, the sum at 10.5 and the button at 11.5.
    double row = 6.5, rsumme = 0;
    for (const SupplierInvoice& i : list) {
        out.text(row, s + 5, i.rnr);
        out.text(row, s + 22, xb::dtoc(i.rdat));
        out.text(row, s + 32, sumAmount(i.rbetrag));
        out.text(row, s + 48, i.fa);
        rsumme += i.rbetrag;
        row += 1;
    }
    out.text(row, s + 5, std::string(77, '-'));
    out.text(row + 1, s + 22, "Summe");
    out.text(row + 1, s + 32, sumAmount(rsumme)).withId("rsumme");
    out.button(row + 2, 5, "OK", ui::ends(6), g<Workstation>().button1);
    ReadGuiOK(out, ds.titelzeile);
    return true;
}

}  // namespace veq
