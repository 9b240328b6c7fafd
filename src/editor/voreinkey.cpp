// The article-number field of the line entry doubles as a command field: group
// articles, text and dimension lines, fitter hours, customer articles, titles and
// surcharges, tested in a fixed order; anything else is an article.
#include <cmath>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/titlelines.h"
#include "editor/vorein.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool is(const std::string& entry, std::string_view keyword) { return xb::eq(entry, keyword); }

// The fields are anchored to the document record itself, so the document has to stand on the
// entry's line. The three prompts land on rows 5, 6.5 and 8.
void fitterHours(Eingabe& e) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& doc = document(e);
    ds.wnr = g<DocumentContext>().vwnr[11] + "     ";
    w.w_rahmtext1 = "Änderung der Montagelohnangaben";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, w.w_rahmtext1);
    double row = 5;
    for (const auto& [prompt, field] : {std::pair{"Stundensatz Montage ", "LOHN"}, std::pair{"Textzeile 1         ", "ARTTEXT1"},
                                        std::pair{"Textzeile 2         ", "ARTTEXT2"}}) {
        gl.text(row, 5, prompt);
        gl.get(row + w.hz, 28, ui::fieldAnchor(doc, field));
        row += 1.5;
    }
    if (ReadGuiPGDN(gl, ds.titelzeile)) e.editor.satzneu = true;
}

void surcharge(Eingabe& e) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& doc = document(e);
    // Set because MIN and MIN2 hold percentages on a surcharge line. The flag keeps
    // gemeinsamesEnde from offering such a percentage as the article's minutes.
    e.zusatz = true;
    ds.wnr = g<DocumentContext>().vwnr[18] + "     ";
    ds.titelzeile = "Zulage auf eine Position      ";
    w.w_rahmtext1 = "Änderung der Zuschlagsangaben              ";
    w.w_rahmtext2 = "";
    g<DialogState>().esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Zeile                       " + xb::alltrim(xb::str(lineNumber(doc, "APOS"), 6, 0)));
    struct Row {
        const char* prompt;
        const char* field;
        const char* picture;
    };
    double row = 9.5;
    for (const Row& r : {Row{"Positionsnummer             ", "EPOS", ""}, Row{"Zulage für:                 ", "ARTTEXT1", ""},
                         Row{"                            ", "ARTTEXT2", ""},
                         Row{"Lohnzuschlagsatz in %       ", "MIN", "999.9"},
                         Row{"Materialzuschlagsatz in %   ", "MIN2", "999.9"}}) {
        gl.text(row, 5, r.prompt);
        gl.get(row + w.hz, 34, ui::fieldAnchor(doc, r.field), r.picture);
        row += 1.5;
    }
    // Five rows of 1.5 starting at 9.5 leave row at 17, so the buttons come at 18; a further row
    // moves them down by itself.
    okCancelButtons(gl, row + 1);
    if (ReadGuiPGDN(gl, ds.titelzeile)) e.editor.satzneu = true;
}

