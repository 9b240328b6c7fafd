// The first three stages of a DATEV run: the stored settings, the parameter dialog with
// its page of DATEV numbers, and the target folder with the saving of the settings.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/extf.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/ledgerlayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTrennMeldung = "Feldtrennzeichen und Umsatzdezimale duerfen nicht gleich sein";
constexpr const char* kTrennerMeldung = "Als Feldtrennzeichen sind Komma und Anführungszeichen nicht zulässig";

// Opens a settings table of the invoicing folder shared into `area`, made from its
// layout when the folder lacks it (an installation older than the export).
bool settingsTable(int area, const char* name, dbf::Structure (*layout)()) {
    // The path is built without its extension; ".DBF" is added for the test and for the creation,
    // while netopen below takes the bare table name and the folder.
    const std::string path = netpath(name, g<Folders>().faktpfad);
    if (!os::isFile(path + ".DBF")) dbf::Table::create(os::native(path + ".DBF"), layout());
    // netopen is given no area number, so the target area must be the selected one before the
    // call.
    dbf::workspace().select(area);
    return netopen(name, "s", 0, g<Network>().netdf, g<Folders>().faktpfad) && dbf::workspace().area(area).used();
}

std::string text(const dbf::WorkArea& a, const char* field) { return fieldText(a, field); }
double number(const dbf::WorkArea& a, const char* field) { return a.fieldGet(field).number(); }

// Stage 1: DATEVFIK's numbers.
void storedNumbers(DatevRun& r, const dbf::WorkArea& fik) {
    // With no record the defaults of DatevRun stay: account length 4, fiscal year from 1 January,
    // consultant and client 0, which the batch then has to have entered.
    if (fik.eof()) return;
    r.berater = number(fik, "BERATER");
    r.mandant = number(fik, "MANDANT");
    r.wjtag = number(fik, "WJTAG");
    r.wjmonat = number(fik, "WJMONAT");
    r.ktolaenge = number(fik, "KTOLAENGE");
    r.konto7 = text(fik, "KONTO7");
    r.konto5 = text(fik, "KONTO5");
    // A table without DEBAB counts as 0, which means the customer number is used as it is.
    r.debab = fik.hasField("DEBAB") ? number(fik, "DEBAB") : 0;
    // Blank in a table an upgrade widened: the account a new installation proposes.
    if (fik.hasField("KASSE") && !xb::alltrim(text(fik, "KASSE")).empty()) r.kasse = text(fik, "KASSE");
}

// The message line of the separator rule, shown or cleared in the running dialog.
void trennMeldung(const std::string& meldung) {
    ui::Dialog* d = ui::runningDialog();
    // The validators can only report into a dialog that is running; without one, or without the
    // item, the message is dropped.
    if (!d) return;
    if (ui::Item* it = d->item("trennmeldung")) {
        it->caption = meldung;
        d->refresh(*it);
    }
}

// The numbers the run writes: the batch's header needs consultant, client and the fiscal
// year; the online file none of them (the master data after it ask for theirs). Both
// check the person accounts against the account length.
bool datevZahlenGueltig(const DatevRun& r) {
    // The date is built in 2001, no leap year, to test day and month together: the dialog's fields
    // allow 1 to 31 and 1 to 12 each for itself, so 31 April gets past them and is refused here,
    // as is 29 February.
    const bool kopf = r.berater >= 1001 && r.berater <= 9999999 && r.mandant >= 1 && r.mandant <= 99999 &&
                      !xb::Date::fromYmd(2001, static_cast<int>(r.wjmonat), static_cast<int>(r.wjtag)).empty();
    return (r.online || kopf) && r.ktolaenge >= 4 && r.ktolaenge <= 8;
}

// The revenue accounts of both pages, each by the name of its field.
std::vector<std::pair<std::string, std::string>> erloeskonten(const DatevRun& r) {
    // The names repeat the prompts of the dialog, so that a message of erloeskontenPassen points
    // the user to the field; a changed prompt needs its name changed here.
    return {{"Erlöskonto mit 19% Ust", r.m_konto}, {"Erlöskonto mit 16% Ust", r.m2_konto},
            {"Erlöskonto ohne Ust", r.om_konto},   {"Erlöskonto mit 7% Ust", r.konto7},
            {"Erlöskonto mit 5% Ust", r.konto5}};
}

