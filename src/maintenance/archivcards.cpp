/*
 * Shows an archived customer and an archived job as read-only cards. Both entry points go the same
 * way: archivstart opens the archive masters, a first window asks for a number, and the lookup
 * behind its field fills a local pick structure. The card is then built from the record on which
 * the master's work area stands, so that area must not be moved between lookup and card. The
 * values are turned into text once, laid out as label and value pairs, and shown with the shared
 * buttons; nothing is written back.
 */
#include "maintenance/archivcards.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/persdruck.h"
#include "maintenance/archivdialogs.h"
#include "maintenance/avlookup.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A value of the card: a text as stored, a number with its field's decimals and
// without leading blanks, a date in the date format.
std::string shown(const dbf::WorkArea& a, const char* field) {
    // A field the table lacks shows as empty text, so a card can name fields that not each archive
    // master has.
    if (!a.hasField(field)) return {};
    const xb::Value v = a.fieldGet(field);
    // Field positions count from 1 while structure() is indexed from 0, hence the - 1. With two
    // decimals in the field, 3.5 becomes "3.50".
    if (v.isNumber()) return xb::alltrim(xb::str(v.number(), 20, a.structure()[static_cast<std::size_t>(a.fieldPos(field) - 1)].dec));
    if (v.isDate()) return xb::dtoc(v.date(), true);
    return fieldText(a, field);
}

// One label with its value. The value is a text of its own, taken when the list is built; label
// and id are bare pointers, here to literals, and label must not be null because addPairs reads
// its first character.
struct CardPair {
    double row, col;
    const char* label;
    std::string value;
    const char* id;
};

// The value stands valueOffset columns right of its label and lower by the workstation's hz: with
// an offset of 20, a label in column 5 has its value in column 25.
void addPairs(ui::GetList& gl, const std::vector<CardPair>& pairs, double valueOffset) {
    const Workstation& w = g<Workstation>();
    for (const CardPair& p : pairs) {
        // An empty label draws nothing, so a second line such as PROJEKT2 stands under the value
        // above it without a caption.
        if (*p.label) gl.text(p.row, p.col, p.label);
        gl.text(p.row + w.hz, p.col + valueOffset, p.value + std::string(11, ' ')).withFont(w.textfont1).withId(p.id);
    }
}

