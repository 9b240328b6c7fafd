/*
 * Builds each window as a ui::GetList, runs it with ReadGui or ReadGuiPGDN and reduces the outcome
 * to a bool through ran(). The input fields are bound to the DatanormRun, or to the caller's
 * answer string, and the answers are read from there once the window is closed. Title, help number
 * and cancel flag pass through the shared DialogState, so the first two have to be in place before
 * the window runs. A field sits at the row of its label plus w.hz, so a moved label needs its
 * field moved along.
 */
#include "exchange/d4teindialogs.h"

#include <string>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "exchange/datanormrun.h"
#include "lookup/liefsuch.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// Right-aligns the number in seven characters and adds four blanks: 42 becomes five blanks, "42"
// and four blanks, so the counts of a column end at the same place.
std::string count7(long n) { return xb::padl(std::to_string(n), 7) + "    "; }

void titled(const std::string& title, const std::string& helpId) {
    g<DialogState>().titelzeile = title;
    g<DialogState>().wnr = helpId;
}

// A window counts as confirmed only when the read succeeded and esca is not set; either sign of a
// cancel is enough for false.
bool ran(bool answer) { return answer && !g<DialogState>().esca; }

}  // namespace

// False has two meanings here, told apart by esca: it is set after a cancel and clear after the
// answer "N", because ran() has already required it to be clear by then.
bool confirmHeader(DatanormRun& run, const std::string& titel2) {
    const Workstation& w = g<Workstation>();
    const VolumeHeader& h = run.header;
    titled("Kennung Datanorm des Datenträgers", "H4003");
    ui::GetList gl;
    frameTop(gl);
    if (h.dataversion == '4') {
        gl.text(7, 5, titel2).withFont(w.textfont1);
        gl.text(10, 5, "Verarbeitung Datenträger:");
        gl.text(10, 30, h.shown);
        gl.text(11.5, 30, "Währung " + h.currencyShown);
        gl.text(13, 30, "Anzahl der Zeichen: " + std::to_string(run.filelaenge));
    } else {
        gl.text(10, 5, "Verarbeitung Datenstand: " + xb::alltrim(h.dateninhalt) + " vom: " + xb::dtoc(h.datumneu));
        // The label is padded to 25 characters and the two lines below begin with 25 blanks, so
        // name and address start behind the same number of characters.
        gl.text(11.5, 5, xb::padr("Datenersteller:", 25) + xb::alltrim(h.hanschrift[0]) + " " + xb::alltrim(h.hanschrift[1]));
        gl.text(13, 5, std::string(25, ' ') + xb::alltrim(h.hanschrift[4]) + " " + xb::alltrim(h.hanschrift[5]) + " " +
                           xb::alltrim(h.hanschrift[6]));
        gl.text(14.5, 5, std::string(25, ' ') + xb::alltrim(h.hanschrift[3]));
        if (h.showRights()) gl.text(16.5, 55, h.rights);
    }
    // The date field exists only when the header gave no date; the entry goes into run.header
    // itself. Version 4 then also switches the help number from H4003 to H4005.
    if (run.header.datumneu.empty()) {
        if (h.dataversion == '4') g<DialogState>().wnr = "H4005";
        gl.text(22, 5, "Kein gültiges Datum - neu eingeben");
        gl.get(22 + w.hz, 46, ui::anchor(run.header.datumneu, "datumneu"));
    }
    gl.text(23.5, 5, "Soll dieser Datenträger verarbeitet werden J/N");
    gl.get(23.5 + w.hz, 53, ui::anchor(run.antwort3, "antwort3"), "!").withValid(oneOf(run.antwort3, "JN"));
    frameButtons(gl);
    if (!ran(ReadGui(gl, g<DialogState>().titelzeile))) {
        g<DialogState>().esca = true;
        return false;
    }
    return run.antwort3 == "J";
}

