// The items of the job master dialog below its frame: job data and calculation fields,
// the document register, the planner's and the engineering office's addresses.
#include "common/dialogkit.h"
#include "common/format.h"
#include "common/workareas.h"
#include "state/areas.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "jobs/jobtexts.h"
#include "jobs/vdaterf1.h"
#include "masters/customerrules.h"
#include "masters/postcodes.h"
#include "ui/anchor.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Every field a check may have changed is shown again.
bool refreshed() {
    refreshRunning();
    return true;
}

ui::Item& field(ui::GetList& list, double row, double col, JobDialog& d, const std::string& name,
                std::string picture = {}) {
    return list.get(row + g<Workstation>().hz, col, ui::anchor(d.rec[name], name), std::move(picture));
}

// One letter of `letters` in a field of the record copy (a blank counts as a letter).
ui::Rule recordOneOf(JobDialog& d, std::string field, std::string letters) {
    return [&d, field = std::move(field), letters = std::move(letters)] {
        const std::string v = xb::padr(d.rec.text(field), 1);
        return letters.find(v) != std::string::npos;
    };
}

// "Artikel mit Bild": the print walk's picture switch sees the job's value; the entry is
// always accepted.
bool mitbildCheck(JobDialog& d) {
    PrintOptions& po = g<PrintOptions>();
    if (available("mitbildwahl")) {
        const std::string before = po.mitbild;
        po.mitbild = xb::padr(d.rec.text("MITBILD"), 1);
        callAction("mitbildwahl");
        po.mitbild = before;
    }
    return refreshed();
}

}  // namespace

void jobDataItems(ui::GetList& list, JobDialog& d) {
    Workstation& w = g<Workstation>();
    const double vi = 72, vi1 = 18, vi11 = vi + vi1, vi12 = vi11 + 20, vi2 = 140, vi3 = 21;
    const std::string& bold = w.textfont1;
    list.text(7, 5, "Auftragsnummer");
    list.text(7, 25, xb::str(d.rec.number("VORGANG"), 5, 0) + nbsps(5)).withFont(bold);
    list.text(7, vi2, "akt. Auftragsvolumen");
    list.text(7, vi2 + vi3, zahlstr(d.rec["UMSATZ"], 2, 2, 6, g<Session>().dz)).withFont(bold);
    list.text(7, vi11, "Kundennummer");
    list.text(7, vi12, d.rec.text("PERSNR") + nbsps(3) + blanks(4)).withFont(bold);
    list.text(8.5, vi12, d.al_kurz).withFont(bold);
    list.text(8.5, 5, "Projekt");
    field(list, 8.5, vi1, d, "PROJEKT");
    if (d.rec.has("PROJEKT2")) field(list, 10, vi1, d, "PROJEKT2");
    else list.get(10 + w.hz, vi1, ui::anchor(d.projekt2, "projekt2"));
    if (d.rec.has("KOMMISSION")) {
        list.text(8.5, vi2, "Kommission");
        field(list, 8.5, vi2 + vi3, d, "KOMMISSION");
    }
    list.text(10, vi11, "Anlagedatum");
    list.get(10 + w.hz, vi12, ui::anchor(d.datumdf, "datumdf"), "@D");
    list.text(10, vi2, "Umsatzsteuersatz");
    list.get(10 + w.hz, vi2 + vi3, ui::anchor(d.ustzdf, "ustzdf", 1));

    // A job factor of 0 is taken as 1.
    if (d.rec.number("FAKTOR1") == 0) d.rec.set("FAKTOR1", 1.0);
    d.f1alt = d.rec.number("FAKTOR1");
    list.text(11.5, 5, "Faktor 1");
    field(list, 11.5, vi1, d, "FAKTOR1", "9.99").withValid(faktpr1);
    if (d.rec.number("FAKTOR2") == 0) d.rec.set("FAKTOR2", 1.0);
    d.f2alt = d.rec.number("FAKTOR2");
    const double c2 = 23, c3 = 33, vi4 = 29;
    list.text(11.5, c2 + vi4 - 7, "Faktor 2");
    field(list, 11.5, c2 + vi4 + 15, d, "FAKTOR2", "9.99").withValid(faktpr2);
    list.text(11.5, vi11, "Umsatz");
    field(list, 11.5, vi12, d, "OUMSATZ");
    list.text(11.5, vi2, "Umsatz mit F1*F2");
    field(list, 11.5, vi2 + vi3, d, "UMSATZ");
    list.text(11.5, vi + 110, "Währung");
    field(list, 11.5, vi + 120, d, "WAEHRUNG");

    list.text(13, 5, "Lohnkosten/Stunde");
    list.get(13 + w.hz, c3 - 5, ui::anchor(d.lkfikodf, "lkfikodf", 2), "999.99");
    if (d.rec.has("AMINS")) {
        list.text(13, c2 + vi4 - 7, "Minuten einlesen JNL");
        field(list, 13, c2 + vi4 + 15, d, "AMINS", "!").withValid(recordOneOf(d, "AMINS", " AJNL"));
    }
    list.text(13, vi11, "Minutenpreis");
    list.get(13 + w.hz, vi12, ui::anchor(d.pminfidf, "pminfidf", 4), "9.9999");
    list.text(13, vi2, "Zielumsatz");
    field(list, 13, vi2 + vi3, d, "SUMSATZ").withValid(sollzeige);

    list.text(14.5, 5, "Einheitl. Kalk.zuschlag J/N");
    field(list, 14.5, c3, d, "EF", "!");
    list.text(14.5, c2 + vi4 - 7, "Faktor");
    list.get(14.5 + w.hz, c2 + vi4 + 15, ui::anchor(d.kgvordf, "kgvordf", 3), "9.999");
    list.text(14.5, vi11, "Listenp. als VK J/N");
    list.get(14.5 + w.hz, vi12, ui::anchor(d.lpvkdf, "lpvkdf"), "!").withValid([&d] { return xlpvk(d.lpvkdf); });
    list.text(14.5, vi2, "Skonto J/N");
    field(list, 14.5, vi2 + vi3, d, "SK", "!").withValid(recordOneOf(d, "SK", "JN"));
    if (d.rec.has("MITBILD")) {
        list.text(14.5, vi + 100, "Artikel mit Bild J/ /N");
        field(list, 14.5, vi + 120, d, "MITBILD", "!").withValid([&d] { return mitbildCheck(d); });
    }
    // What the checks of the factors and the target show.
    list.text(14, 37, "").withId("faktprodukt");
    list.text(7, 62, "").withId("umszeige");
    list.text(16, 68, "").withId("sollquote");
}

