/*
 * Derives group factors from a supplier's article prices and stores them. asked collects the
 * choices in three windows, deriveGroups reads the articles and gathers one entry per code in the
 * maps of a Derivation, and writeDerivedGroups carries those maps into the RG and KG tables. Codes
 * whose articles contradict each other stay in the maps; writeGroups passes over them and returns
 * their names, which rgerm shows in its closing notice. The steps depend on this order, since a
 * contradiction is known only after the last article.
 */
#include "masters/rgerm.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/rgerf.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kDiscountRecognitionTitle = "Rabattgruppenerkennung";
const std::string kNotice =
    "Die Rabattgruppenerkennung kann bei großen Artikeldateien lange dauern, das Ende wird angezeigt";

void note(std::map<std::string, DerivedGroup>& groups, const std::string& code, std::optional<double> factor) {
    const auto [it, added] = groups.try_emplace(code, DerivedGroup{factor, false});
    if (!added && it->second.factor != factor) it->second.disagree = true;
}

// Writes one group: found, it is locked and its factor set; missing, it is appended with
// its code as description.
bool writeGroup(int areaNo, const char* keyField, const char* bezField, const char* factorField,
                const std::string& code, std::optional<double> factor) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    if (seekGroup(a, keyField, code)) {
        // Without a factor the group only has to exist, so no lock is asked for.
        if (!factor) return true;
        if (!reclock()) return false;
        // An existing group keeps its description and date; only the factor changes.
        a.fieldPut(factorField, xb::Value(*factor, 4));
        a.unlock();
        return true;
    }
    const xb::Date today = g<Session>().arbdatum;
    return appendGroup(areaNo, keyField, code, [&](dbf::WorkArea& g) {
        g.fieldPut(bezField, xb::Value(code));
        g.fieldPut("DATUM", xb::Value(today));
        if (factor) g.fieldPut(factorField, xb::Value(*factor, 4));
    }, "Die Gruppe") != Appended::Refused;
}

// The groups of one table: under its table lock, as changes of kRecordsPerChange groups
// each; where another workstation holds one of its records, each group as a change of its
// own under its own lock, as writeGroup asks for it.
bool writeGroups(int areaNo, const char* keyField, const char* bezField, const char* factorField,
                 const std::map<std::string, DerivedGroup>& groups, std::vector<std::string>& disagreeing) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    // Decides between the two ways of writing below; a table lock that is not granted is no error.
    const bool wholeTable = a.lockTable();
    // Frees the table on every return. It is declared before the changes of the loop, so each
    // TableChange has ended before the lock goes.
    struct Unlock {
        dbf::WorkArea& a;
        ~Unlock() { a.unlock(); }
    } unlock{a};
    const xb::Date today = g<Session>().arbdatum;
    auto it = groups.begin();
    // Moves to the next group to be written and notes the contradictory ones on the way. Calling
    // it twice without advancing is harmless: it stops on an agreed group and finds the same one
    // again, so no code is noted twice.
    const auto next = [&] {
        for (; it != groups.end() && it->second.disagree; ++it) disagreeing.push_back(it->first);
        return it != groups.end();
    };
    if (!wholeTable) {
        for (; next(); ++it)
            if (!writeGroup(areaNo, keyField, bezField, factorField, it->first, it->second.factor)) return false;
        return true;
    }
    // Testing next() here avoids opening a change with nothing to write when only contradictory
    // groups remain.
    while (next()) {
        // Lives for one round of the loop, so each batch is closed before the next one starts.
        const dbf::TableChange change(a);
        for (int n = 0; n < kRecordsPerChange && next(); ++n, ++it) {
            const auto& [code, group] = *it;
            // Under the table lock no record lock is needed; after the append the new record is
            // the current one, so the factor line below serves both cases.
            if (!seekGroup(a, keyField, code)) {
                if (!a.appendBlank()) return false;
                a.fieldPut(keyField, xb::Value(code));
                a.fieldPut(bezField, xb::Value(code));
                a.fieldPut("DATUM", xb::Value(today));
            }
            if (group.factor) a.fieldPut(factorField, xb::Value(*group.factor, 4));
        }
    }
    return true;
}

// The answers of the three windows; kgneu is asked only when rgneu is "N" and otherwise keeps its
// own "N".
struct Dialogs {
    SupplierFields supplier;
    std::string lieferdf = "  ", rgneu = "N", kgneu = "N", start = "J";
    double kgneusatz = 0;
};

