/*
 * Runs the entry of discount groups (RG) and calculation groups (KG), both from the menu and from
 * the pickers. rgerf repeats onePass, which asks for a code, edits and writes the discount group
 * and then turns to the calculation group; the Pass it returns decides whether another pass, the
 * net-price question or the end follows. RgerfVars carries the values from dialog to dialog and
 * into the field rules, while `esca` in DialogState marks a cancel. rgneu and kgneu share the
 * record dialogs but go through newFromPicker, which takes the code from LookupState and reports
 * the result there.
 */
#include "masters/rgerf.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/groupwahl.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kDiscountGroupTitle = "Rabattgruppenerfassung";

// Brings a code into the one shape used for seeking and storing: trimmed on both sides, then
// padded to six places, so " AB" becomes "AB" followed by four blanks.
std::string code6(const std::string& s) { return xb::padr(xb::alltrim(s), 6); }
void refreshed() {
    refreshRunning();
}

// The record dialog of a discount group; the code is an entry only for a group made
// from the picker, which has no key dialog before it.
bool rgRecordDialog(std::string& code, std::string& bez, double& satz, bool codeEntry) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H0301";
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Rabattgruppe");
    if (codeEntry)
        gl.get(10 + w.hz, 25, ui::anchor(code, "rgdf"), "!!!!!!").withValid([&code] { return !xb::blank(code); });
    else gl.text(10, 25, code);
    gl.text(11.5, 5, "Bezeichnung");
    gl.get(11.5 + w.hz, 25, ui::anchor(bez, "RGBEZ"), std::string(40, 'X'));
    gl.text(13, 5, "Rabattfaktor");
    gl.get(13 + w.hz, 25, ui::anchor(satz, "RGSATZ", 4), "9.9999").withValid([&satz] { return discountFactorAllowed(satz); });
    frameButtons(gl);
    return ReadGuiPGDN(gl, kDiscountGroupTitle) && !ds.esca;
}

// Edits v directly, so changed values stay in v even when the dialog is cancelled. Without
// codeEntry the discount group just written is shown above the fields and its list-price factor
// beside the entry; with codeEntry v holds no discount group to show.
bool kgRecordDialog(RgerfVars& v, bool codeEntry) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H0302";
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    if (!codeEntry) {
        gl.text(10, 5, "Rabattgruppe");
        gl.text(10, 25, v.rgdf);
        gl.text(11.5, 5, "Bezeichnung");
        gl.text(11.5, 25, v.rgbezdf);
        gl.text(13, 5, "Rabattfaktor");
        gl.text(13, 25, xb::transform(xb::Value(v.rgsatzdf, 4), "9.9999"));
    }
    gl.text(15, 5, "Kalk.gruppe");
    // kgsuch3 runs before the test for a blank code, so a stored code replaces the description and
    // factor in the two fields below; the refresh follows because those fields have changed.
    gl.get(15 + w.hz, 25, ui::anchor(v.kgdf, "kgdf"), "!!!!!!").withValid([&v] {
        kgsuch3(v);
        refreshed();
        return !xb::blank(v.kgdf);
    });
    gl.text(16.5, 5, "Bezeichnung");
    gl.get(16.5 + w.hz, 25, ui::anchor(v.kgbezdf, "kgbezdf"), std::string(40, 'X'));
    gl.text(18, 5, "Kalk.faktor");
    gl.get(18 + w.hz, 25, ui::anchor(v.kgsatzdf, "kgsatzdf", 4)).withValid(within(v.kgsatzdf, 0, 10));
    if (!codeEntry) {
        gl.text(18, 44, "Für VK-Preis = Listenpreis:");
        gl.text(18, 70, xb::alltrim(xb::str(v.vklist, 12, 5)));
    }
    frameButtons(gl);
    return ReadGuiPGDN(gl, kDiscountGroupTitle) && !ds.esca;
}

