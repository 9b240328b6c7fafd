/*
 * Lays out the component rows, turns what is typed in an article field into a number and supplier,
 * and checks the finished rows. The grid binds its fields directly to the caller's rows and hangs
 * the lookup on each article field. The lookup hands over to the shared article search through
 * global dialog and document state, then either takes the chosen article into the row or puts back
 * the number last accepted. The final check looks the rows up again in the same article tables,
 * telling KD rows from the others by their supplier code.
 */
#include "masters/grartrows.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/artsuch.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

// Serves twice: typed as an article it starts the KD search, and stored as a row's supplier it
// marks the article as one from the KD file, which is how rowProblems knows where to look.
const std::string kKdKey = "KD";

// The columns of the two blocks: number, article, supplier, quantity.
struct Block {
    // Screen columns. Row labels stand in nr, the input fields start at the other three.
    double nr, art, li, menge;
};
constexpr Block kLeft{5, 9, 43, 50};
constexpr Block kRight{70, 75, 108, 115};
constexpr double kHints = 134;

bool blankOrPlaceholder(const std::string& art) {
    const std::string t = xb::alltrim(art);
    return t.empty() || t == "#";
}

// Pads one-digit numbers on the left so the units line up: 7 gives " 7" and two blanks, 12 gives
// "12", two blanks and a hard blank.
std::string rowLabel(int n) {
    return n < 10 ? " " + std::to_string(n) + "  " : std::to_string(n) + "  " + xb::kHardBlank;
}

void headings(ui::GetList& gl, const Block& b) {
    gl.text(16, b.nr, "Nr. ");
    gl.text(16, b.art, "Artikelnummern ");
    gl.text(16, b.li - 1, "Lieferer ");
    gl.text(16, b.menge, "Menge " + xb::kHardBlank + xb::kHardBlank);
}

// An area already in use is enough; the folder is looked at only when the table is not open yet.
bool kdArticlesThere() {
    return dbf::workspace().area(area::KDSTAMM).used() || tableExists("kdstamm", g<Folders>().kdpfad);
}

// The KD article file in its work area, opened as the KD search opens it; nullptr without it.
dbf::WorkArea* kdArticles() {
    if (!kdArticlesThere()) return nullptr;
    return sharedTable(area::KDSTAMM, "kdstamm", g<Folders>().kdpfad, {"kdstamm", "kdstamm1", "kdstamm2"}, "H");
}

bool inKdArticles(dbf::WorkArea& kd, const std::string& art) {
    if (kd.orderCount() >= 1) kd.setOrder(1);
    const std::string wanted = xb::upper(xb::alltrim(art));
    // The field is compared again after the seek, so a longer number that merely begins with the
    // wanted one does not count as found.
    return kd.seek(xb::Value(wanted)) && xb::upper(xb::alltrim(fieldText(kd, "ARTSCH"))) == wanted;
}

// The article of number and supplier in the article master, standing on it.
bool inArticles(const std::string& art, const std::string& li) {
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    if (!a.used()) return false;
    a.setOrder(1);
    // Index key of 17 characters: the number padded to 15, then the supplier padded to 2. Without
    // the padding, "AB" with supplier "01" would give "AB01" and miss its record.
    const std::string key = xb::upper(xb::padr(art, 15)) + xb::padr(li, 2);
    return a.seek(xb::Value(key)) && xb::upper(fieldText(a, "ARTSCH")) + fieldText(a, "LIEFERER") == key;
}

// Any article of the number, whatever its supplier.
bool numberInArticles(const std::string& art) {
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    if (!a.used()) return false;
    a.setOrder(1);
    // The key stops after the 15 characters of the number, so it matches the front part of the
    // 17-character key under whichever supplier comes first.
    return a.seek(xb::Value(xb::upper(xb::padr(art, 15))));
}

// Only the number has to be put back: grsuch changes the supplier solely after a choice, so it
// still belongs to the settled number.
void unchanged(GroupRow& row, const std::string& why) {
    row.art = row.settled;
    tell("H0102", {why, "Die Zeile bleibt unverändert"});
}

// The article search for `key`; the chosen article's number and supplier, or none.
struct Choice {
    bool made = false;
    std::string art, li;
};

Choice searchKd() {
    Choice c;
    artsuch(kKdKey, true);
    dbf::WorkArea& kd = dbf::workspace().area(area::KDSTAMM);
    // A choice is read from where the search left the KD area, so a closed area, Esc or a position
    // past the end all mean none.
    if (!kd.used() || g<DialogState>().esca || kd.eof()) return c;
    c.made = true;
    c.art = xb::padr(fieldText(kd, "ARTSCH"), 15);
    c.li = kKdKey;
    return c;
}

Choice searchArticles(const std::string& key) {
    Choice c;
    DocumentContext& doc = g<DocumentContext>();
    // Cleared first, so that a supplier left by an earlier search cannot pair with this one's
    // number.
    doc.welief = "  ";
    artsuch(key, true);
    // A search left with Esc, a cancelled method choice or a full-text search without
    // hits leaves no article whose number and supplier it named.
    if (g<DialogState>().esca || !inArticles(doc.artschdf, doc.welief)) return c;
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    c.made = true;
    c.art = xb::padr(fieldText(a, "ARTSCH"), 15);
    c.li = fieldText(a, "LIEFERER");
    return c;
}

}  // namespace