// The card's buttons: OK and Abbruch end it, "F5 Druck" prints and keeps it open.
void cardButtons(ui::GetList& gl, ui::Action print) {
    const Workstation& w = g<Workstation>();
    // The row is counted from the window's lower edge. The three buttons are spaced by the button
    // width plus 3: at width 20 they begin at columns 0, 23 and 46.
    const double row = w.wrow - 1 - w.vv;
    gl.button(row, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(row, w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    gl.button(row, 2 * (w.button1 + 3), "F5 Druck", std::move(print), w.button1, 1).withFont(w.textfont1);
    closingText(gl);
}

}  // namespace

// Asks for the customer, then shows his card. The lookup normally runs when the field is left; the
// call after the window covers a confirmation that came without it.
void archivpers() {
    DialogState& ds = g<DialogState>();
    if (!archivstart()) return;
    ArchivedCustomer c;
    c.persnrsuch = "     ";
    c.kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    // The help id belongs to the window opened next, so it is set again before the card.
    ds.wnr = "H31580";
    const std::string titel = "Erfassung und Korrektur von Kundenstammdaten";
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Kundennummer");
    bool looked = false;  // the field's lookup ran: it has said what it found
    // The check lets the user leave the field whatever the lookup found; c.found decides later
    // whether a card follows. It holds c and looked by reference, so both have to outlive the
    // window.
    gl.get(8 + g<Workstation>().hz, 30, ui::anchor(c.persnrsuch, "persnrsuch"), "!!!!!").withValid([&c, &looked] {
        looked = true;
        avkdsuchn(c, c.persnrsuch);
        showText("kundenname", c.kundenname);
        return true;
    });
    // showText finds this text by its id and replaces it with the name the lookup put into
    // c.kundenname; the two ids must stay equal.
    gl.text(8, 45, c.kundenname).withId("kundenname");
    frameButtons(gl);
    if (!ReadGui3(gl, titel)) return;
    // Only when the field's check never ran: a second lookup after a failed one would tell the
    // user the same again.
    if (!c.found && !looked) avkdsuchn(c, c.persnrsuch);
    if (!c.found) return;

    // No search is made here: the card reads the record on which the lookup left APERSDAT.
    const dbf::WorkArea& a = dbf::workspace().area(area::APERSDAT);
    auto v = [&a](const char* f) { return shown(a, f); };
    ds.wnr = "31581";
    ui::GetList card;
    frameTop(card);
    // Some values are put together from fields: SKZEIT1 shown as "14" and SKSATZ1 as "2" give "14
    // Tage 2 %". Its id SKONTO names the display item, not a field.
    const std::vector<CardPair> pairs = {
        {6, 5, "Kundennummer", v("PERSNR"), "PERSNR"},       {7, 5, "Kurzname", v("KURZNAME"), "KURZNAME"},
        {7, 60, "Anrede", v("ANREDE"), "ANREDE"},             {7, 110, "Titel", v("TITEL"), "TITEL"},
        {8, 5, "Name", v("NAME"), "NAME"},                    {8, 110, "Vorname", v("VORNAME"), "VORNAME"},
        {9, 5, "Namenzusatz", v("ADR2"), "ADR2"},             {10, 5, "Adresszeile 1", v("ADR1"), "ADR1"},
        {11, 5, "Emailadresse", v("ADR4"), "ADR4"},           {12, 5, "Internetseite", v("ADR5"), "ADR5"},
        {13, 5, "Straße", v("ADR3"), "ADR3"},                 {14, 5, "Land", v("IKZ"), "IKZ"},
        {14, 30, "PLZ", v("PLZ"), "PLZ"},                     {14, 60, "Ort", v("ORT"), "ORT"},
        {15, 5, "Ortskürzel", v("KFZ"), "KFZ"},               {15, 60, "Teilort", v("TEILORT"), "TEILORT"},
        {16, 5, "Telefon", v("TELEFON"), "TELEFON"},          {16, 60, "Telefax", v("FAX"), "FAX"},
        {17, 5, "Mobil", v("FUNKTEL"), "FUNKTEL"},            {18, 5, "Bank", v("BANKNAME"), "BANKNAME"},
        {19, 5, "IBAN", v("IBAN"), "IBAN"},                   {19, 60, "BIC", v("BIC"), "BIC"},
        {20, 5, "Skonto", v("SKZEIT1") + " Tage " + v("SKSATZ1") + " %", "SKONTO"},
        {20, 60, "Skonto anzeigen", v("SK"), "SK"},
        {21, 5, "Ziel", v("FALLZEIT") + " Tage", "FALLZEIT"}, {21, 30, "Mahnkennzeichen", v("MKZ"), "MKZ"},
        {21, 60, "Ust-Satz", v("USTZ"), "USTZ"},              {22, 5, "Serienbriefe   J/N", v("SERIEN"), "SERIEN"},
        {22, 60, "Minutenfaktor (kundenspez.)", v("PMIN"), "PMIN"},
        {23, 5, "Kundenverzeichnis", v("KVERZ"), "KVERZ"},
    };
    addPairs(card, pairs, 20);
    std::string eingabe = "J";
    card.text(25, 5, "Ansicht beenden");
    card.get(25 + g<Workstation>().hz, 30, ui::anchor(eingabe, "eingabe"), "!");
    cardButtons(card, [](ui::Dialog&) {
        // Selected at each press, so the print does not depend on the area that is current by
        // then.
        dbf::workspace().select(area::APERSDAT);
        persdruck(area::APERSDAT);
    });
    // The result is not looked at: OK and Abbruch both just close the card.
    ReadGuiTab(card, "Kundenstammdaten Archiv Anzeige");
}

// Asks for the job, finds its record again by number and shows the card. Unlike the customer's
// card, it does not rely on where the lookup left the area.
void archivauf() {
    DialogState& ds = g<DialogState>();
    if (!archivstart()) return;
    ArchivePick pick;
    pick.vor = "N";  // the card shows the job master, no document
    pick.cnummerdf = "     ";
    ds.wnr = "H31560";
    const std::string titel = "Auftragsstammdaten Archiv";
    ui::GetList gl;
    standardFrame(gl, "Ansicht der Stammdaten Archiv für einen Auftrag", "", "", 2);
    gl.text(8, 5, "Auftragsnummer");
    // The lookup's own answer decides whether the entry is accepted, whereas the customer's field
    // accepts any.
    gl.get(8 + g<Workstation>().hz, 30, ui::anchor(pick.cnummerdf, "cnummerdf"), "!!!!!").withValid([&pick] {
        return archivedJobField(pick);
    });
    frameButtons(gl);
    if (!ReadGui(gl, titel)) return;
    // settled tells that the number has been resolved; if the field's check did not do it, the
    // typed text is searched now.
    if (!pick.settled) avcnumsuch(pick, pick.cnummerdf);
    dbf::WorkArea& a = dbf::workspace().select(area::AVORDAT);
    // Set before recordOfNumber searches, as the area may have been left in another order. The
    // record it finds is the one the card reads.
    a.setOrder(1);
    // A job another workstation took out of the archive meanwhile is not shown either.
    if (!pick.settled || !recordOfNumber(a, kJobNumber, pick.nummerdf)) {
        tell("H31560", {"Auftrag " + xb::alltrim(pick.cnummerdf) + " nicht im Archiv"});
        return;
    }
    auto v = [&a](const char* f) { return shown(a, f); };
    // The order volume goes through zahlstr with the session's dz; the card's other numbers are
    // formatted by xb::str, directly or in shown.
    auto amount = [&a](const char* f) {
        return zahlstr(xb::Value(fieldNumber(a, f), 2), 2, 2, 6, g<Session>().dz) + "    ";
    };
    ds.wnr = "H31561";
    ui::GetList card;
    standardFrame(card, "Ansicht der Stammdaten Archiv für den Auftrag " + pick.cnummerdf, "", "", 2);
    // The job number keeps a width of 5, so 123 stands right-aligned behind two blanks. F1F2 is no
    // field but the product of both factors with four decimals: 1.2 * 1.05 shows as "1.2600".
    std::vector<CardPair> pairs = {
        {6, 5, "Auftragsnummer", xb::str(fieldNumber(a, "VORGANG"), 5, 0), "VORGANG"},
        {6, 60, "Kundennummer", v("PERSNR"), "PERSNR"},
        {6, 110, "akt. Auftragsvolumen", amount("UMSATZ"), "UMSATZ"},
        {7, 5, "Projekt", v("PROJEKT"), "PROJEKT"},
        {8, 5, "", v("PROJEKT2"), "PROJEKT2"},
        {8, 60, "Anlagedatum", v("DATUM"), "DATUM"},
        {8, 110, "Umsatzsteuersatz", v("USTZ"), "USTZ"},
        {9, 5, "Faktor 1", v("FAKTOR1"), "FAKTOR1"},
        {9, 35, "Faktor 2", v("FAKTOR2"), "FAKTOR2"},
        {9, 60, "Umsatz", v("OUMSATZ"), "OUMSATZ"},
        {9, 110, "Umsatz mit F1*F2",
         xb::alltrim(xb::str(fieldNumber(a, "FAKTOR1") * fieldNumber(a, "FAKTOR2"), 20, 4)), "F1F2"},
        {9, 160, "Währung", v("WAEHRUNG"), "WAEHRUNG"},
        {10, 5, "Lohnkosten/Stunde", v("LKFIKO"), "LKFIKO"},
        {10, 60, "Minutenpreis", v("PMIN"), "PMIN"},
        {10, 110, "Zielumsatz", v("SUMSATZ"), "SUMSATZ"},
        {11, 5, "Einheitl. Kalk.zuschlag J/N", v("EF"), "EF"},
        {11, 60, "Listenp. als VK J/N", v("LPVK"), "LPVK"},
        {11, 110, "Skonto J/N", v("SK"), "SK"},
    };
    // Asked for here so that a table without the field shows no label either; the pairs above
    // would keep their label beside an empty value.
    if (a.hasField("KOMMISSION")) pairs.push_back({7, 110, "Kommission", v("KOMMISSION"), "KOMMISSION"});
    card.text(13, 5, "Daten Planer/Architekt").withFont(g<Workstation>().textfont1);
    card.text(13, 60, "Daten Ingenieurbüro").withFont(g<Workstation>().textfont1);
    // Planner and office side by side; a null planner field marks a line that only the office has.
    const struct {
        const char* label;
        const char* planner;
        const char* office;
    } addresses[] = {{"Name", "PNAME", "BNAME"},      {"PLZ", "PPLZ", "BPLZ"},         {"Ort", "PORT", "BORT"},
                     {"Strasse", "PSTRASSE", "BSTRASSE"}, {"Telefon", "PTEL", "BTEL"}, {"Telefax", "PFAX", "BFAX"},
                     {"Mobilfon", "PMOBIL", "BMOBIL"}, {"Email", "PMAIL", "BMAIL"},    {"Sachbearbeiter", nullptr, "BSACHBEARB"},
                     {"Telefon", nullptr, "BSACHTEL"}, {"Email", nullptr, "BSACHMAIL"}};
    // Eleven lines fill rows 14 to 24. The row advances also where the planner has no field, which
    // keeps both columns level.
    double row = 14;
    for (const auto& line : addresses) {
        if (line.planner) pairs.push_back({row, 5, line.label, v(line.planner), line.planner});
        pairs.push_back({row, 60, line.label, v(line.office), line.office});
        ++row;
    }
    addPairs(card, pairs, 25);
    cardButtons(card, [](ui::Dialog&) {
        dbf::workspace().select(area::AVORDAT);
        druckdetail("AVORDAT", 0);
    });
    ReadGuiTab(card, "Auftragsstammdaten Archiv Anzeige");
}

}  // namespace veq