// The head shared by the first two windows: the supplier code is an entry in the first and plain
// text with the supplier's name in the second.
void top(ui::GetList& gl, Dialogs& d, bool supplierEntry) {
    Workstation& w = g<Workstation>();
    frameTop(gl);
    gl.text(7, 5, kNotice);
    gl.text(10, 5, "Liefererkürzel");
    if (supplierEntry) {
        gl.get(10 + w.hz, 25, ui::anchor(d.lieferdf, "lieferdf"), "!!").withValid([&d] {
            if (const auto chosen = liefsuch(d.lieferdf, d.supplier)) d.lieferdf = *chosen;
            refreshRunning();
            return true;
        });
    } else {
        gl.text(10, 25, d.lieferdf);
        gl.text(10, 50, d.supplier.liefname).withFont(w.textfont1);
    }
}

// Sets `esca` on every failed read, so callers see a cancel whichever way the window was left.
bool run(ui::GetList& gl) {
    DialogState& ds = g<DialogState>();
    const bool ok = ReadGui(gl, kDiscountRecognitionTitle) && !ds.esca;
    if (!ok) ds.esca = true;
    return ok;
}

bool asked(Dialogs& d) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.esca = false;
    {
        ui::GetList gl;
        top(gl, d, true);
        gl.text(11.5, 5, "Soll einheitlicher Kalk.faktor erstellt werden");
        gl.get(11.5 + w.hz, 42, ui::anchor(d.rgneu, "rgneu"), "!").withValid(oneOf(d.rgneu, "JN"));
        frameButtons(gl);
        if (!run(gl)) return false;
    }
    ds.esca = false;
    {
        ui::GetList gl;
        top(gl, d, false);
        // A uniform factor needs its value, so that is asked here; without one the remaining
        // choice is whether the factor should lead to the list price.
        if (d.rgneu == "J") {
            gl.text(11.5, 5, "Soll einheitlicher Zuschlag erstellt werden  J/N");
            gl.text(11.5, 42, d.rgneu);
            gl.text(13, 5, "Kalkulationsfaktor");
            gl.get(13 + w.hz, 25, ui::anchor(d.kgneusatz, "kgneusatz", 4), "9.9999");
        } else {
            gl.text(11.5, 5, "Soll einheitlicher Kalk.faktor erstellt werden");
            gl.text(11.5, 42, d.rgneu + "   ");
            gl.text(13, 5, "Soll Kalkulationsfaktor zum Listenpreis führen  J/N");
            gl.get(13 + w.hz, 50, ui::anchor(d.kgneu, "kgneu"), "!").withValid(oneOf(d.kgneu, "JN"));
        }
        frameButtons(gl);
        if (!run(gl)) return false;
    }
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Rabattgruppenerstellung starten - Das Ende wird angezeigt");
    gl.get(10 + w.hz, 70, ui::anchor(d.start, "start"), "!");
    frameButtons(gl);
    // The start window stays on screen while the articles are read.
    const bool ok = ReadGuiNoDestroy(gl, kDiscountRecognitionTitle) && !ds.esca;
    if (!ok) ds.esca = true;
    // Only "N" declines; any other content of the field starts the run.
    return ok && d.start != "N";
}

std::string listed(const std::vector<std::string>& codes) {
    std::string out;
    // At most eight codes are named, so ten give eight and an ellipsis; this keeps the notice line
    // short.
    for (std::size_t k = 0; k < codes.size() && k < 8; ++k) out += (k ? ", " : "") + xb::rtrim(codes[k]);
    return codes.size() > 8 ? out + ", …" : out;
}

}  // namespace

std::optional<double> derivedFactor(const ArticlePrice& p) {
    // Both prices must be present: a missing list price would divide by zero, and a missing net
    // price would give a factor of 0. A net price of 2 on a list price of 3 gives 0.6667.
    if (p.list == 0 || p.net == 0) return std::nullopt;
    return xb::round(p.net / p.list, 4);
}

