#pragma once
// A new installation made by the installation tool, the program's functions registered,
// the masters open, bookings written into DEBIT by code; a DATEV run scripted through
// its dialogs with the answers a test changes where it needs to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/sorech3.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "support/fieldpass.h"

namespace veq::test {

struct Buchung {
    std::string rnr;
    xb::Date rdat;
    double umsatz;
    double ustz = 19;
    std::string art = "AR", erl = "", persnr = "1";
    double gegen = 1, kurs = 0;
    std::string btext = "Hans Meier";
    std::string vorgang = "";  // the job, where the booking belongs to one
    bool forderung = true;  // a printed document's booking: its receivable is in FORD
};

// The answers of one run; what is empty is left as proposed.
struct Antworten {
    std::string lwziel = "C:\\DATEV\\";
    std::string rechab = "01.03.2026", rechbis = "31.03.2026", rnrab, rnrbis;
    std::string bvueber, trenner, m_konto, m2_konto, konto5, ktolaenge, debab, kasse;
    std::string berater = "29098", mandant = "55003";  // the online dialog has neither
    bool online = false;
    std::function<void(ui::Dialog&)> pruefen;  // looks at the dialog before the answers
    std::vector<int> review;       // keys in the review before Enter
    std::string stamja = "N", ausbuch = "J";
};

// Another workstation books row `record` of the DEBIT table `path` off ("J") and lets go
// of it, as a run elsewhere does while this one waits for its lock.
inline void bookedOffElsewhere(const std::string& path, long record) {
    dbf::Workspace elsewhere;
    dbf::WorkArea& a = elsewhere.select(1);
    ASSERT_TRUE(a.open(path, "DEBIT", dbf::OpenMode::Shared));
    a.goTo(record);
    ASSERT_TRUE(a.lockRecord());
    a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string("J")));
    a.unlock();
}

class DatevTest : public ::testing::Test {
protected:
    FrameInstallation inst;
    ActionTable saved = actionTable();
    ui::headless::Script script;

