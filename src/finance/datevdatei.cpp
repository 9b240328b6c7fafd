// Stage 7 of a DATEV run: the copy OPOSCONT, the file opos.txt (the EXTF booking batch,
// or the online open-items file) written beside its place, renamed and read back, the
// export list, and the work table emptied.
#include <string>
#include <vector>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "finance/ablage.h"
#include "finance/datevrun.h"
#include "finance/extf.h"
#include "finance/uebergabelauf.h"
#include "finance/worktables.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kOnlineSpalten =
    "Währung;VorzBetrag;RechNr;Belegdatum;InterneRechNr;KundeName;KundeOrt;KundeKonto;BU;Konto;Kontobezeichnung;"
    "Ware/Leistung;Fällig_am;gezahlt_am;UStSatz;USt-IdNr.Kunde;Kunden-Nr.;KOST1;KOST2;KOSTmenge;Kurs;Skonto;"
    "Nachricht;Skto_Fällig_am;BankKonto;BankBlz;Bankname;BankIban;BankBic;";

std::string feld(const dbf::WorkArea& a, const char* name) { return xb::alltrim(fieldText(a, name)); }
double zahl(const dbf::WorkArea& a, const char* name) { return a.fieldGet(name).number(); }

// The period of the batch: the run's dates, else the first and last posted date, cut to
// the fiscal year of the bookings (they lie in one): a batch never spans two. A batch
// holds at least one booking, each dated inside the ranges, so the period holds every
// booking and never runs backwards. True when the run's dates were cut.
bool zeitraum(const DatevRun& r, xb::Date& von, xb::Date& bis) {
    von = !r.rechab.empty() ? r.rechab : r.erster;
    bis = !r.rechbis.empty() ? r.rechbis : r.letzter;
    const xb::Date beginn = extf::fiscalYearStart(r.erster, static_cast<int>(r.wjtag), static_cast<int>(r.wjmonat));
    const xb::Date ende = xb::Date::fromYmd(beginn.year() + 1, beginn.month(), beginn.day()) - 1;
    const bool geschnitten = von < beginn || bis > ende;
    if (von < beginn) von = beginn;
    if (bis > ende) bis = ende;
    return geschnitten;
}

}  // namespace

void oposcontAus(int areaNo) {
    dbf::workspace().area(area::OPOSCONT).close();
    dbf::WorkArea& rows = dbf::workspace().area(areaNo);
    const std::string target = os::native(g<Folders>().faktpfad + "oposcont.dbf");
    const std::string fresh = dbf::siblingTemp(target);
    rows.goTop();
    rows.copyTo(fresh);
    dbf::switchInFile(dbf::findFile(target), fresh);
}

std::string batchFile(const DatevRun& r) {
    extf::Header h;
    h.created = extf::createdNow();
    h.consultant = static_cast<long>(r.berater);
    h.client = static_cast<long>(r.mandant);
    h.accountLength = static_cast<int>(r.ktolaenge);
    zeitraum(r, h.from, h.to);
    h.fiscalYearStart = extf::fiscalYearStart(h.from, static_cast<int>(r.wjtag), static_cast<int>(r.wjmonat));
    // Letters, digits and ". - /" only: every reading of the label's pattern takes them.
    h.label = "Umsaetze " + xb::dtoc(h.from, true) + "-" + xb::dtoc(h.to, true);
    const auto& spalten = extf::bookingColumns();
    std::vector<std::string> lines = {extf::headerLine(h), extf::joinFields(spalten)};
    dbf::WorkArea& a = dbf::workspace().area(area::DATEV);
    for (a.goTop(); !a.eof(); a.skip(1))
        lines.push_back(extf::recordLine(
            // Every amount is in euro: no rate (the format takes one only beside a foreign
            // currency), and an empty cash discount where there is none (0 is not admitted).
            {extf::number(zahl(a, "UMSATZ"), 2), extf::quoted(feld(a, "SHKZ")), extf::quoted("EUR"), "", "", "",
             feld(a, "KONTO"), feld(a, "GEGEN"), "", extf::ddmm(a.fieldGet("BDATUM").date()),
             extf::quoted(extf::belegfeld1(fieldText(a, "BELEG1"))), extf::quoted(feld(a, "BELEG2")),
             xb::round(zahl(a, "SKONTO"), 2) == 0 ? "" : extf::number(zahl(a, "SKONTO"), 2),
             extf::quoted(xb::left(feld(a, "BTEXT"), 60))},
            spalten.size()));
    return extf::fileBytes(lines);
}

