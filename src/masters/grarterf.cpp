#include "masters/grarterf.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "masters/grartrows.h"
#include "masters/grartwahl.h"
#include "masters/masterkit.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kNumberWidth = 15, kTextWidth = 40;

// What a pass edits: copies of the group's two records, written only when the component
// rows are confirmed. A record number 0: that record is new.
struct GroupEntry {
    std::string artschdf = std::string(kNumberWidth, ' ');
    std::string arttext1df = std::string(kTextWidth, ' '), arttext2df = std::string(kTextWidth, ' ');
    std::string medf;
    double grmin = 0;
    GroupRows rows;
    std::uint32_t groupRecno = 0, articleRecno = 0;
};

// The group's GRUPPART record, the area standing on it.
bool seekGroupRecord(const std::string& number) {
    dbf::WorkArea& a = dbf::workspace().select(area::GRUPPART);
    return a.seek(xb::Value(number)) && fieldText(a, "ARTSCH") == number;
}

// The group's own article record: its number with a blank supplier, marked "J".
bool seekGroupArticle(const std::string& number) {
    dbf::WorkArea& a = dbf::workspace().select(area::ARTIKEL);
    a.setOrder(1);
    return a.seek(xb::Value(number + "  ")) && xb::upper(fieldText(a, "ARTSCH")) == number &&
           fieldText(a, "GA") == "J";
}

// The article master's first record of the number is an ordinary article.
bool ordinaryArticle(const std::string& number) {
    const KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::ARTIKEL);
    a.setOrder(1);
    return a.seek(xb::Value(number)) && fieldText(a, "GA") != "J";
}

// The key dialog; the list of group articles opens on an empty entry. False when cancelled.
bool keyDialog(std::string& artschdf) {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    artschdf = std::string(kNumberWidth, ' ');
    d.wnr = "H0100";
    w.w_rahmtext1 = "Erfassung oder Korrektur eines Gruppenartikels   ";
    w.w_rahmtext2 = " ";
    d.titelzeile = kGroupArticleTitle + "   ";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Gruppenartikelnummer   " + xb::kHardBlank + xb::kHardBlank);
    gl.get(10 + w.hz, 30, ui::anchor(artschdf, "artschdf"), std::string(kNumberWidth, '!')).withValid([&artschdf] {
        if (!xb::blank(artschdf)) return true;
        grartwahl(artschdf);
        // The list's own ending counts: left without a choice, the field stays empty.
        g<DialogState>().esca = false;
        refreshRunning();
        return true;
    });
    gl.text(10, 50, "Leerfeld   und   Enter = Gruppenartikelsuche");
    frameButtons(gl);
    return ReadGuiTab(gl, d.titelzeile) && !d.esca;
}

// The number of the group to edit, asked until it is one; none when cancelled.
std::optional<std::string> groupNumber() {
    for (;;) {
        std::string artschdf;
        if (!keyDialog(artschdf)) return std::nullopt;
        const std::string number = xb::upper(xb::padr(artschdf, kNumberWidth));
        if (xb::blank(number)) {
            tell("H0100", {"Keine Gruppenartikelnummer eingegeben"});
            continue;
        }
        if (ordinaryArticle(number)) {
            tell(g<DialogState>().wnr, {"Artikelschlüssel bereits in der Artikeldatei vorhanden  ",
                                        "kann nicht für einen Gruppenartikel verwendet werden  "});
            continue;
        }
        return number;
    }
}

void readGroup(GroupEntry& e) {
    dbf::WorkArea& a = dbf::workspace().area(area::GRUPPART);
    e.grmin = fieldNumber(a, "GRMIN");
    for (int n = 1; n <= kGroupSlots; ++n) {
        const std::string no = std::to_string(n);
        GroupRow& row = e.rows[static_cast<std::size_t>(n - 1)];
        row.art = row.settled = xb::padr(fieldText(a, "ART" + no), kNumberWidth);
        row.li = xb::padr(fieldText(a, "LI" + no), 2);
        row.menge = fieldNumber(a, "MENGE" + no);
    }
}