// The calculation group of the dialog written: an existing one under its lock, a new
// one appended. False when the write was refused.
bool writeCalculationGroup(const RgerfVars& v) {
    const xb::Date today = g<Session>().arbdatum;
    dbf::WorkArea& kg = dbf::workspace().select(area::KG);
    // One filler serves the locked record and the appended one, so both get the same three fields.
    // The code is not among them: a new group gets it through appendGroup.
    auto fill = [&v, today](dbf::WorkArea& a) {
        a.fieldPut("KGBEZ", xb::Value(v.kgbezdf));
        a.fieldPut("KGSATZ", xb::Value(v.kgsatzdf, 4));
        a.fieldPut("DATUM", xb::Value(today));
    };
    if (seekGroup(kg, "KG", v.kgdf)) {
        if (!reclock()) return false;
        fill(kg);
        kg.unlock();
        return true;
    }
    return appendGroup(area::KG, "KG", v.kgdf, fill, "Die Kalkulationsgruppe") == Appended::Yes;
}

// What follows a pass: Next starts another, Recalculate goes on to the net-price question, and End
// leaves rgerf without asking it.
enum class Pass { Next, End, Recalculate };

Pass onePass(RgerfVars& v) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.esca = false;
    dbf::WorkArea& rg = dbf::workspace().select(area::RG);
    v.rgdf = std::string(6, ' ');
    ds.wnr = "H0300";
    w.w_rahmtext1 = "Erfassung oder Korrektur einer Rabattgruppe";
    w.w_rahmtext2 = " ";
    ds.titelzeile = kDiscountGroupTitle;
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Rabattgruppe");
        gl.get(10 + w.hz, 25, ui::anchor(v.rgdf, "rgdf"), "!!!!!!").withValid([&v] {
            rgsuch(v);
            refreshed();
            return true;
        });
        frameButtons(gl);
        // `esca` is tested besides the read result because rgsuch accepts its field even after a
        // cancelled picker and only sets `esca`.
        if (!ReadGui(gl, kDiscountGroupTitle) || ds.esca) {
            ds.esca = true;
            return Pass::End;
        }
    }
    v.rgdf = code6(v.rgdf);
    // reclock() names no work area, so RG is made the selected one again after the dialog and its
    // field rule.
    dbf::workspace().select(area::RG);
    const bool existing = seekGroup(rg, "RG", v.rgdf);
    // Frees the RG record on every way out of the pass, including the returns after a cancelled
    // dialog.
    struct Unlock {
        dbf::WorkArea& a;
        ~Unlock() { a.unlock(); }
    } unlock{rg};
    std::string bez;
    double satz = 0;
    if (existing) {
        // The lock comes before the fields are read, so the dialog starts from values that no
        // other workstation can change before they are written back.
        if (!reclock()) {
            ds.esca = true;
            return Pass::End;
        }
        bez = fieldText(rg, "RGBEZ");
        satz = fieldNumber(rg, "RGSATZ");
    } else {
        ds.wnr = "H0308";
        v.nantwort = "N";
        if (!jnQuestion(v.nantwort, "Soll eine neue Rabattgruppe erstellt werden?", 51, 5, kDiscountGroupTitle, "nantwort") ||
            ds.esca) {
            ds.esca = true;
            return Pass::End;
        }
        // "N" is preset, so a new group needs a deliberate "J". Declining leaves `esca` unset, as
        // it is an answer and not a cancel.
        if (v.nantwort != "J") return Pass::End;
    }
    if (!rgRecordDialog(v.rgdf, bez, satz, false)) {
        ds.esca = true;
        return Pass::End;
    }
    const xb::Date today = g<Session>().arbdatum;
    auto fill = [&bez, satz, today](dbf::WorkArea& a) {
        a.fieldPut("RGBEZ", xb::Value(bez));
        a.fieldPut("RGSATZ", xb::Value(satz, 4));
        a.fieldPut("DATUM", xb::Value(today));
    };
    if (existing) {
        fill(rg);
        // Released here and not only by the guard, since the calculation group's dialog follows
        // and would otherwise keep the discount group locked while the operator types.
        rg.unlock();
    } else if (appendGroup(area::RG, "RG", v.rgdf, fill, "Die Rabattgruppe") != Appended::Yes) {
        // Without its record the group is neither listed nor given a calculation group; the groups
        // listed by earlier passes still reach the net-price question.
        return Pass::Recalculate;
    }
    // Listed only after the write, so the recalculation works from groups that are stored.
    rglisteAdd(v.handOver, v.rgdf);
    v.rgbezdf = bez;
    v.rgsatzdf = satz;

    dbf::WorkArea& kg = dbf::workspace().select(area::KG);
    // The calculation group is proposed under the discount group's code; the dialog lets the
    // operator choose another one.
    v.kgdf = code6(v.rgdf);
    v.vklist = vkListFactor(v.rgsatzdf);
    const bool kgFound = seekGroup(kg, "KG", v.kgdf);
    v.kgbezdf = kgFound ? fieldText(kg, "KGBEZ") : std::string();
    // A missing calculation group, or one stored without a description, starts with the discount
    // group's description.
    if (xb::blank(v.kgbezdf)) v.kgbezdf = v.rgbezdf;
    v.kgsatzdf = kgFound ? fieldNumber(kg, "KGSATZ") : 0;
    // A cancelled calculation group leaves the discount group written and listed: its
    // recalculation is still offered.
    if (!kgRecordDialog(v, false)) return Pass::Recalculate;
    writeCalculationGroup(v);

    ds.wnr = "H0304";
    if (!jnQuestion(v.antwort, "Noch eine Eingabe J/N", 28, 60, kDiscountGroupTitle) || ds.esca) return Pass::Recalculate;
    return v.antwort == "J" ? Pass::Next : Pass::Recalculate;
}

