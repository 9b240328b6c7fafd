// The deletion of discount groups together with the calculation group of the same code.
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/rggroups.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// A group that articles still carry would leave them with a code no group has: the
// discount group and the calculation group of its code, which goes with it. The lines
// saying why the group stays; none when it may go.
std::vector<std::string> whyKept(const std::string& code) {
    const std::string head = "Rabattgruppe " + xb::rtrim(code) + " nicht gelöscht:";
    const std::string notOpen = "die Artikeldatei ist nicht geöffnet";
    const std::optional<long> carried = articlesOfGroup(code);
    // A count that could not be made is a reason to keep the group, not a zero: treating it as
    // zero would let a group go that articles may still carry.
    if (!carried) return {head, notOpen};
    const std::optional<long> calculated = articlesOfCalculationGroup(code);
    if (!calculated) return {head, notOpen};
    // An article holds its discount group and its calculation group in separate fields, so either
    // count alone can block. With 3 articles in the discount group and none in the calculation
    // group, the result is the heading and one reason.
    std::vector<std::string> why;
    if (*carried > 0) why.push_back("sie ist noch " + std::to_string(*carried) + " Artikeln zugeordnet");
    if (*calculated > 0)
        why.push_back("die Kalkulationsgruppe " + xb::rtrim(code) + " ist noch " + std::to_string(*calculated) +
                      " Artikeln zugeordnet");
    // The heading goes in last and only over a reason, because the caller reads an empty list as
    // leave to delete.
    if (!why.empty()) why.insert(why.begin(), head);
    return why;
}

// Step::Next lets rgdel ask for another deletion, also after an unknown group, a group that is
// kept or a "no". Step::End leaves rgdel at once: after a cancelled dialog, with esca set, or when
// a record can't be found again or locked.
Step deleteDiscountGroup(RgRange& r, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    r.rgdf1 = std::string(6, ' ');
    ds.wnr = "H0320";
    ds.titelzeile = "Löschung Rabattgruppen";
    ds.esca = false;
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Eingabe Rabattgruppe");
        // The rule may replace the typed code by the group picked in rgsuch2, but it accepts every
        // input. An unknown code can get past the dialog, which is why the group is looked up
        // again below.
        gl.get(10 + w.hz, 27, ui::anchor(r.rgdf1, "rgdf1"), "!!!!!!").withValid([&r] {
            rgsuch2(r.rgdf1, "1", r);
            refreshRunning();
            return true;
        });
        frameButtons(gl);
        if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return Step::End;
        }
    }
    dbf::WorkArea& rg = dbf::workspace().select(area::RG);
    const std::string code = xb::padr(r.rgdf1, 6);
    if (!seekGroup(rg, "RG", code)) {
        tell("H0322", {"Rabattgruppe nicht vorhanden"});
        return Step::Next;
    }
    if (const std::vector<std::string> why = whyKept(code); !why.empty()) {
        tell("H0324", why);
        return Step::Next;
    }
    // The count moved the articles, and RG with them through their relation.
    dbf::workspace().select(area::RG);
    if (!seekGroup(rg, "RG", code) || !reclock()) return Step::End;
    // Created once the RG record is locked, so every return from here on releases it, including
    // the one where the KG record can't be locked. The areas are named outright, since the
    // selected one changes on the way.
    struct Unlock {
        ~Unlock() {
            dbf::workspace().area(area::RG).unlock();
            dbf::workspace().area(area::KG).unlock();
        }
    } unlock;
    dbf::WorkArea& kg = dbf::workspace().select(area::KG);
    // A discount group without a calculation group of its code is deleted alone. Where there is
    // one, its record must be locked too before the question is asked, so that a refused lock
    // leaves both records standing rather than deleting half the pair.
    const bool withKg = seekGroup(kg, "KG", code);
    if (withKg && !reclock()) return Step::End;
    dbf::workspace().select(area::RG);
    ds.wnr = "H0321";
    ds.titelzeile = "Löschungsabfrage";
    if (!jnQuestion(antwort2, "Soll Rabattgruppe " + code + " gelöscht werden J/N", 46, 60, ds.titelzeile, "antwort2") ||
        ds.esca) {
        ds.esca = true;
        return Step::End;
    }
    if (antwort2 != "J") return Step::Next;
    // Both records are still locked here. Deleting marks them; rgreorge and kgreorge take them out
    // of the tables later.
    rg.deleteRecord();
    if (withKg) kg.deleteRecord();
    return Step::Next;
}

}  // namespace

// Empty when the article file is closed or has fewer than six orders, as the count runs over the
// sixth. The code is compared with the whole field text, so it has to come padded to six
// characters, as deleteDiscountGroup passes it.
std::optional<long> articlesOfGroup(const std::string& code) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used() || art.orderCount() < 6) return std::nullopt;
    const int order = art.order();
    const auto recno = static_cast<std::uint32_t>(art.recno());
    long n = 0;
    art.setOrder(6);
    // In this order equal codes stand together, so the walk starts at the first match and ends at
    // the first other code. For AA1, AB1, AB1, AC1 and the code AB1 it begins at the second
    // article and counts 2.
    for (art.seek(xb::Value(code)); !art.eof() && art.fieldGet("RG").text() == code; art.skip(1)) ++n;
    art.setOrder(order);
    art.goTo(recno);
    return n;
}

std::optional<long> articlesOfCalculationGroup(const std::string& code) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return std::nullopt;
    const int order = art.order();
    const auto recno = static_cast<std::uint32_t>(art.recno());
    long n = 0;
    // No order is used for KG: the whole file is read in record order, so this count takes longer
    // the more articles there are, but it needs no index files. Order and record are put back
    // afterwards, as in articlesOfGroup.
    art.setOrder(0);
    for (art.goTop(); !art.eof(); art.skip(1))
        if (art.fieldGet("KG").text() == code) ++n;
    art.setOrder(order);
    art.goTo(recno);
    return n;
}

void rgdel() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Löschung von Rabattgruppen aus der Rabattgruppendatei";
    w.w_rahmtext2 = "und von Kalkulationsgruppen aus der Kalk.gruppendatei";
    if (!openGroupTables()) return;
    const RefusalGivesUp givesUp;
    RgRange r;
    // "J" in antwort lets the loop run its first round; later rounds depend on the user's answer
    // to the closing question.
    std::string antwort2 = "N", antwort = "J";
    g<DialogState>().esca = false;
    while (antwort == "J" && !g<DialogState>().esca) {
        if (deleteDiscountGroup(r, antwort2) == Step::End) return;
        DialogState& ds = g<DialogState>();
        ds.wnr = "H0323";
        ds.titelzeile = "Löschungsabfrage";
        if (!jnQuestion(antwort, "Noch eine Löschung J/N", 29, 60, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return;
        }
    }
}

}  // namespace veq