// Stage 2: the dialog; its second page holds the numbers the batch file's header needs.
bool dialog(DatevRun& r) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    // Cleared first because the result below reads it: a value left by an earlier dialog would
    // count as a cancel.
    ds.esca = false;
    ds.titelzeile = r.title();
    w.w_rahmtext1 = "Ausgabe OPOS-Daten";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    gl.tabPage(4, 2, 118, 27, "Übergabe").withId("seite1");
    gl.tabPage(4, 2, 118, 27, "DATEV-Kennzahlen").withId("seite2");
    const double hz = w.hz;
    // Puts a prompt at column 5 and its field at column 40 of the same row, both on the given
    // page, and returns the field so that a check can be chained to it. `hz` shifts the field
    // against its prompt.
    auto row = [&](double at, const std::string& prompt, ui::AnchorPtr anchor, const std::string& picture,
                   const char* page = "seite1") -> ui::Item& {
        gl.text(at, 5, prompt).withParent(page);
        return gl.get(at + hz, 40, std::move(anchor), picture).withParent(page);
    };
    // The field's picture has 17 places, so the text is brought to that width on each pass, also
    // when datevParameter shows the dialog again.
    r.lwziel = xb::padr(r.lwziel, 17);
    row(6, "Gewünschtes Verzeichnis", ui::anchor(r.lwziel, "lwziel"), std::string(17, '!'))
        .withValid([&r] { return isdrive(xb::left(r.lwziel, 1)); });
    // This check looks at the separator alone. One changed afterwards to equal the decimal mark
    // passes here, which is why datevParameter tests the pair again once the dialog is closed.
    row(8, "Feldtrennzeichen", ui::anchor(r.trenner, "trenner"), "").withValid([&r] {
        const bool gut = feldtrenner(r.trenner);
        trennMeldung(gut ? "" : kTrennerMeldung);
        return gut;
    });
    row(10, "Umsatzdezimale", ui::anchor(r.utrenner, "utrenner"), "").withValid([&r] {
        const bool gut = r.utrenner != r.trenner;
        trennMeldung(gut ? "" : kTrennMeldung);
        return gut;
    });
    // An empty line between the rows 10 and 12, kept for the separator messages; trennMeldung
    // finds it by this id.
    gl.text(11, 5, "").withId("trennmeldung").withParent("seite1");
    row(12, "Erlöskonto mit 19% Ust", ui::anchor(r.m_konto, "m_konto"), "");
    row(14, "Erlöskonto mit 16% Ust", ui::anchor(r.m2_konto, "m2_konto"), "");
    row(16, "Erlöskonto ohne Ust", ui::anchor(r.om_konto, "om_konto"), "");
    row(18, "ab Rechnungsdatum", ui::anchor(r.rechab, "rechab"), "");
    row(20, "bis Rechnungsdatum", ui::anchor(r.rechbis, "rechbis"), "");
    // The number range is offered to the batch only and stands beside the two date rows. For the
    // online file `rnrab` and `rnrbis` keep their blanks.
    if (!r.online) {
        gl.text(18, 58, "oder").withParent("seite1");
        gl.text(18, 64, "ab RG-Nummer").withParent("seite1");
        gl.get(18 + hz, 80, ui::anchor(r.rnrab, "rnrab"), std::string(15, '!')).withParent("seite1");
        gl.text(20, 64, "bis RG-Nummer").withParent("seite1");
        gl.get(20 + hz, 80, ui::anchor(r.rnrbis, "rnrbis"), std::string(15, '!')).withParent("seite1");
    }
    row(22, "Übergabe BV-Umsätze", ui::anchor(r.bvueber, "bvueber"), "!").withValid(oneOf(r.bvueber, "JN"));

    // The online file has no header: consultant, client and fiscal year are the batch's.
    if (!r.online) {
        row(6, "Beraternummer", ui::anchor(r.berater, "berater"), "9999999", "seite2")
            .withValid(within(r.berater, 1001, 9999999));
        row(8, "Mandantennummer", ui::anchor(r.mandant, "mandant"), "99999", "seite2")
            .withValid(within(r.mandant, 1, 99999));
        row(10, "Wirtschaftsjahr ab Tag", ui::anchor(r.wjtag, "wjtag"), "99", "seite2").withValid(within(r.wjtag, 1, 31));
        row(12, "Wirtschaftsjahr ab Monat", ui::anchor(r.wjmonat, "wjmonat"), "99", "seite2")
            .withValid(within(r.wjmonat, 1, 12));
    }
    // From here on the fields of the second page belong to both variants; datevZahlenGueltig
    // checks the account length for the online file as well.
    row(14, "Sachkontenlänge", ui::anchor(r.ktolaenge, "ktolaenge"), "9", "seite2").withValid(within(r.ktolaenge, 4, 8));
    row(16, "Erlöskonto mit 7% Ust", ui::anchor(r.konto7, "konto7"), "", "seite2");
    row(18, "Erlöskonto mit 5% Ust", ui::anchor(r.konto5, "konto5"), "", "seite2");
    row(20, "Debitorenkonto = Kundennr. +", ui::anchor(r.debab, "debab"), "999999999", "seite2")
        .withValid(within(r.debab, 0, 999999999));
    row(22, "Kassenkonto Barverkäufe", ui::anchor(r.kasse, "kasse"), "", "seite2");
    frameButtons(gl);
    gl.button(w.wrow - 1 - w.vv, 2 * (w.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, w.button1, 1);
    const bool ok = ReadGuiPGDN(gl, ds.titelzeile);
    // The read must have ended with a confirmation and nothing may have set `esca` meanwhile;
    // otherwise the run ends in datevParameter with no settings saved.
    return ok && !ds.esca;
}

