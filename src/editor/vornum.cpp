/*
 * Writes printed position numbers into a document's EPOS field, such as 02-001 for the first
 * numbered line of title 2. numberPositions makes the walk, carrying a counter and the previous
 * line's title along and passing runs of related lines to blankBlock. vornum wraps it in two ways:
 * attended, it asks for the job through askJob, numbers the document and closes it; with auto_
 * set, it numbers the open document and goes back to the record it started from.
 */
#include "editor/vornum.h"

#include <array>
#include <string_view>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/numsuch.h"
#include "print/walk.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"
#include "xb/number.h"

namespace veq {

namespace {

// Lines that take no position number and do not advance the runningNumber number. Title,
// overhead and group lines are caught before this list is asked.
constexpr std::array<std::string_view, 16> unnumbered = {
    "INSGEMEIN", "DIMTEXT", "TEXTZEILE", "TITELANFANG", "PROJEKT",  "KUPFERBASIS", "TITELENDE",
    "RESTZAHLUNG", "SEITENUMBRUCH", "GRUPPENARTIKEL", "NACHTEXT", "PROTEXT", "INSTEXT", "NACHLASS",
    "LOHN", "LEERZEILE"};

// Trailing blanks are cut first, so a value padded to the field width still matches its key word.
bool isKeyWord(std::string_view artsch, std::string_view word) { return xb::eq(xb::rtrim(artsch), word); }

bool unnumberedLine(std::string_view artsch) {
    for (std::string_view w : unnumbered)
        if (isKeyWord(artsch, w)) return true;
    return false;
}

// The title part: the title number with leading zeros to two characters.
std::string plainHead(const std::string& tl) { return tl.size() < 2 ? std::string(2 - tl.size(), '0') + tl : tl; }

// Three digits; a title past 999 numbered lines goes on with four.
std::string runningNumber(int x) {
    // 7 becomes "007" and 42 becomes "042", while 1000 stays as it is.
    std::string n = std::to_string(x);
    return n.size() < 3 ? std::string(3 - n.size(), '0') + n : n;
}

// Changes the current record without committing; numberPositions commits once after its walk.
void put(dbf::WorkArea& doc, const std::string& epos) { doc.fieldPut("EPOS", xb::Value(epos)); }

// The lines after a block's first line that belong to it get no number of their own.
template <typename Member>
void blankBlock(dbf::WorkArea& doc, std::string& teilalt, Member member) {
    // Starts behind the block's first line, which the caller has numbered, and stops on the first
    // line outside the block or at the end of the table. The caller must not skip again
    // afterwards, or that line would go unnumbered. teilalt moves along, so the next line is
    // compared with the title of the block's last line.
    for (doc.skip(); !doc.eof() && member(doc); doc.skip()) {
        put(doc, "");
        teilalt = fieldText(doc, "TEIL");
    }
}

}  // namespace

void vortit2() {
    static const std::array<std::pair<std::string_view, std::string_view>, 5> texts = {{
        {"V", "Bearbeitung Vorgang"},
        {"A", "Bearbeitung Angebot"},
        {"R", "Bearbeitung Rechnung"},
        {"G", "Bearbeitung Gutschrift"},
        {"L", "Bearbeitung Leistungsverzeichnis"},
    }};
    // The longest text has 32 characters and would be cut at 26, hence the 34 for L. A kind
    // missing from the table leaves rahmtext2 as it was.
    const std::string& vor = g<DocumentContext>().vor;
    for (const auto& [kind, text] : texts)
        if (vor == kind) g<StartUp>().rahmtext2 = xb::padr(text, kind == "L" ? 34 : 26);
}

void numberPositions(dbf::WorkArea& doc) {
    // The order must be set before goTop, since both the numbers and the blocks depend on which
    // line follows which.
    byLineNumber(doc);
    std::string teilalt = " ";
    const int xein = 1;
    int x = xein;
    doc.goTop();
    while (!doc.eof()) {
        const std::string teil = fieldText(doc, "TEIL");
        const std::string tl = xb::alltrim(teil);
        // The counter starts again when TEIL differs from the line before. A title line in title 1
        // gets "01", the two articles after it "01-001" and "01-002", and the first article of
        // title 2 "02-001".
        if (teil != teilalt) x = xein;
        const std::string artsch = fieldText(doc, "ARTSCH");
        teilalt = teil;
        // Title lines and the two block kinds must be tested before unnumberedLine, whose list
        // also holds INSGEMEIN and GRUPPENARTIKEL and would blank their first lines.
        if (kindIsTitleLine(artsch)) {
            put(doc, plainHead(tl));
            doc.skip();
        } else if (isKeyWord(artsch, "INSGEMEIN")) {
            put(doc, plainHead(tl) + "-" + runningNumber(x++));
            blankBlock(doc, teilalt, [](dbf::WorkArea& d) { return isKeyWord(fieldText(d, "ARTSCH"), "INSGEMEIN"); });
        } else if (isKeyWord(artsch, "GRUPPENARTIKEL")) {
            put(doc, plainHead(tl) + "-" + runningNumber(x++));
            // Lines of a group are known by "J" in GA, in either case, and not by their ARTSCH, so
            // a text line inside a group is blanked here too.
            blankBlock(doc, teilalt, [](dbf::WorkArea& d) { return xb::upper(fieldText(d, "GA")) == "J"; });
        } else if (unnumberedLine(artsch)) {
            put(doc, "");
            doc.skip();
        } else {
            put(doc, plainHead(tl) + "-" + runningNumber(x++));
            doc.skip();
        }
    }
    doc.commit();
}

namespace {

// The job of the document to number; false when the dialog was cancelled.
bool askJob() {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr0 + std::string(6, ' ');
    fhelp(ds.wnr);
    // Cleared before the dialog, so that an earlier cancel is not read as the answer to this one.
    ds.esca = false;
    ds.titelzeile = "Neunummerierung des Auftrags";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Eingabe der Auftragsnummer");
    gl.get(10 + g<Workstation>().hz, 40, ui::anchor(g<Session>().nummerdf, "nummerdf", 0), "99999")
        .withValid([] { return numsuch(g<Session>().nummerdf).fieldAccepts(); });
    okCancelButtons(gl, 14);
    const bool ok = ReadGui(gl, ds.titelzeile);
    // Confirming is not enough: without an open document there is nothing to number, and this
    // counts as a cancel too, with esca set for whoever looks at it later.
    if (!ok || ds.esca || !dbf::workspace().area(area::DOCUMENT).used()) {
        ds.esca = true;
        return false;
    }
    return true;
}

}  // namespace

void vornum() {
    DocumentContext& dc = g<DocumentContext>();
    Session& s = g<Session>();
    dbf::Workspace& ws = dbf::workspace();
    const bool unattended = dc.auto_;
    const KeepSelected keep;
    dbf::WorkArea& customers = ws.area(area::PERSDAT);
    // Noted before the dialog, because choosing a job may move the customer file; the end of the
    // function uses it to find the record again. It stays empty when the file is closed or at its
    // end, and then nothing is restored.
    const std::string customer = customers.used() && !customers.eof() ? fieldText(customers, "PERSNR") : "";
    if (!unattended) {
        g<Workstation>().w_rahmtext2 = " ";
        g<Workstation>().w_rahmtext1 = "Durchnummerierung der Eingabepositionen (EPOS)";
        vortit2();
        // Offers the job numbered last, which a finished run stores in numdf with num set; before
        // the first run the field shows 0.
        s.nummerdf = dc.num ? dc.numdf : 0;
        if (!askJob()) return;
        g<DialogState>().wnr = dc.wnr1 + std::string(7, ' ');
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Bitte etwas Geduld - Auftrag wird mit Positionsnummern versehen"});
    }
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    if (!doc.used()) return;
    const auto here = doc.recno();
    numberPositions(doc);
    dc.numdf = s.nummerdf;
    dc.num = true;
    // The caller still needs its document, so the unattended run puts the record back and leaves
    // before the area is closed.
    if (unattended) {
        doc.goTo(static_cast<std::uint32_t>(here));
        return;
    }
    aufzu(area::DOCUMENT);
    if (customers.used() && !customer.empty()) {
        customers.setOrder(3);
        recordOfNumber(customers, kCustomerNumber, xb::val(customer).value);
    }
    endemsg({}, {}, std::string(" "));
}

}  // namespace veq