// A new group from a picker: the record dialog with the typed code, appended on OK.
void newFromPicker(int area, const char* keyField, const char* what,
                   const std::function<bool(std::string& code)>& dialog,
                   const std::function<void(dbf::WorkArea&)>& fill) {
    // neuangelegt is cleared first and set again only after a successful append, so a cancelled
    // dialog or a refused append leaves it false and neucode as it was typed.
    LookupState& l = g<LookupState>();
    l.neuangelegt = false;
    std::string code = xb::padr(xb::alltrim(l.neucode), 6);
    if (!dialog(code)) return;
    // The dialog may have changed the code, so it is shaped again before it is stored and handed
    // back in neucode.
    code = code6(code);
    if (appendGroup(area, keyField, code, fill, what) != Appended::Yes) return;
    l.neucode = code;
    l.neuangelegt = true;
}

}  // namespace

// A factor of 0.6 gives 1.66667 and 0.85 gives 1.17647; 0 is caught first to avoid the division.
double vkListFactor(double rgsatz) { return rgsatz == 0 ? 0 : xb::round(1 / rgsatz, 5); }

bool discountFactorAllowed(double rgsatz) {
    // Compared at the four decimals that are stored: 0.10004 becomes 0.1 and is refused, 0.1001
    // passes, and 1.00004 becomes 1.0 and passes.
    const double f = xb::round(rgsatz, 4);
    return f > 0.1 && f <= 1.0;
}

bool rgsuch(RgerfVars& v) {
    dbf::WorkArea& rg = dbf::workspace().select(area::RG);
    if (xb::blank(v.rgdf)) {
        rg.goTop();
        std::string chosen = v.rgdf;
        // The rule returns true on a cancel as well, so the field does not hold the operator; the
        // caller has to look at `esca`.
        if (!rgwahl(chosen, v.rgsatzdf, v.rgdf)) {
            g<DialogState>().esca = true;
            return true;
        }
        v.rgdf = chosen;
        return true;
    }
    // A code that is not found stays as typed; onePass seeks it again and then asks whether to
    // create the group.
    if (seekGroup(rg, "RG", code6(v.rgdf))) v.rgdf = rg.fieldGet("RG").text();
    return true;
}

