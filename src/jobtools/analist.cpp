/*
 * Works out a material and wage costing for the lines of the open document and shows it as a
 * scrolling list. `analist` takes the rates from the current VORDAT record, builds the header from
 * them, and lets `analistRows` walk the document once, so the rows are complete in memory before
 * the window opens. Both tables must already be open, VORDAT on the job and the document on the
 * first line wanted. The rows are plain text, so the column widths in the helpers and in the
 * header belong together.
 */
#include "jobtools/analist.h"

#include <algorithm>
#include <memory>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/priceunit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/browse.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kHelpId = "H2604";

std::string num(double v, int w, int d) { return xb::str(v, w, d); }

const char* kindLabel(const std::string& vor) {
    if (vor == "V") return "Vorgang";
    if (vor == "A") return "Angebot";
    if (vor == "R") return "Rechnung";
    if (vor == "L") return "LVZ";
    if (vor == "G") return "Gutschrift";
    return "";
}

// The wage columns of a line: its cost at the list's wage cost per minute (in cents
// before the group multiplier), what it is charged at the firm's minute rate, and the
// surcharge between them.
struct Wage {
    double lohnet = 0, lohnko = 0, lgk = 0, lgkp = 0;
};
// Example: 10 minutes at a cost of 0.50 and a charge of 0.80, multiplier 2, give `lohnet` 10.00,
// `lohnko` 16.00, `lgk` 6.00 and `lgkp` 60.0.
Wage wageOf(double minutes, double grmenge, const AnalistRates& r) {
    Wage w;
    // The rounding comes before the multiplier: 1 minute at 0.666 becomes 0.67, and times 10 it is
    // 6.70, not 6.66.
    w.lohnet = xb::round(minutes * r.minprdf, 2) * grmenge;
    w.lohnko = minutes * r.pminfiko * grmenge;
    w.lgk = w.lohnko - w.lohnet;
    // Without a wage cost there is no base for a percentage, so 0 is shown instead of dividing by
    // zero.
    w.lgkp = w.lohnet == 0 ? 0 : xb::round(w.lgk / w.lohnet * 100, 1);
    return w;
}

// Takes 38 characters as long as the numbers fit their widths.
std::string wageColumns(double min, const Wage& w) {
    return " " + num(min, 3, 0) + " " + num(w.lohnet, 8, 2) + " " + num(w.lgk, 8, 2) + " " + num(w.lgkp, 5, 1) + " " +
           num(w.lohnko, 9, 2);
}

// The first 33 characters of a row, shared by group heads and ordinary lines so that the columns
// after them line up.
std::string lineStart(const dbf::WorkArea& doc, const std::string& ga) {
    return num(lineNumber(doc, "APOS"), 6, 0) + " " + xb::padr(xb::left(lineText(doc, "ARTTEXT1"), 15), 15) + "  " +
           xb::padr(ga, 1) + " " + num(lineNumber(doc, "MENGE"), 7, 2);
}

}  // namespace

AnalistRates analistRates() {
    AnalistRates r;
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const double f1 = lineNumber(job, "FAKTOR1"), f2 = lineNumber(job, "FAKTOR2");
    // A factor of 0 counts as not set and is shown as 1.
    r.fdf1 = f1 == 0 ? 1 : f1;
    r.fdf2 = f2 == 0 ? 1 : f2;
    // LKFIKO is a rate per hour: 45 gives 0.75 per minute. A rate of 0 on the job falls back to
    // the firm's, and `jobsOwn` records which one the header has to name.
    r.minprdf = lineNumber(job, "LKFIKO") / 60;
    r.jobsOwn = r.minprdf != 0;
    if (!r.jobsOwn) r.minprdf = g<FirmSettings>().lkfiko / 60;
    r.pminfiko = g<DocumentContext>().pminfiko;
    return r;
}

// Returns eight rows, one for each position in `headerRows` of `analist`. A row added here needs a
// position there, since the loop runs by the number of rows.
std::vector<std::string> anatit(const AnalistRates& r, const std::string& vor, double job) {
    const std::string drtext = std::string("Ausdruck einer Auftragsanalyseliste ") + kindLabel(vor);
    const std::string waehrung = g<Session>().waehrungdf;
    return {drtext + " Nr. " + vor + xb::alltrim(num(job, 10, 0)) + "           vom: " + dtoc4(g<Session>().arbdatum) +
                "       Teil 1       Seite: " + num(1, 2, 0) + "   ",
            "Faktor 1: " + num(r.fdf1, 5, 2) + "      Faktor 2: " + num(r.fdf2, 5, 2) + "    ",
            "Minutenpreis Quelle " + std::string(r.jobsOwn ? "Auftrag" : "Firmenkonstanten") + ": " +
                num(r.minprdf, 5, 2) + "   ",
            "Satzart (SA): 0 = ohne F1 und F2    1 = nur F1     2 = nur F2     N = F1 und F2    J (Gruppenartikel) = F1 "
            "und F2   ",
            " Zeile Artikeltext" + std::string(7, ' ') +
                "S   Menge   Netto-    Material-      Mat.    Min   Lohn     Lohnk.         verr.     SK-  " + "   ",
            "    " "                     A           preis     zuschlag       preis         kosten   zuschlag       Lohn-"
            "     preis" "   ",
            "    " "                                Material  in " + waehrung + "  in %                          in " +
                waehrung + "    in %    kosten         " + "   ",
            std::string(116, '-')};
}