void readArticle(GroupEntry& e) {
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    e.arttext1df = xb::padr(fieldText(a, "ARTTEXT1"), kTextWidth);
    e.arttext2df = xb::padr(fieldText(a, "ARTTEXT2"), kTextWidth);
    e.medf = xb::padr(fieldText(a, "ME"), fieldWidth(a, "ME"));
}

void putGroup(dbf::WorkArea& a, const GroupEntry& e) {
    for (int n = 1; n <= kGroupSlots; ++n) {
        const GroupRow& row = e.rows[static_cast<std::size_t>(n - 1)];
        const std::string no = std::to_string(n);
        a.fieldPut("ART" + no, xb::Value(row.art));
        a.fieldPut("MENGE" + no, xb::Value(row.menge, 2));
    }
    for (int n = 1; n <= kGroupSlots; ++n)
        a.fieldPut("LI" + std::to_string(n), xb::Value(e.rows[static_cast<std::size_t>(n - 1)].li));
    a.fieldPut("GRMIN", xb::Value(e.grmin, 3));
}

void putArticle(dbf::WorkArea& a, const GroupEntry& e) {
    a.fieldPut("ME", xb::Value(e.medf));
    a.fieldPut("ARTTEXT1", xb::Value(e.arttext1df));
    a.fieldPut("ARTTEXT2", xb::Value(e.arttext2df));
}

enum class Written { Yes, Taken, Refused };

// Writes `put` into record `recno` of the table of `areaNo` (held locked by the pass), or
// with `recno` 0 appends a record unless `taken` finds the number there. Either is one
// change of the table: the search and the append run with no other workstation's append
// between them, and a failed write (a full disk) leaves the table as it was.
Written writeRecord(int areaNo, std::uint32_t recno, const std::function<bool()>& taken,
                    const std::function<void(dbf::WorkArea&)>& put) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    Written result = Written::Refused;
    {
        dbf::TableChange change(a);
        if (recno != 0) {
            a.goTo(recno);
            put(a);
            result = Written::Yes;
        } else if (taken()) {
            result = Written::Taken;
        } else if (a.appendBlank()) {
            put(a);
            result = Written::Yes;
        }
    }
    if (recno == 0) a.unlock();
    return result;
}

// GRUPPART first, then the group's own article record: a GRUPPART record left without
// its article record is completed by the next save of the number, or removed by the
// deletion. Answers the message for what could not be written; empty when all was.
std::vector<std::string> writeGroup(const GroupEntry& e) {
    const std::string& number = e.artschdf;
    const std::string group = "Der Gruppenartikel " + xb::rtrim(number);
    const Written groupWritten = writeRecord(
        area::GRUPPART, e.groupRecno, [&number] { return seekGroupRecord(number); },
        [&e](dbf::WorkArea& a) {
            a.fieldPut("ARTSCH", xb::Value(e.artschdf));
            putGroup(a, e);
        });
    if (groupWritten == Written::Taken)
        return {group + " wurde inzwischen an einem anderen Arbeitsplatz angelegt", "Die Eingaben wurden nicht gespeichert"};
    if (groupWritten == Written::Refused)
        return {"Die Gruppenartikeldatei ist an einem anderen Arbeitsplatz gesperrt", "Die Eingaben wurden nicht gespeichert"};
    const Written articleWritten = writeRecord(
        area::ARTIKEL, e.articleRecno,
        [&number] {
            dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
            art.setOrder(1);
            return art.seek(xb::Value(number));
        },
        [&e](dbf::WorkArea& art) {
            art.fieldPut("ARTSCH", xb::Value(e.artschdf));
            art.fieldPut("GA", xb::Value(std::string("J")));
            putArticle(art, e);
        });
    if (articleWritten == Written::Taken)
        return {"Die Artikelnummer " + xb::rtrim(number) + " wurde inzwischen an einem anderen Arbeitsplatz angelegt",
                "Die Zusammenstellung ist gespeichert, Texte und Mengeneinheit nicht"};
    if (articleWritten == Written::Refused)
        return {"Die Artikeldatei ist an einem anderen Arbeitsplatz gesperrt",
                "Die Zusammenstellung ist gespeichert, Texte und Mengeneinheit nicht"};
    return {};
}