bool askOptions(DatanormRun& run) {
    const Workstation& w = g<Workstation>();
    titled("Einlesen Datanorm", "H4005");
    const FileKind& k = run.kind;
    // The check of the supplier field keeps references to this local and to run. Both must outlive
    // the window, which they do because it is run before this function returns.
    SupplierFields supplier;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Verarbeitung Datenträger:");
    gl.text(10, 38, xb::alltrim(xb::substr(run.header.line, 3, 129)));
    gl.text(11.5, 38, "Währung " + run.header.currencyShown);
    gl.text(13, 38, "Anzahl der Zeichen: " + std::to_string(run.filelaenge));
    gl.text(15.5, 5, "Kennziffer des Lieferers");
    // The code typed is handed to lkzsuch in the local supplier and read back from there. A code
    // still blank after the lookup keeps the field from being accepted; otherwise it is padded to
    // two characters, stored in the run and the open window refreshed.
    gl.get(15.5 + w.hz, 38, ui::anchor(run.lkz, "lkz"), "!!").withValid([&run, &supplier] {
        supplier.lkz = run.lkz;
        lkzsuch(supplier);
        if (xb::alltrim(supplier.lkz).empty()) return false;
        run.lkz = xb::padr(supplier.lkz, 2);
        refreshRunning();
        return true;
    });
    // The four blocks from here on all draw at row 17, so they rely on a file being of one kind
    // only. The article block also sets neuwg to "J" without asking.
    if (k.articleFile()) {
        run.neuwg = "J";
        gl.text(17, 5, "Mit Dimensions-/Langtext");
        gl.get(17 + w.hz, 38, ui::anchor(run.dt, "dt"), "!").withValid(oneOf(run.dt, "JN"));
    }
    if (k.groupFile()) {
        run.wgall = "J";
        gl.text(17, 5, "Alle Warengruppen J/N");
        gl.get(17 + w.hz, 38, ui::anchor(run.wgall, "wgall"), "!").withValid(oneOf(run.wgall, "JN"));
    }
    if (k.discountFile()) {
        run.rablese = true;
        gl.text(17, 5, "Kalkulationsfaktor (0=kein Eintrag - 9.999 brutto)");
        // Accepts 0 up to but not including 3, and 9.999 as the single value above: 2.999 passes,
        // 3.000 is refused. askFactor() holds the same check, so a change belongs in both.
        gl.get(17 + w.hz, 56, ui::anchor(run.kgsatzdf, "kgsatzdf", 3), "9.999").withValid([&run] {
            return (run.kgsatzdf >= 0 && run.kgsatzdf < 3) || run.kgsatzdf == 9.999;
        });
    }
    if (k.priceFile()) {
        gl.text(17, 5, "Eintrag der Preise als Sonderpreis J/N");
        gl.text(17, 50, "(nur bei DATPREIS-Nettopreisdaten möglich)");
        gl.get(17 + w.hz, 38, ui::anchor(run.spreisfrage, "spreisfrage"), "!").withValid(oneOf(run.spreisfrage, "JN"));
    }
    gl.text(20, 5, "ANSI-Konvertierung in ASCII J/N");
    gl.get(20 + w.hz, 38, ui::anchor(run.cansi, "cansi"), "!").withValid(oneOf(run.cansi, "JN"));
    gl.text(21.5, 5, "Anzeigeintervall Sätze");
    gl.text(21.5, 45, "(0=keine Anzeige)");
    // The picture admits two digits, the check narrows them to the range from 0 to 50.
    gl.get(21.5 + w.hz, 38, ui::anchor(run.lintervall, "lintervall"), "99").withValid(within(run.lintervall, 0, 50));
    frameButtons(gl);
    return ran(ReadGuiPGDN(gl, g<DialogState>().titelzeile));
}

bool askFactor(DatanormRun& run) {
    const Workstation& w = g<Workstation>();
    // Set before the question is put, so it stays true even when the window is cancelled.
    run.rablese = true;
    titled("Eingabe Kalkulationsfaktor", "H4011");
    ui::GetList gl;
    gl.text(1, 60, "H4011");
    gl.text(3, 5, "Kalkulationsfaktor (0=kein Eintrag - 9.999 brutto)");
    gl.get(3 + w.hz, 56, ui::anchor(run.kgsatzdf, "kgsatzdf", 3), "9.999").withValid([&run] {
        return (run.kgsatzdf >= 0 && run.kgsatzdf < 3) || run.kgsatzdf == 9.999;
    });
    frameButtons(gl);
    return ran(ReadGui(gl, g<DialogState>().titelzeile));
}