void documentRegisterItems(ui::GetList& list, JobDialog& d) {
    list.text(16, 5, "Bereits angelegt sind:");
    struct Cell {
        double row, col;
        const char* caption;  // nullptr: an entry
        const char* field;
        double entryCol;
    };
    const Cell cells[] = {
        {17.5, 5, "Vorgang Nummer", "VNR", 23},  {17.5, 44, "vom", "VDAT", 52},
        {17.5, 70, "Rechnung Nummer", "RNR", 90}, {17.5, 0, nullptr, "RDAT", 120},
        {17.5, 140, "Angebot Nummer", "ANR", 161}, {17.5, 0, nullptr, "ADAT", 191},
        {19, 5, "LS-Nummer", "LSNR", 23},        {19, 0, nullptr, "LSDAT", 52},
        {19, 70, "LVZ Nummer", "LNR", 90},       {19, 0, nullptr, "LDAT", 120},
        {19, 140, "AB-Nummer", "ABNR", 161},     {19, 0, nullptr, "ABDAT", 191},
    };
    auto put = [&](const Cell& c) {
        if (c.caption) list.text(c.row, c.col, c.caption);
        field(list, c.row, c.entryCol, d, c.field);
    };
    for (const Cell& c : cells) put(c);
    // The credit note's row only while the job has one.
    const std::string g = xb::padr(d.rec.text("G"), 1);
    if (g == "J" || g == "D") {
        put({20.5, 140, "Gutschr. Nummer", "GNR", 161});
        put({20.5, 0, nullptr, "GDAT", 191});
    }
}

void addressItems(ui::GetList& list, JobDialog& d) {
    struct Block {
        const char* header;
        double col;
        char prefix;  // P planner, B engineering office
        std::string* plz;
    };
    const Block blocks[] = {{"Daten Planer/Architekt", 5, 'P', &d.pplzdf}, {"Daten Ingenieurbüro", 90, 'B', &d.bplzdf}};
    for (const Block& b : blocks) {
        const std::string p(1, b.prefix);
        list.text(21.5, b.col, b.header);
        double row = 23;
        auto line = [&](const char* prompt) {
            list.text(row, b.col, prompt);
            return row;
        };
        field(list, line("Name"), b.col + 10, d, p + "NAME");
        row += 1.5;
        *b.plz = xb::padr(*b.plz, 5);
        std::string& plz = *b.plz;
        const std::string plzName = xb::lower(p) + "plzdf";  // pplzdf, bplzdf
        list.get(line("PLZ") + g<Workstation>().hz, b.col + 10, ui::anchor(plz, plzName)).withValid([&d, &plz, p] {
            pplzneu({plz, d.rec[p + "PLZ"], d.rec[p + "ORT"]});
            return refreshed();
        });
        row += 1.5;
        field(list, line("Ort"), b.col + 10, d, p + "ORT").withValid([&d, &plz, p] {
            pplzerg(plz, d.rec[p + "ORT"]);
            return refreshed();
        });
        const char* rest[][2] = {{"Strasse", "STRASSE"}, {"Telefon", "TEL"}, {"Telefax", "FAX"},
                                 {"Mobilfon", "MOBIL"},  {"Email", "MAIL"}};
        for (const auto& r : rest) {
            row += 1.5;
            field(list, line(r[0]), b.col + 10, d, p + r[1]);
        }
        if (b.prefix == 'B') {
            const char* clerk[][2] = {{"Sachbearbeiter", "SACHBEARB"}, {"Telefon", "SACHTEL"}, {"Email", "SACHMAIL"}};
            for (const auto& r : clerk) {
                row += 1.5;
                field(list, line(r[0]), b.col + 10, d, p + r[1]);
            }
        }
    }
}

}  // namespace veq