std::string onlineFile(const DatevRun& r) {
    std::vector<std::string> lines = {"", kOnlineSpalten};
    dbf::WorkArea& a = dbf::workspace().area(area::DATEV);
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    const char t = r.trenner.empty() ? ';' : r.trenner[0];
    for (a.goTop(); !a.eof(); a.skip(1)) {
        std::string name(15, ' '), ort(35, ' ');
        if (kunden.used() && recordOfNumber(kunden, kCustomerNumber, xb::val(fieldText(a, "PERSNR")).value)) {
            name = fieldText(kunden, "KURZNAME");
            ort = fieldText(kunden, "ORT");
        }
        std::string line = extf::joinFields(
            {extf::quoted("EUR"), feld(a, "SHKZ") + extf::number(zahl(a, "UMSATZ"), 2),
             extf::quoted(extf::belegfeld1(fieldText(a, "BELEG1"))), extf::quoted(extf::ddmm(a.fieldGet("BDATUM").date())),
             "", extf::quoted(name), extf::quoted(ort), feld(a, "KONTO"), extf::quoted(feld(a, "BU")), feld(a, "GEGEN")},
            t);
        lines.push_back(line + t);
    }
    return extf::fileBytes(lines);
}

std::vector<std::string> laufDateien(const DatevRun& r) {
    std::vector<std::string> dateien = {r.lwziel + "opos.txt"};
    if (!r.online) dateien.push_back(g<Folders>().localpfad + "opos.txt");
    return dateien;
}

bool datevDatei(DatevRun& r) {
    DialogState& ds = g<DialogState>();
    oposcontAus(area::DATEV);
    const std::string bytes = r.online ? onlineFile(r) : batchFile(r);
    const std::vector<std::string> dateien = laufDateien(r);
    const std::string& ziel = dateien.front();
    ds.wnr = "H3162";
    std::vector<std::string> hinweis = {"Die Daten werden in die Datei " + ziel + " kopiert", "Bitte etwas Geduld"};
    xb::Date von, bis;
    if (!r.online && zeitraum(r, von, bis))
        hinweis.push_back("Der Zeitraum der Datei endet mit dem Wirtschaftsjahr: " + xb::dtoc(von, true) + " bis " +
                          xb::dtoc(bis, true));
    meldung(ds.wnr.c_str(), hinweis);
    if (!geschrieben(UebergabeLauf::arbeitsname(ziel), bytes)) {
        nbox(g<Messages>().wz, ds.wnr, 2,
             {"Das Verzeichnis " + r.lwziel + "opos verhindert die Speicherung", " Wählen Sie ein anderes Verzeichnis"});
        return false;
    }
    r.lauf.vormerken(ziel, r.gebucht);
    if (dateien.size() > 1) {
        const std::string& lokal = dateien.back();
        if (geschrieben(UebergabeLauf::arbeitsname(lokal), bytes))
            r.lauf.vormerken(lokal, r.gebucht);
        else
            nbox(g<Messages>().wz, ds.wnr, 2,
                 {"Die Kopie " + lokal + " im lokalen Verzeichnis wurde nicht geschrieben",
                  "Die Datei " + ziel + " ist vollständig"});
    }
    datevListe(r);
    for (const char* alt : {"opos.sdf", "opos1.sdf"})
        if (os::isFile(r.lwziel + alt)) os::deleteFile(r.lwziel + alt);
    ds.wnr = "H3164     ";
    nbox(g<Messages>().wz, ds.wnr, 1, {"Die Übergabe OPOS-Bewegungsdaten ist beendet. "});
    {
        const dbf::SyncsOff unsynced;
        dbf::workspace().area(area::DATEV).zap();
        dbf::workspace().area(area::DATEV).close();
    }
    dbf::workspace().area(area::OPOS).close();
    return true;
}

}  // namespace veq