// Stage 3, the folder: made when it is missing and its parent exists.
bool zielordner(DatevRun& r) {
    // The padding for the input field goes first, because the test for the closing backslash looks
    // at the last character. "C:\DATEV" with trailing blanks becomes "C:\DATEV\", the form the
    // later stages rely on.
    r.lwziel = xb::alltrim(r.lwziel);
    if (xb::right(r.lwziel, 1) != "\\") r.lwziel += "\\";
    if (os::isFolder(r.lwziel)) return true;
    // The folder is created by its name without the closing backslash, which is cut off for this
    // call only.
    const int made = os::makeFolder(xb::left(r.lwziel, static_cast<long>(xb::len(r.lwziel)) - 1));
    if (made == os::code::kOk || (made != os::code::kPathNotFound && made != os::code::kFileNotFound)) return true;
    nbox(10, g<DialogState>().wnr, 1,
         {"Bitte Verzeichnis " + r.lwziel + " anlegen und Programmpunkt erneut aufrufen"});
    return false;
}

using Werte = std::vector<std::pair<const char*, xb::Value>>;

// The record of a settings table as `werte` give it (a field an older table lacks is
// skipped), written under its lock only when a value changed: a run with the settings
// as they were costs the disk nothing. A refused lock keeps the old values.
void einstellungenSchreiben(int areaNo, const Werte& werte) {
    dbf::WorkArea& a = selectArea(areaNo);
    a.goTop();
    // A field the table lacks counts as equal, so it can't cause a write on every run. Texts are
    // compared without trailing blanks, since a field of fixed width pads them: "4401" equals
    // "4401    ". Other values are compared as numbers.
    const auto gleich = [&a](const std::pair<const char*, xb::Value>& w) {
        if (!a.hasField(w.first)) return true;
        const xb::Value ist = a.fieldGet(w.first);
        return w.second.isText() ? xb::rtrim(ist.text()) == xb::rtrim(w.second.text()) : ist.number() == w.second.number();
    };
    // An empty table is never taken as unchanged, so its first record gets written.
    if (!a.eof() && std::all_of(werte.begin(), werte.end(), gleich)) return;
    // Without a record the lock is asked for a new one, else for the one goTop found. As it is
    // given no area, selectArea has to come before it.
    RecordLock lock(a.eof() ? RecordLock::NewRecord : RecordLock::CurrentRecord);
    if (!lock.held()) return;
    // One difference is enough to have all the values put, not just the changed one.
    for (const auto& [name, wert] : werte) putField(a, name, wert);
}

// Stage 3, DATEVFIK's numbers written under its lock when they changed.
void speichern(const DatevRun& r) {
    faktfik3Speichern(r);
    einstellungenSchreiben(area::DATEVFIK, {{"BERATER", xb::Value(r.berater, 0)},
                                            {"MANDANT", xb::Value(r.mandant, 0)},
                                            {"WJTAG", xb::Value(r.wjtag, 0)},
                                            {"WJMONAT", xb::Value(r.wjmonat, 0)},
                                            {"KTOLAENGE", xb::Value(r.ktolaenge, 0)},
                                            {"KONTO7", xb::Value(r.konto7)},
                                            {"KONTO5", xb::Value(r.konto5)},
                                            {"DEBAB", xb::Value(r.debab, 0)},
                                            {"KASSE", xb::Value(r.kasse)}});
}

}  // namespace