// The title block around the line: its start and end line with their texts and the
// title number, the start and end of one title as the title model nests them (a
// sub-title's lines between them are its own). Without a start line of its own an end
// line alone is written, without an end line the start line alone.
void titleBlock(Eingabe& e, bool ende) {
    Vormaske& v = e.editor;
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    dbf::WorkArea& doc = document(e);
    byLineNumber(doc);
    // Texts of a missing start or end line still need the full field width, because their input
    // fields are shown in either case.
    const int width = doc.structure()[static_cast<std::size_t>(doc.fieldPos("ARTTEXT1") - 1)].len;
    const std::string blank(static_cast<std::size_t>(width), ' ');
    const std::uint32_t here = static_cast<std::uint32_t>(doc.recno());
    // Record numbers start at 1, so 0 serves as "no such line" in the tests below.
    std::uint32_t anfang = 0, endeRec = 0;
    std::string aarttext1 = blank, aarttext2 = blank, earttext1 = blank, earttext2 = blank;
    const DocumentTitles titles = documentTitles(doc);
    // Called from an end line, the start line is looked up and its title number is loaded for
    // editing. Called from a start line, the end line is looked up and the number already in the
    // editor is used.
    if (ende) {
        endeRec = here;
        anfang = titles.headAround(here).value_or(0);
        if (anfang) {
            doc.goTo(anfang);
            v.teildf = lineText(doc, "TEIL");
        }
    } else {
        anfang = here;
        endeRec = titles.endOf(here).value_or(0);
    }
    // A missing line is shown with the number 0 and blank texts.
    double anfzeile = 0, endzeile = 0;
    if (anfang) {
        doc.goTo(anfang);
        anfzeile = lineNumber(doc, "APOS");
        aarttext1 = lineText(doc, "ARTTEXT1");
        aarttext2 = lineText(doc, "ARTTEXT2");
    }
    if (endeRec) {
        doc.goTo(endeRec);
        endzeile = lineNumber(doc, "APOS");
        earttext1 = lineText(doc, "ARTTEXT1");
        earttext2 = lineText(doc, "ARTTEXT2");
    }
    w.w_rahmtext1 = "Änderung der Titelangaben           ";
    ds.wnr = g<DocumentContext>().vwnr[19] + "     ";
    ds.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Zeile  Titelanfang   " + xb::alltrim(xb::str(anfzeile, 6, 0)) + std::string(10, ' '));
    gl.text(9.5, 5, "Nummer des Titels      ");
    gl.get(9.5 + w.hz, 30, ui::anchor(v.teildf, "teildf"), "!!!");
    gl.text(11, 5, "Text des Titels        ");
    gl.get(11 + w.hz, 30, ui::anchor(aarttext1, "aarttext1"));
    gl.get(12.5 + w.hz, 30, ui::anchor(aarttext2, "aarttext2"));
    gl.text(14.5, 5, "Zeile  Titelende   " + xb::alltrim(xb::str(endzeile, 6, 0)));
    gl.text(16, 5, "Text des Titels        ");
    gl.get(16 + w.hz, 30, ui::anchor(earttext1, "earttext1"));
    gl.get(17.5 + w.hz, 30, ui::anchor(earttext2, "earttext2"));
    okCancelButtons(gl, 19.5);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    // Both lines get the same TEIL from the one number field, so start and end of a title keep
    // matching after the number was changed.
    auto write = [&doc, &v](std::uint32_t rec, const std::string& t1, const std::string& t2) {
        doc.goTo(rec);
        doc.fieldPut("TEIL", xb::Value(v.teildf));
        doc.fieldPut("ARTTEXT1", xb::Value(t1));
        doc.fieldPut("ARTTEXT2", xb::Value(t2));
        doc.commit();
    };
    if (ok) {
        // Only lines that were found are written, so text typed into the field of a missing line
        // is dropped.
        if (endeRec) write(endeRec, earttext1, earttext2);
        if (anfang) write(anfang, aarttext1, aarttext2);
        v.satzneu = true;
    }
    // Reading and writing the two lines moved the document; callers rely on it standing on the
    // entry's line again, also after a cancel.
    doc.goTo(here);
}

// The customer's link record of the customer-service product, for the price level and
// discount of the customer-article mask: the job's customer in PERSKD (area 40).
void customerLink(OpenedTables& opened) {
    // Leaves PERSKD on the customer's record for vormask3, or past the end when there is none.
    // Only a table opened here is noted in opened; one that was open before isn't.
    dbf::WorkArea& links = dbf::workspace().area(area::PERSKD);
    if (!links.used()) {
        opened.add(area::PERSKD);
        if (!netopen("PERSKD", "S", 0, static_cast<int>(g<Network>().netdf), g<Folders>().kdpfad)) return;
    }
    const std::string kunde = xb::alltrim(lineText(dbf::workspace().area(area::VORDAT), "PERSNR"));
    // The customer of the job in VORDAT comes first; the session's customer number steps in only
    // when that field is blank.
    const std::string nummer = kunde.empty() ? wholeNumberRounded(g<Session>().persnrdf) : kunde;
    // The numbers are compared as whole numbers record by record, so a different way of writing
    // the same number in the field still matches.
    for (links.goTop(); !links.eof(); links.skip())
        if (sameWholeNumber(lineText(links, "PERSNR"), nummer)) return;
}