void save(GroupEntry& e) {
    const KeepSelected keep;
    std::vector<std::string> problem;
    try {
        problem = writeGroup(e);
    } catch (const std::exception& failed) {
        // What had been written stays whole; the next save of the number completes it.
        problem = {"Der Gruppenartikel " + xb::rtrim(e.artschdf) + " konnte nicht ganz gespeichert werden:",
                   failed.what(), "Bitte nach Behebung der Ursache erneut speichern"};
    }
    if (!problem.empty()) tell("H0102", problem);
}

bool headDialog(GroupEntry& e) {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    d.wnr = "H0101";
    w.w_rahmtext1 = "Zusammenstellung des Gruppenartikels";
    w.w_rahmtext2 = " ";
    d.titelzeile = kGroupArticleTitle + "   ";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Gruppenartikelnummer");
    gl.text(10, 30, e.artschdf);
    gl.text(11.5, 5, "Gruppenartikeltext 1");
    gl.get(11.5 + w.hz, 30, ui::anchor(e.arttext1df, "arttext1df"));
    gl.text(13, 5, "Gruppenartikeltext 2");
    gl.get(13 + w.hz, 30, ui::anchor(e.arttext2df, "arttext2df"));
    gl.text(14.5, 5, "Montagezeit Gr.artikel");
    gl.get(14.5 + w.hz, 30, ui::anchor(e.grmin, "GRMIN", 3));
    gl.text(14.5, 45, "Mengeneinheit");
    gl.get(14.5 + w.hz, 60, ui::anchor(e.medf, "medf"));
    frameButtons(gl);
    return ReadGuiTab(gl, d.titelzeile) && !d.esca;
}

bool componentDialog(GroupEntry& e) {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    DocumentContext& doc = g<DocumentContext>();
    doc.ueberartsuch = doc.kor = false;
    g<ArticleSearch>().grende = false;
    d.wnr = "H0102";
    w.w_rahmtext1 = "Zusammenstellung des Gruppenartikels";
    w.w_rahmtext2 = " ";
    d.titelzeile = kGroupArticleTitle + "   ";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    const std::pair<const char*, std::string> head[] = {{"Gruppenartikelnummer", e.artschdf},
                                                        {"Gruppenartikeltext 1", e.arttext1df},
                                                        {"Gruppenartikeltext 2", e.arttext2df},
                                                        {"Montagezeit Gruppenartikel", xb::str(e.grmin, 8, 3)},
                                                        {"Mengeneinheit", e.medf}};
    double row = 8;
    for (const auto& [prompt, value] : head) {
        gl.text(row, 5, prompt);
        gl.text(row, 43, value);
        row += 1.5;
    }
    componentGrid(gl, e.rows);
    const double buttons = w.wrow - 1 - w.vv;
    gl.button(buttons, 0, "Ende", [](ui::Dialog& dlg) {
          grende();
          dlg.end(ui::Confirmed);
      }, w.button1, 1).withFont(w.textfont1);
    gl.button(buttons, w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    closingText(gl);
    return ReadGuiPGDN(gl, d.titelzeile);
}

// Rows the document editor could not expand are named; saving them anyway is asked.
bool rowsAccepted(const GroupEntry& e) {
    const std::vector<std::string> problems = rowProblems(e.rows);
    if (problems.empty()) return true;
    DialogState& d = g<DialogState>();
    d.wnr = "H0103";
    d.esca = false;
    std::string antwort3 = "N";
    ui::GetList gl;
    gl.text(1, 60, d.wnr);
    gl.text(3, 5, "Diese Zeilen kann die Belegerfassung nicht einsetzen:");
    double row = 4.5;
    for (const std::string& p : problems) gl.text(row++, 7, p);
    row += 0.5;
    gl.text(row, 5, "Trotzdem speichern J/N");
    gl.get(row + g<Workstation>().hz, 30, ui::anchor(antwort3, "antwort3"), "!").withValid(oneOf(antwort3, "JN"));
    const bool confirmed = ReadGui(gl, kGroupArticleTitle + "   ") && !d.esca;
    d.esca = false;
    return confirmed && antwort3 == "J";
}

// Locks the record the area stands on for the length of the pass; false (after the
// user was told) when another workstation holds it.
bool holdWhileEdited(std::optional<RecordLock>& lock, int areaNo, const std::string& number) {
    dbf::workspace().select(areaNo);
    if (lock.emplace(RecordLock::CurrentRecord).held()) return true;
    tell("H0100", {"Der Gruppenartikel " + xb::rtrim(number) + " wird an einem anderen Arbeitsplatz bearbeitet",
                   "Er bleibt unverändert"});
    return false;
}

Step groupArticleEntryPass() {
    const std::optional<std::string> number = groupNumber();
    if (!number) return Step::End;
    GroupEntry e;
    e.artschdf = *number;
    // Each of the two records is found on its own; the one found stays locked while it
    // is edited, and is read again under its lock.
    std::optional<RecordLock> groupLock, articleLock;
    if (seekGroupRecord(*number)) {
        e.groupRecno = dbf::workspace().area(area::GRUPPART).recno();
        if (!holdWhileEdited(groupLock, area::GRUPPART, *number)) return Step::End;
        readGroup(e);
    }
    if (seekGroupArticle(*number)) {
        e.articleRecno = dbf::workspace().area(area::ARTIKEL).recno();
        if (!holdWhileEdited(articleLock, area::ARTIKEL, *number)) return Step::End;
        readArticle(e);
    } else {
        e.medf = xb::padr("", fieldWidth(dbf::workspace().area(area::ARTIKEL), "ME"));
    }
    dbf::workspace().select(area::GRUPPART);
    if (!headDialog(e)) return Step::End;
    dbf::workspace().select(area::GRUPPART);
    for (;;) {
        if (!componentDialog(e)) return Step::End;
        if (rowsAccepted(e)) break;
    }
    save(e);
    return Step::Next;
}

// The article search's switches of the component rows, put back when the action ends.
class SearchSwitches {
public:
    SearchSwitches() : f7lese_(g<ArticleSearch>().f7lese), voreinkor_(g<DocumentContext>().voreinkor) {
        g<ArticleSearch>().f7lese = false;
        g<DocumentContext>().voreinkor = false;
    }
    ~SearchSwitches() {
        g<ArticleSearch>().f7lese = f7lese_;
        g<DocumentContext>().voreinkor = voreinkor_;
    }
    SearchSwitches(const SearchSwitches&) = delete;
    SearchSwitches& operator=(const SearchSwitches&) = delete;

private:
    bool f7lese_, voreinkor_;
};

}  // namespace