// Collects a line for each account that does not fit and shows them in one window, so the user can
// correct all of them in one go. Nothing is changed in `konten`.
bool erloeskontenPassen(const std::vector<std::pair<std::string, std::string>>& konten, int laenge, const char* wnr) {
    std::vector<std::string> zeilen = {"Die Erlöskonten passen nicht zur Sachkontenlänge " + std::to_string(laenge) +
                                       " (Übergabe an DATEV, Seite DATEV-Kennzahlen):"};
    for (const auto& [name, wert] : konten) {
        const std::string konto = xb::alltrim(wert);
        // A blank account means that the rate is not used, which is no error.
        if (konto.empty() || extf::glAccount(konto, laenge)) continue;
        // Tells the two causes apart for the message: with length 4, "44010" is reported as having
        // more than 4 digits, "44A1" as no account number.
        const bool ziffern = konto.find_first_not_of("0123456789") == std::string::npos;
        zeilen.push_back("\"" + name + "\" " + konto +
                         (ziffern ? ": mehr als " + std::to_string(laenge) + " Stellen" : ": keine Kontonummer"));
    }
    // The heading is in the list from the start, so a single line means that no account was
    // refused.
    if (zeilen.size() == 1) return true;
    nbox(g<Messages>().wz, wnr, static_cast<double>(zeilen.size()), zeilen);
    return false;
}

bool datevfikLesen(DatevRun& r) {
    if (!settingsTable(area::DATEVFIK, "DATEVFIK", &datevfikstruct)) return false;
    dbf::WorkArea& fik = dbf::workspace().area(area::DATEVFIK);
    fik.goTop();
    // A table without a record, as one just created, gets its start record here. If the lock is
    // refused the table stays empty, storedNumbers takes nothing and the run goes on with the
    // defaults of DatevRun.
    if (fik.eof()) {
        dbf::workspace().select(area::DATEVFIK);
        RecordLock neu(RecordLock::NewRecord);
        if (neu.held()) datevfikStart(fik);
    }
    storedNumbers(r, fik);
    return true;
}

bool faktfik3Lesen(DatevRun& r) {
    if (!settingsTable(area::FAKTFIK3, "FAKTFIK3", &faktfik3struct)) return false;
    const dbf::WorkArea& fakt = dbf::workspace().area(area::FAKTFIK3);
    dbf::workspace().area(area::FAKTFIK3).goTop();
    // A blank OPOS1 marks settings never filled in; taking them would overwrite the defaults of
    // DatevRun, such as 4401 and the separator ";", with blanks.
    if (!fakt.eof() && fakt.hasField("OPOS1") && !xb::alltrim(text(fakt, "OPOS1")).empty()) {
        r.trenner = text(fakt, "TRENNER");
        r.m_konto = text(fakt, "OPOS1");
        r.om_konto = text(fakt, "OPOS2");
        // A table without OPOS3 leaves the 16 % account at its default, which is blank.
        if (fakt.hasField("OPOS3")) r.m2_konto = text(fakt, "OPOS3");
        r.d_laenge = number(fakt, "LDATUM");
        r.utrenner = text(fakt, "UTRENNER");
    }
    return true;
}

void faktfik3Speichern(const DatevRun& r) {
    // The counterpart of faktfik3Lesen: what is added to one list belongs in the other as well.
    einstellungenSchreiben(area::FAKTFIK3, {{"OPOS1", xb::Value(r.m_konto)},
                                            {"OPOS2", xb::Value(r.om_konto)},
                                            {"OPOS3", xb::Value(r.m2_konto)},
                                            {"TRENNER", xb::Value(r.trenner)},
                                            {"LDATUM", xb::Value(r.d_laenge, 0)},
                                            {"UTRENNER", xb::Value(r.utrenner)}});
}