    DatevTest() {
        actionTable() = programActions();
        varinit();
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 4, 10);
        EXPECT_TRUE(datopen("S")) << script.transcript();
    }
    ~DatevTest() override { actionTable() = saved; }

    static xb::Date tag(int y, int m, int d) { return xb::Date::fromYmd(y, m, d); }

    static void buchungen(const std::vector<Buchung>& rows) {
        dbf::WorkArea& a = dbf::workspace().area(area::DEBIT);
        ASSERT_TRUE(a.used());
        for (const Buchung& b : rows) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("RNR", xb::Value(b.rnr));
            a.fieldPut("RDAT", xb::Value(b.rdat));
            a.fieldPut("UMSATZ", xb::Value(b.umsatz, 2));
            a.fieldPut("USTZ", xb::Value(b.ustz, 1));
            a.fieldPut("ART", xb::Value(b.art));
            a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(b.erl));
            a.fieldPut("PERSNR", xb::Value(b.persnr));
            a.fieldPut("GEGEN", xb::Value(b.gegen, 0));
            a.fieldPut("KURS", xb::Value(b.kurs, 4));
            a.fieldPut("BTEXT", xb::Value(b.btext));
            a.fieldPut("WAEHRUNG", xb::Value(std::string(b.ustz == 0 ? "0" : "1")));
            if (!b.vorgang.empty()) a.fieldPut("VORGANG", xb::Value(b.vorgang));
            const bool mitForderung = b.forderung && belegbuchung(a);
            a.unlock();
            if (mitForderung) forderung(b);
        }
        a.commit();
    }
    // The receivable the print writes beside a document's booking.
    static void forderung(const Buchung& b) {
        ASSERT_TRUE(fordDa());
        dbf::WorkArea& f = dbf::workspace().area(area::FORD);
        ASSERT_TRUE(f.appendBlank());
        f.fieldPut("RNR", xb::Value(xb::upper(b.rnr)));
        f.fieldPut("PERSNR", xb::Value(b.persnr));
        f.fieldPut("VORGANG", xb::Value(b.vorgang));
        f.fieldPut("RBETRAG", xb::Value(b.umsatz, 2));
        f.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(b.umsatz, 2));
        f.fieldPut("TRNR", xb::Value(b.art));
        f.fieldPut("RDAT", xb::Value(b.rdat));
        f.unlock();
        f.commit();
    }

    // The sibling program clears the receivable of a paid invoice: its record goes.
    static void forderungAusgebucht(const std::string& rnr) {
        ASSERT_TRUE(fordDa());
        dbf::WorkArea& f = dbf::workspace().area(area::FORD);
        for (f.goTop(); !f.eof(); f.skip(1))
            if (xb::alltrim(f.fieldGet("RNR").text()) == rnr) {
                ASSERT_TRUE(f.lockRecord());
                f.deleteRecord();
                f.unlock();
            }
        f.commit();
        ASSERT_FALSE(forderungVorhanden(rnr));
    }

    // Every booking booked off by hand ("J"), so that the next run offers new rows only.
    static void vonHandAusgebucht() {
        dbf::WorkArea& d = dbf::workspace().area(area::DEBIT);
        for (d.goTop(); !d.eof(); d.skip(1)) {
            ASSERT_TRUE(d.lockRecord());
            d.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string("J")));
            d.unlock();
        }
        d.commit();
    }

    // A date "dd.mm.yyyy" as a date field shows it under the century setting.
    static std::string shown(const std::string& date) {
        const xb::Date d = xb::ctod(date);
        return d.empty() ? date : xb::dtoc(d);
    }
    // The parameter dialog and the review as `a` answers them.
    void parameter(const Antworten& a) {
        auto& d = script.dialog("H3160");
        if (a.pruefen) d.check(a.pruefen);
        d.type("lwziel", a.lwziel).type("rechab", shown(a.rechab)).type("rechbis", shown(a.rechbis));
        if (!a.rnrab.empty()) d.type("rnrab", a.rnrab);
        if (!a.rnrbis.empty()) d.type("rnrbis", a.rnrbis);
        if (!a.bvueber.empty()) d.type("bvueber", a.bvueber);
        if (!a.trenner.empty()) d.type("trenner", a.trenner);
        const std::pair<const char*, const std::string*> felder[] = {
            {"m_konto", &a.m_konto}, {"m2_konto", &a.m2_konto}, {"konto5", &a.konto5},
            {"ktolaenge", &a.ktolaenge}, {"debab", &a.debab}, {"kasse", &a.kasse}};
        for (const auto& [name, wert] : felder)
            if (!wert->empty()) d.type(name, *wert);
        if (!a.online && !a.berater.empty()) d.type("berater", a.berater);
        if (!a.online && !a.mandant.empty()) d.type("mandant", a.mandant);
        d.press("OK");
    }
    void review(const Antworten& a) {
        auto& r = script.dialog("H3161");
        for (int k : a.review) r.key(k);
        r.key(ui::key::Enter);
    }
    // The review left with Esc; `shown` takes the document number of each of its rows,
    // in the browse's order, when the run comes to it.
    void reviewLeft(std::vector<std::string>& shown) {
        script.dialog("H3161")
            .check([&shown](ui::Dialog& d) {
                auto src = d.item("oBrowse")->source;
                for (src->goTop(); !src->atEnd();) {
                    shown.push_back(xb::rtrim(src->row(true).at(2)));
                    if (src->skip(1) == 0) break;
                }
            })
            .key(ui::key::Esc);
    }
    // The opening of a table another workstation holds: its waits told, the retry
    // declined, the opener giving up.
    void gesperrtAufgegeben() {
        script.message("H9010");
        script.message("H9010");
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");  // the opener gives up
        script.message("H9010");
    }
    // The file's stage up to its closing message, with the list's preview.
    void datei() {
        script.message("H3162");
        script.message("H9001");
        script.preview().close();
        script.message("H3164");
    }
    void schluss(const Antworten& a) {
        script.dialog("H3163").type("stamja", a.stamja).press("OK");
        script.dialog("H3165").type("ausbuch", a.ausbuch).press("OK");
    }
    // A whole run that reaches the booking-off.
    void lauf(Antworten a = {}, const char* action = "datevaus") {
        a.online = std::string(action) == "datevonaus";
        parameter(a);
        review(a);
        datei();
        schluss(a);
        callAction(action);
        script.verify();
    }

    // DEBIT's rows as stored, in record order.
    static std::vector<std::map<std::string, xb::Value>> rows(const char* table, const std::string& folder) {
        std::vector<std::map<std::string, xb::Value>> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        if (!a.open(os::native(netpath(table, folder) + ".DBF"), table, dbf::OpenMode::ReadOnly)) return out;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            std::map<std::string, xb::Value> r;
            for (const auto& f : a.structure()) r[f.name] = a.fieldGet(f.name);
            r["_DELETED"] = xb::Value(a.deleted());
            out.push_back(r);
        }
        return out;
    }
    static std::vector<std::map<std::string, xb::Value>> debit() { return rows("DEBIT", g<Folders>().faktpfad); }
    // ERL of every DEBIT row, in record order.
    static std::string marks() {
        std::string s;
        for (const auto& r : debit()) s += r.at("ERL").text().empty() || r.at("ERL").text() == " " ? "." : r.at("ERL").text();
        return s;
    }
    static std::string file(const std::string& systemName) {
        std::ifstream in(os::native(systemName), std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    }
    // The data lines of a file (from the third line on), without their CR LF.
    static std::vector<std::string> dataLines(const std::string& bytes) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (int n = 0; start < bytes.size(); ++n) {
            const std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) break;
            if (n >= 2) out.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }
};

}  // namespace veq::test