void customerArticle(Eingabe& e) {
    dbf::WorkArea& kd = dbf::workspace().area(area::KDSTAMM);
    dbf::WorkArea& doc = document(e);
    // Without a customer article to stand on, the line stays as it is.
    if (!kd.used() || kd.eof()) return;
    doc.fieldPut("ARTSCH", xb::Value(lineText(kd, "ARTSCH")));
    doc.fieldPut("ARTTEXT1", xb::Value(lineText(kd, "ARTTEXT1")));
    doc.fieldPut("ARTTEXT2", xb::Value(lineText(kd, "ARTTEXT2")));
    // Minutes and wage go together here: either both are taken over or, when minschalter isn't
    // "J", both stay.
    if (xb::upper(g<FirmSettings>().minschalter) == "J") {
        doc.fieldPut("MIN", xb::Value(lineNumber(kd, "MIN"), 3));
        doc.fieldPut("LOHN", xb::Value(lineNumber(kd, "LOHN"), 2));
    }
    doc.commit();
    {
        // The inner block ends both guards before zuneu runs. They are undone in reverse order, so
        // opened is finished first and the earlier selection is restored after it.
        KeepSelected keep;
        OpenedTables opened;
        customerLink(opened);
        dbf::workspace().select(e.editor.vorselect);
        vormask3(e.editor);
    }
    zuneu(108, 109);
    g<DialogState>().esca = false;
}

}  // namespace

// Works through the cases in a fixed order and takes the first that fits. Most branches fall
// through to the shared end below; titles, the stored special lines and plain articles return by
// themselves.
void schluesselwort(Eingabe& e) {
    Vormaske& v = e.editor;
    DocumentContext& dc = g<DocumentContext>();
    dbf::WorkArea& doc = document(e);
    doc.goTo(e.actrecno);
    const std::string& s = dc.artschdf;
    // With bvt set, group articles, the stored special lines, titles and surcharges are not
    // recognised as such, and an entry of those words is handled as an article unless an earlier
    // case takes it.
    const bool bvt = dc.bvt;
    // What the line holds in the table, which can differ from the word just entered; the
    // INSGEMEIN, PROJEKT and RESTZAHLUNG test looks at this one.
    const std::string stored = lineText(doc, "ARTSCH");
    // Tested before the keywords, so an article marked as a group opens the group entry whatever
    // its number is called.
    if (e.a == "J") {
        v.mengedf = lineNumber(doc, "MENGE");
        callAction("grvorein");
    } else if (is(s, "GRUPPENARTIKEL") && !bvt) {
        callAction("VORGRUPP");
    } else if (is(s, "KUPFERBASIS")) {
        v.textkenn = "T";  // one free text line
        callAction("vortext");
    } else if (is(s, "TEXTZEILE")) {
        callAction("vortext2t");
    } else if (is(s, "DIMTEXT")) {
        callAction("vortext2d");
    } else if (is(s, "MONTEURSTUNDEN")) {
        fitterHours(e);
    } else if (e.kdwahl) {
        // Comes after the keywords, so a typed TEXTZEILE or MONTEURSTUNDEN still wins over a
        // chosen customer article.
        customerArticle(e);
    } else if (!bvt && (is(stored, "INSGEMEIN") || is(stored, "PROJEKT") || is(stored, "RESTZAHLUNG"))) {
        // These lines are left untouched: no dialog, no change mark and no common end.
        return;
    } else if (!bvt && kindIsTitleLine(s)) {
        titleBlock(e, kindEndsTitle(s));
        return;
    } else if (!bvt && is(s, "ZULAGE")) {
        surcharge(e);
    } else {
        // Returns because artikelUebernehmen calls the common end itself; falling through would
        // run it twice and could ask for the minutes again.
        artikelUebernehmen(e);
        return;
    }
    v.satzneu = true;
    gemeinsamesEnde(e);
}

}  // namespace veq