// Works from the month alone: 15.03.2024 is before the month's end, so February is proposed,
// 01.02. to 29.02.2024; 30.03.2024 proposes March itself. Without a processing date both ends stay
// blank, which means no range.
void rechfilter(xb::Date arbdatum, xb::Date& rechab, xb::Date& rechbis) {
    if (arbdatum.empty()) {
        rechab = rechbis = {};
        return;
    }
    int jahr = arbdatum.year(), monat = arbdatum.month();
    const bool endet = arbdatum.day() >= 30 || (monat == 2 && arbdatum.day() >= 28);
    // The month is counted down only when it has not ended, as the right side is skipped
    // otherwise. From January it reaches 0 and becomes December of the year before: 10.01.2024
    // gives December 2023.
    if (!endet && --monat == 0) {
        monat = 12;
        --jahr;
    }
    rechab = xb::Date::fromYmd(jahr, monat, 1);
    // The last day is the day before the first of the next month, which saves a table of month
    // lengths and gets leap years right; December needs the next year for it.
    rechbis = (monat == 12 ? xb::Date::fromYmd(jahr + 1, 1, 1) : xb::Date::fromYmd(jahr, monat + 1, 1)) - 1;
}

bool feldtrenner(const std::string& trenner) { return trenner != "," && trenner != "\""; }

bool trennzeichen(const std::string& trenner, const std::string& utrenner) {
    return utrenner != trenner && feldtrenner(trenner);
}

// The order matters: proposals and stored settings are in `r` before the dialog shows them, and
// nothing is saved until all checks and the folder have passed.
bool datevParameter(DatevRun& r) {
    const std::string& laufwerk = g<FirmSettings>().dlwdf.empty() ? g<Network>().plwdf : g<FirmSettings>().dlwdf;
    // Only the drive letter of the setting is used, as in "C:\"; the blanks leave room to type a
    // folder name, and the dialog fits the text to its field.
    r.lwziel = xb::left(laufwerk, 1) + ":\\" + std::string(15, ' ');
    rechfilter(g<Session>().arbdatum, r.rechab, r.rechbis);
    if (!faktfik3Lesen(r) || !datevfikLesen(r)) return false;
    g<DialogState>().wnr = "H3160";
    // Each failed check shows its message and opens the dialog again with the values as entered,
    // since they live in `r`. The loop is left by passing all checks or by cancelling.
    for (;;) {
        if (!dialog(r)) return false;
        if (!trennzeichen(r.trenner, r.utrenner)) {
            nbox(g<Messages>().wz, "H3160", 1, {kTrennerMeldung});
            continue;
        }
        if (!datevZahlenGueltig(r)) {
            nbox(g<Messages>().wz, "H3160", 2,
                 {"Beraternummer (1001 bis 9999999) und Mandantennummer (1 bis 99999) eintragen",
                  "Seite DATEV-Kennzahlen: Beginn des Wirtschaftsjahres, Sachkontenlänge 4 bis 8"});
            continue;
        }
        // Runs after datevZahlenGueltig, so the length is known to be 4 to 8 here.
        if (!erloeskontenPassen(erloeskonten(r), static_cast<int>(r.ktolaenge), "H3160")) continue;
        const int tag = static_cast<int>(r.wjtag), monat = static_cast<int>(r.wjmonat);
        // Both ends must fall into one fiscal year. With a year starting on 1 July, 15.06. to
        // 15.07.2024 is refused, as its ends belong to the years begun in 2023 and 2024. A range
        // with a blank end can't be judged here and passes.
        if (!r.online && !r.rechab.empty() && !r.rechbis.empty() &&
            extf::fiscalYearStart(r.rechab, tag, monat) != extf::fiscalYearStart(r.rechbis, tag, monat)) {
            nbox(g<Messages>().wz, "H3160", 2,
                 {"Der Zeitraum " + xb::dtoc(r.rechab, true) + " bis " + xb::dtoc(r.rechbis, true) +
                      " reicht über den Beginn des Wirtschaftsjahres",
                  "Bitte jedes Wirtschaftsjahr für sich übergeben"});
            continue;
        }
        break;
    }
    // Taken after the loop, so it holds the account that passed the checks; the export list names
    // it.
    r.xm_konto = r.m_konto;
    // The numbers are compared as text, so the suffix lets the upper end take in whatever
    // continues it: "1000/S" lies before "1000zz", but so does "10005". It is added after the
    // loop, because a further pass through the dialog would show it and add it again.
    if (!r.online && !xb::alltrim(r.rnrbis).empty()) r.rnrbis = xb::alltrim(r.rnrbis) + "zz";
    // Comes before the saving, so a run that ends for want of its folder leaves the stored
    // settings as they were.
    if (!zielordner(r)) return false;
    speichern(r);
    // Both tables were opened by the reading functions and stayed open for the saving; from here
    // on the run works with the values in `r`.
    dbf::workspace().area(area::FAKTFIK3).close();
    dbf::workspace().area(area::DATEVFIK).close();
    return true;
}

}  // namespace veq