// The rows from the current line to the end, each line's as `analiste` makes it.
std::vector<std::string> analistRows(dbf::WorkArea& doc, const AnalistRates& r) {
    std::vector<std::string> rows;
    // The quantity of the group being read. A head "G" sets it, its "J" lines are multiplied by
    // it, and the next line of kind N, 0, 1, 2 or L puts it back to 1.
    double grmenge = 1;
    for (; !doc.eof(); doc.skip()) {
        // A deleted record leaves no row at all, while a line that is merely not shown leaves an
        // empty one.
        if (doc.deleted()) continue;
        const std::string ga = xb::upper(xb::alltrim(lineText(doc, "GA")));
        const double menge = lineNumber(doc, "MENGE"), min = lineNumber(doc, "MIN");
        if (ga == "G") {
            // The head of a group: the group's wage; its material is its members'.
            grmenge = menge;
            // The head's quantity is already in the minutes, hence the multiplier 1: 3 groups of
            // 20 minutes are costed as 60 minutes.
            const Wage w = wageOf(menge * min, 1, r);
            // The 34 blanks stand in for the four material columns and the last 10 for the price,
            // so a head is as wide as an ordinary row, 115 characters.
            rows.push_back(lineStart(doc, ga) + std::string(9 + 9 + 6 + 10, ' ') + wageColumns(min, w) +
                           std::string(10, ' '));
            continue;
        }
        // Lines of other kinds do not touch `grmenge`, so a text between the members does not end
        // the group.
        if (ga != "J" && ga != "N" && ga != "0" && ga != "1" && ga != "2" && ga != "L") {
            rows.emplace_back();
            continue;
        }
        if (ga != "J") grmenge = 1;
        // Two pieces in a group taken 3 times are priced as 6.
        const double mat = priceAmount(lineNetPrice(doc), menge * grmenge);
        // KF is a multiplier: 1.15 becomes a surcharge of 15 percent.
        const double mgkp = (lineNumber(doc, "KF") - 1) * 100;
        const double mgk = xb::round(mat * mgkp / 100, 2);
        const double matko = mat + mgk;
        const Wage w = wageOf(menge * min, grmenge, r);
        // A line without quantity or sale price is blanked only here, after `grmenge` has been
        // brought up to date for the lines that follow.
        if (menge * lineSalePrice(doc).price == 0) {
            rows.emplace_back();
            continue;
        }
        rows.push_back(lineStart(doc, ga) + " " + num(mat, 8, 2) + " " + num(mgk, 8, 2) + " " + num(mgkp, 5, 1) + " " +
                       num(matko, 9, 2) + wageColumns(min, w) + " " + num(matko + w.lohnko, 9, 2));
    }
    return rows;
}

void analist() {
    DialogState& ds = g<DialogState>();
    const DocumentContext& dc = g<DocumentContext>();
    Workstation& ws = g<Workstation>();
    const AnalistRates r = analistRates();
    ds.wnr = std::string(kHelpId) + "   ";
    const std::vector<std::string> header = anatit(r, dc.vor, g<Session>().nummerdf);
    // The table is not moved to its top, so the list begins at the record the caller left it on.
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    std::vector<xb::Array> rows;
    for (std::string& row : analistRows(doc, r)) rows.push_back({xb::Value(std::move(row))});

    ui::GetList gl;
    gl.text(1, 1, xb::left(g<FirmSettings>().firmtext, 70));
    gl.text(1, 60, ds.wnr);
    const double headerRows[] = {3, 5, 6.5, 8, 10, 11.5, 13, 14};
    for (std::size_t i = 0; i < header.size(); ++i) gl.text(headerRows[i], 5, header[i]).withId("kopf" + std::to_string(i + 1));
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (xb::alltrim(lineText(job, "EF")) == "J" && lineNumber(job, "KG") != 0)
        gl.text(5, 80, "              Einheitlicher Zuschlagsatz: " + num(lineNumber(job, "KG") * 100 - 100, 4, 1) +
                           " %   ")
            .withId("ef");
    // The lines scroll under the fixed header, down to the buttons.
    auto source = std::make_shared<ui::ArraySource>(std::move(rows));
    source->addColumn("", 1, 116);
    // At least one row high, even in a window too low for the header and the buttons.
    const double height = std::max(1.0, ws.wrow - 1 - ws.vv - 17);
    gl.browse(16, 5, 118, height, source).withId("zeilen");
    frameButtons(gl);
    ds.esca = false;
    // Leaving the list without confirming it counts as cancelled for the caller.
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) ds.esca = true;
}

}  // namespace veq