void grarterf() {
    DialogState& d = g<DialogState>();
    Workstation& w = g<Workstation>();
    if (!dbf::workspace().area(area::ARTIKEL).used()) {
        tell("H0100", {"Die Artikelstammdatei ist nicht geöffnet", "Erfassung von Gruppenartikeln nicht möglich"});
        return;
    }
    if (!tableExists("GRUPPART", g<Folders>().pfad)) {
        tell("H0100", {"Die Gruppenartikeldatei GRUPPART.dbf fehlt", "Erfassung von Gruppenartikeln nicht möglich"});
        return;
    }
    dbf::WorkArea* gruppart = sharedTable(area::GRUPPART, "GRUPPART", g<Folders>().pfad, {"GRUPPART"}, "H");
    if (!gruppart) return;
    if (!gruppart->hasField("LI1")) {
        d.wnr = "9998";
        nbox(g<Messages>().wz + 5, "9998", 1, {"Datei Gruppart.dbf muss erst upgedatet werden mit dem Updateprogramm"});
        return;
    }
    const LockGivesUp givesUp;
    const SearchSwitches switches;
    const KeepSelected keep;
    g<DocumentContext>().welief = "  ";
    g<Session>().lkz = "  ";
    std::string antwort = "J";
    while (antwort == "J") {
        if (groupArticleEntryPass() == Step::End) {
            d.esca = true;
            return;
        }
        d.wnr = "H0105";
        const bool asked = askAgain(antwort, "Noch eine Eingabe J/N", 3 + w.hz, 29,
                                    kGroupArticleTitle + xb::replicate(xb::kHardBlank, 3));
        g<RunState>().artstamm = false;
        if (!asked || d.esca) {
            d.esca = true;
            return;
        }
    }
}

}  // namespace veq