void componentGrid(ui::GetList& gl, GroupRows& rows) {
    const double hz = g<Workstation>().hz;
    headings(gl, kLeft);
    headings(gl, kRight);
    for (int n = 1; n <= kGroupSlots; ++n) {
        // The fields and the lookup keep references into rows, so the array must outlive the list
        // and stay in place while the dialog runs.
        GroupRow& row = rows[static_cast<std::size_t>(n - 1)];
        const Block& b = n % 2 == 1 ? kLeft : kRight;
        // Two rows share a line, by integer division: 1 and 2 stand at 17.5, 3 and 4 at 19, 17 and
        // 18 at 29.5.
        const double y = 17.5 + 1.5 * ((n + 1) / 2 - 1);
        const std::string no = std::to_string(n);
        gl.text(y, b.nr, rowLabel(n));
        gl.get(y + hz, b.art, ui::anchor(row.art, "art" + no + "df"), std::string(15, '!')).withValid([&row] {
            return grsuch(row);
        });
        gl.get(y + hz, b.li, ui::anchor(row.li, "li" + no + "df"), "!!");
        auto& menge = gl.get(y + hz, b.menge, ui::anchor(row.menge, "menge" + no + "df", 2));
        // Leaving the last quantity ends the component entry; the other quantities have no such
        // check.
        if (n == kGroupSlots) menge.withValid(grende);
        if (n == 1) {
            gl.text(17.5, kHints, "Eingabe KD = Suche in der KD-Artikeldatei   ");
            gl.text(19, kHints, "Leereingabe = Weiter zum nächsten Feld   ");
            gl.text(20.5, kHints, "Eingabe Artikelteil = Suche   ");
        }
    }
}

bool grsuch(GroupRow& row) {
    const std::string key = xb::upper(xb::padr(row.art, 15));
    // Case and trailing blanks do not count as a change. This also keeps a chosen article from
    // being searched again each time its field is left.
    if (key == xb::upper(xb::padr(row.settled, 15))) return true;
    if (blankOrPlaceholder(key)) {
        // Settling the blank or "#" forgets the old number, so typing that same number again later
        // does start a search.
        row.settled = row.art;
        return true;
    }
    const KeepSelected keep;
    DialogState& d = g<DialogState>();
    DocumentContext& doc = g<DocumentContext>();
    ArticleSearch& s = g<ArticleSearch>();
    // Both refusals below come before any search state is touched and leave the row as it was.
    const bool kd = xb::alltrim(key) == kKdKey;
    if (kd && !kdArticlesThere()) {
        unchanged(row, "Keine KD-Artikeldatei vorhanden");
        refreshRunning();
        return true;
    }
    // "E" makes a document line an own article; a group has no such line.
    if (xb::alltrim(key) == "E" && !numberInArticles(key)) {
        unchanged(row, "Eigene Artikel (E) gehören nicht in einen Gruppenartikel");
        refreshRunning();
        return true;
    }
    // The search's dialogs carry the help id of the rows they serve.
    d.wnr = "H0102";
    // The search reads shared state that outlives a single lookup, so these values are set anew
    // before each one.
    doc.vorselect = area::GRUPPART;
    g<RunState>().artstamm = false;
    doc.ueberartsuch = false;
    s.artauswahl = false;
    s.artikeldatei = "artikel";
    // Both search helpers take a set esca as a cancelled search, so one left from earlier would
    // discard a valid choice.
    d.esca = false;
    const Choice c = kd ? searchKd() : searchArticles(key);
    // Cancelling the search must not look like cancelling the component dialog around it.
    d.esca = false;
    dbf::workspace().select(area::GRUPPART);
    if (c.made) {
        // Number, settled number and supplier change together; a settled number left behind would
        // reopen the search at the next leaving of the field.
        row.art = row.settled = c.art;
        row.li = c.li;
    } else {
        unchanged(row, "Kein Artikel gewählt");
    }
    refreshRunning();
    return true;
}

bool grende() {
    // Just raises the flag and accepts the field; the rows are not checked here.
    g<ArticleSearch>().grende = true;
    return true;
}

std::vector<std::string> rowProblems(const GroupRows& rows) {
    const KeepSelected keep;
    std::vector<std::string> out;
    for (int n = 1; n <= kGroupSlots; ++n) {
        const GroupRow& row = rows[static_cast<std::size_t>(n - 1)];
        // A row without an article is skipped whatever its supplier or quantity.
        if (xb::alltrim(row.art).empty()) continue;
        const std::string name = "Zeile " + std::to_string(n) + ": ";
        // "#" rows stay in the group without an article, so neither the lookup nor the quantity
        // check applies to them.
        const bool placeholder = xb::alltrim(row.art) == "#";
        if (!placeholder) {
            const std::string article = xb::alltrim(row.art) + " des Lieferers " + xb::alltrim(row.li);
            if (xb::alltrim(row.li) == kKdKey) {
                dbf::WorkArea* kd = kdArticles();
                if (!kd || !inKdArticles(*kd, row.art)) {
                    out.push_back(name + "Artikel " + xb::alltrim(row.art) + " fehlt in der KD-Artikeldatei");
                    // A missing article ends the row's check, which keeps it to one line: a row
                    // with an unknown article and quantity 0 reports the article alone.
                    continue;
                }
            } else if (!inArticles(row.art, row.li)) {
                out.push_back(name + "Artikel " + article + " fehlt in der Artikeldatei");
                continue;
            }
        }
        if (!placeholder && row.menge == 0) out.push_back(name + "Artikel " + xb::alltrim(row.art) + " mit Menge 0");
    }
    return out;
}

}  // namespace veq