bool kgsuch3(RgerfVars& v) {
    dbf::WorkArea& kg = dbf::workspace().select(area::KG);
    if (seekGroup(kg, "KG", code6(v.kgdf))) {
        v.kgbezdf = fieldText(kg, "KGBEZ");
        v.kgsatzdf = fieldNumber(kg, "KGSATZ");
    }
    return true;
}

void rgerf(const CancelToken& cancelled) {
    const RefusalGivesUp givesUp;
    RgerfVars v;
    g<RunState>().artstamm = false;
    if (!openGroupTables()) return;
    // handOver lives in v, outside the loop, so the groups of all passes are gathered in one list
    // for a single recalculation.
    Pass p = Pass::Next;
    while (p == Pass::Next) p = onePass(v);
    if (p == Pass::End) return;
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0304";
    ds.esca = false;
    if (!jnQuestion(v.handOver.npantwort, "Nettopreise neu berechnen J/N", 35, 60, kDiscountGroupTitle, "npantwort") || ds.esca) {
        ds.esca = true;
        return;
    }
    if (v.handOver.npantwort != "J") return;
    const Recalculated done = recalculateListed(v.handOver, cancelled);
    // A stopped run said so in its notice.
    if (done == Recalculated::Stopped || done == Recalculated::NoticeCancelled) return;
    ds.wnr = "H0305";
    Messages& m = g<Messages>();
    m.msg1 = "Die Nettopreise der geänderten Rabattgruppen wurden neu berechnet.";
    std::vector<std::string> lines{m.msg1};
    // The stored run is read only when the result says that an earlier one is left; otherwise the
    // notice keeps its single line. The box height follows the number of lines.
    if (const std::optional<NetPriceRun> left = done == Recalculated::DoneEarlierLeft ? readRun() : std::nullopt) {
        lines.push_back("Noch nicht neu berechnet: " + earlierRunText(*left) + ".");
        lines.push_back("Beim nächsten Aufruf wird angeboten, die Neuberechnung zu Ende zu führen.");
    }
    nbox(m.wz, ds.wnr, static_cast<double>(lines.size()), lines);
}

// The dialog writes into bez and satz and the filler reads them afterwards, both by reference, so
// newFromPicker has to call them in that order.
void rgneu() {
    double satz = 0;
    std::string bez;
    const xb::Date today = g<Session>().arbdatum;
    g<Workstation>().w_rahmtext1 = "Erfassung einer neuen Rabattgruppe";
    g<Workstation>().w_rahmtext2 = " ";
    newFromPicker(
        area::RG, "RG", "Die Rabattgruppe",
        [&](std::string& code) { return rgRecordDialog(code, bez, satz, true); },
        [&](dbf::WorkArea& a) {
            a.fieldPut("RGBEZ", xb::Value(bez));
            a.fieldPut("RGSATZ", xb::Value(satz, 4));
            a.fieldPut("DATUM", xb::Value(today));
        });
}

void kgneu() {
    RgerfVars v;
    // The firm's setting is the proposed factor; kgsuch3 replaces it if the code entered already
    // exists.
    v.kgsatzdf = g<FirmSettings>().kgfiko;
    const xb::Date today = g<Session>().arbdatum;
    g<Workstation>().w_rahmtext1 = "Erfassung einer neuen Kalkulationsgruppe";
    g<Workstation>().w_rahmtext2 = " ";
    newFromPicker(
        area::KG, "KG", "Die Kalkulationsgruppe",
        [&](std::string& code) {
            // The field rules work on v.kgdf, so the code is copied in before the dialog and back
            // out after it; the append then uses what the operator left in the field.
            v.kgdf = code;
            const bool ok = kgRecordDialog(v, true);
            code = v.kgdf;
            return ok;
        },
        [&](dbf::WorkArea& a) {
            a.fieldPut("KGBEZ", xb::Value(v.kgbezdf));
            a.fieldPut("KGSATZ", xb::Value(v.kgsatzdf, 4));
            a.fieldPut("DATUM", xb::Value(today));
        });
}

}  // namespace veq