bool showSummary(DatanormRun& run) {
    const Workstation& w = g<Workstation>();
    const DatanormCounters& c = run.counts;
    titled("Einlesen Datanorm", "H4009");
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Einleseprotokoll vom:");
    gl.text(10, 25, xb::dtoc(g<Session>().arbdatum));
    auto left = [&](double row, const std::string& label, long n) {
        gl.text(row, 5, label);
        gl.text(row, 25, count7(n));
    };
    auto right = [&](double row, const std::string& label, long n) {
        gl.text(row, 45, label);
        gl.text(row, 65, count7(n));
    };
    left(12, "Neue Artikel", c.artneu);
    left(13.5, "Aktualisierungen", c.artersatz);
    left(15, "Neue Preise", c.prersatz);
    left(16.5, "Neue Sonderpreise", c.sprersatz);
    left(18, "Neue Art.nummer", c.artkor);
    left(19.5, "Art.löschungen", c.artdel);
    left(21, "Neue Warengruppen", c.wgneu);
    left(22.5, "Akt. Warengruppen", c.wgersatz);
    right(12, "Neue Dim.texte", c.dimneu);
    right(13.5, "Akt. Dimtexte", c.dimakt);
    right(15, "Neue Langtexte", c.langneu);
    right(16.5, "Akt. Langtexte", c.langakt);
    right(18, "Neue B-Artikel", c.artbneu);
    right(19.5, "Akt. B-Artikel", c.artbersatz);
    // The deletion count of the B articles takes row 21 only when it is shown. The two
    // discount-group lines then move down by 1.5 to 22.5 and 24; otherwise they stand at 21 and
    // 22.5.
    const double dbx = run.bartdelShown ? 1.5 : 0;
    if (run.bartdelShown) right(21, "Löschung Art. B", run.bartdel);
    right(21 + dbx, "Neue Rabattgruppe", c.rgneu);
    right(22.5 + dbx, "Akt. Rabattgruppe", c.rgersatz);
    // The creator's note appears for version 5 only, and only when at least three characters are
    // left after trimming.
    if (run.header.dataversion == '5' && xb::len(xb::alltrim(run.satzbem)) > 2)
        gl.text(27, 5, "Hinweis des Datenerstellers: " + run.satzbem);
    if (!run.unprocessed.empty()) {
        std::string kinds;
        // Joins the entries with a comma before each but the first: kind "X" with 3 and kind "Y"
        // with 1 give "X 3, Y 1".
        for (const auto& [kind, n] : run.unprocessed) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        gl.text(24, 5, "Nicht verarbeitete Sätze: " + kinds);
    }
    // A discount file leaves the stored net prices on the old factors unless recomputed.
    if (run.passGroups.rgliste != "$") {
        gl.text(25.5, 5, "Nettopreise neu berechnen J/N");
        gl.get(25.5 + w.hz, 38, ui::anchor(run.passGroups.npantwort, "npantwort"), "!")
            .withValid(oneOf(run.passGroups.npantwort, "JN"));
    }
    gl.text(29, 5, "Noch ein Einlesevorgang J/N");
    gl.get(29 + w.hz, 34, ui::anchor(run.antwort, "antwort"), "!").withValid(oneOf(run.antwort, "JN"));
    frameButtons(gl);
    if (!ran(ReadGui(gl, g<DialogState>().titelzeile))) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

bool askIndexRebuild(std::string& antwort) {
    const Workstation& w = g<Workstation>();
    // The answer is reset before the window opens, so whatever the caller's string held does not
    // become the default.
    antwort = "N";
    // Only the help number is set here; the title handed to ReadGui below is the one titelzeile
    // already holds.
    g<DialogState>().wnr = "H4012";
    ui::GetList gl;
    gl.text(1, 60, "H4012");
    gl.text(3, 5, "Artikelsuchdatei aktualisieren J/N");
    gl.get(3 + w.hz, 41, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    if (!ran(ReadGui(gl, g<DialogState>().titelzeile))) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

}  // namespace veq
