/*
 * Checks fields of the article dialogs and fetches the names shown beside them. A rule answers
 * false to hold the field, after refuse or reportKeyTaken has told the user why; the values it
 * settles go into the shared ArticleValues, partly into its record buffer satz. The lookups in
 * LIEFDAT and WG run under KeepSelected, so the caller's work area is selected again on return.
 */
#include "masters/articlefields.h"

#include <optional>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "masters/articlevalues.h"
#include "masters/articlesave.h"
#include "state/areas.h"
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

bool refuse(const std::string& helpId, const std::string& text) {
    g<Messages>().msg1 = text;
    nbox(g<Messages>().wz, helpId, 1, {text});
    return false;
}

}  // namespace

bool tkzpruef(ArticleValues& m) {
    const std::string tkz = m.satz.text("TKZ1");
    const bool own = xb::rtrim(m.satz.text("LIEFERER")) == "EI";
    if (own && tkz != "A" && tkz != "L")
        return refuse(g<DialogState>().wnr, "Bei Eigenartikeln nur A(rtikel) und L(ohnartikel) möglich");
    // An empty type is tested as a blank, which the list contains. "7" fails the search, and "A1"
    // fails on its length although its first character is allowed.
    if (std::string("AL 0123456").find(tkz.empty() ? ' ' : tkz[0]) == std::string::npos || xb::len(tkz) > 1)
        return refuse(g<DialogState>().wnr, "Mögliche Eingaben: AL0123456");
    // The prompts are set to those of a material article first, so that a change from "L" to
    // another type brings them back.
    m.preisname = "Listenpreis";
    m.minname = std::string(13, ' ');
    if (tkz == "L") {
        m.preisname = "Stundenlohnsatz";
        m.minname = "Min.faktor";
        g<ArticleSearch>().ltkzdf = "L";
        g<ArticleSearch>().tkz1df = "L";
        // With 60 minutes the wage value equals the hourly rate: a rate of 48.00 gives a minute
        // price of 0.80, and 60 * 0.80 is 48.00 again.
        m.mindf = 60;
        m.satz.set("ME", std::string("Std"));
        m.bildanz = "N";
    }
    return true;
}

bool artpruef(const std::string& artschdoppel, const std::string& artschdf) {
    ArticleEntry& e = g<ArticleEntry>();
    // With no last key the number is accepted unchecked and isartdoppel stays as it was.
    if (ui::lastKey() == 0) return true;
    if (artschdoppel == artschdf) {
        e.isartdoppel = false;
        return refuse("H00014", "Gleiche Satznummer " + xb::alltrim(artschdf) + " ist nicht möglich");
    }
    e.isartdoppel = true;
    return true;
}

std::string supplierName(const std::string& code) {
    const KeepSelected keep;
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    // The search needs the fourth order of LIEFDAT; with fewer orders open the name stays empty.
    if (!lief.used() || lief.orderCount() < 4) return {};
    lief.setOrder(4);
    return lief.seek(xb::Value(code)) && xb::eq(fieldText(lief, "LI"), code) ? fieldText(lief, "ADR1") : std::string();
}

bool checkSupplier(ArticleValues& m) {
    SupplierFields f;
    f.lieferdf = m.lieferdf;
    // Kept before the lookup, because liefsuch is given the record's fields and a choice there
    // replaces LIEFERER.
    const xb::Value before = m.satz["LIEFERER"];
    if (const std::optional<std::string> chosen = liefsuch(m.lieferdf, f, &m.satz.fields())) {
        m.lieferdf = *chosen;
    } else if (g<DialogState>().esca) {
        // The picker was cancelled: the article keeps its supplier, so that the groups
        // after it are checked against a supplier on file and open no picker of their own.
        g<DialogState>().esca = false;
        m.lieferdf = xb::padr(before.text(), m.lieferdf.size());
        liefsuch(m.lieferdf, f, nullptr);
    }
    m.liefname = f.liefname;
    const std::string code = xb::alltrim(m.lieferdf).empty() ? m.satz.text("LIEFERER") : m.lieferdf;
    // The supplier the article was loaded with needs no lookup, as the number under it is the
    // article's own. For any other, keyTaken decides, and a refusal puts the old LIEFERER back.
    if (xb::eq(code, m.satz.original("LIEFERER").text()) ||
        !keyTaken(code, m.satz.text("ARTSCH"), m.recno))
        return true;
    m.satz["LIEFERER"] = before;
    reportKeyTaken(m.satz.text("ARTSCH"));
    return false;
}

bool wgbezsuch(ArticleValues& m) {
    const KeepSelected keep;
    dbf::WorkArea& wg = dbf::workspace().select(area::WG);
    // WG stores supplier and group as one code: supplier "EI" and group "12" are sought as "EI12".
    const std::string key = xb::alltrim(m.satz.text("LIEFERER")) + xb::alltrim(m.satz.text("WG"));
    // A blank group is not sought, as the key would then be the supplier code alone. Without a
    // match the name becomes 23 blanks, which clears the one shown before; the rule itself never
    // holds the field.
    m.wgbezdf = wg.used() && wg.orderCount() > 0 && !xb::alltrim(m.satz.text("WG")).empty() &&
                        wg.seek(xb::Value(key)) && xb::eq(fieldText(wg, "WG"), key)
                    ? fieldText(wg, "WGBEZ")
                    : std::string(23, ' ');
    return true;
}

}  // namespace veq