bool deriveGroups(const std::string& lieferdf, std::optional<double> uniform, bool toListPrice, Derivation& d,
                  const CancelToken& cancelled) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    const int order = art.order();
    // Puts the article file's order back on every exit, including the stop by `cancelled`.
    struct Restore {
        dbf::WorkArea& a;
        int order;
        ~Restore() { a.setOrder(order); }
    } restore{art, order};
    art.setOrder(3);
    // Upper case and two places match the comparison in the loop, so "a" is sought as "A" and a
    // blank.
    const std::string supplier = xb::upper(xb::padr(lieferdf, 2));
    // The order keeps a supplier's articles together, so the loop ends at the first other
    // supplier; if the seek finds none, it ends at once.
    for (art.seek(xb::Value(supplier)); !art.eof() && xb::upper(art.fieldGet("LIEFERER").text()) == supplier;
         art.skip(1)) {
        ++d.articles;
        const std::string rg = art.fieldGet("RG").text(), kg = art.fieldGet("KG").text();
        const std::optional<double> f = derivedFactor(articlePrice(art, 1));
        // A skipped article contributes nothing to its calculation group either.
        if (xb::blank(rg) || !f || !discountFactorAllowed(*f)) {
            ++d.skipped;
        } else {
            note(d.rg, rg, *f);
            if (!xb::blank(kg)) {
                // A uniform factor is the same for all articles, so it cannot cause a
                // contradiction. The list-price factor can: articles with 0.5 and 0.8 in one
                // calculation group give 2 and 1.25, and that group is then left alone.
                if (uniform) note(d.kg, kg, *uniform);
                else if (toListPrice) note(d.kg, kg, xb::round(1 / *f, 4));
                else note(d.kg, kg, std::nullopt);
            }
        }
        // Asked after each article; an empty token means the run cannot be stopped. The caller
        // discards the partly filled Derivation.
        if (cancelled && cancelled()) return false;
    }
    return true;
}

bool writeDerivedGroups(const Derivation& d, std::vector<std::string>& disagreeing) {
    const RefusalGivesUp givesUp;
    // The calculation groups are written only after all discount groups went through;
    // contradictory codes of both tables end up in the same list.
    return writeGroups(area::RG, "RG", "RGBEZ", "RGSATZ", d.rg, disagreeing) &&
           writeGroups(area::KG, "KG", "KGBEZ", "KGSATZ", d.kg, disagreeing);
}

void rgerm(const CancelToken& cancelled) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    if (!openGroupTables()) return;
    ds.esca = false;
    ds.wnr = "H0300";
    w.w_rahmtext1 = "Erfassung von Rabattgruppen aus Artikeldatei";
    w.w_rahmtext2 = " ";
    ds.titelzeile = kDiscountRecognitionTitle;
    const RefusalGivesUp givesUp;
    Dialogs d;
    // Declared before asked, as the start window opened there is to remain until rgerm returns.
    const KeptWindow startWindow;
    if (!asked(d)) return;
    Derivation found;
    // An empty value means no uniform factor, which differs from a uniform factor of 0.
    const std::optional<double> uniform = d.rgneu == "J" ? std::optional<double>(d.kgneusatz) : std::nullopt;
    if (!deriveGroups(d.lieferdf, uniform, d.kgneu == "J", found, cancelled)) {
        ds.wnr = "H0300";
        nbox(g<Messages>().wz, ds.wnr, 1, {"RG-Ermittlung abgebrochen - keine Gruppe wurde geändert"});
        return;
    }
    std::vector<std::string> disagreeing;
    if (!writeDerivedGroups(found, disagreeing)) return;
    dbf::workspace().select(area::ARTIKEL);
    // The count covers every code found, including the contradictory ones named in the last line.
    std::vector<std::string> lines{"RG-Ermittlung beendet: " + std::to_string(found.rg.size()) +
                                   " Rabattgruppen aus " + std::to_string(found.articles) + " Artikeln"};
    if (found.skipped > 0)
        lines.push_back(std::to_string(found.skipped) +
                        " Artikel ohne Rabattgruppe, Listen- oder Nettopreis oder mit einem Faktor außerhalb 0,10 bis 1,00 übergangen");
    if (!disagreeing.empty())
        lines.push_back("Nicht geändert, da ihre Artikel verschiedene Faktoren ergeben: " + listed(disagreeing));
    ds.wnr = found.skipped > 0 ? "H0309" : "H0300";
    nbox(g<Messages>().wz, ds.wnr, static_cast<double>(lines.size()), lines);
}

}  // namespace veq
