/*
 * Builds an installation in which invoices and credit notes can be made and printed, and reads
 * back what that leaves behind. SetUp writes the tables, then the settings and globals, and opens
 * the master set last, because the settings are written with exclusive access. A test puts lines
 * together with position, key or sixtyLines, stores them with document and runs the code under
 * test. It then reads the stored tables through records and the short readers built on it, or the
 * printed text through pdf. The helpers work in areas 250 and 251 and close them after use, so the
 * program's own areas keep their state.
 */
#pragma once
// A new installation with job 42 of customer 100 (2 % cash discount within 8 days, 30
// days net), receivables and bookings in the invoicing folder, an article with a stock,
// and the invoice R42 and the credit note G42 made by code, the master set open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/invoiceprint.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/pdftext.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq::test {

namespace fs = std::filesystem;

class InvoiceInstallation : public ::testing::Test {
protected:
    FrameInstallation inst;
    ui::headless::Script s;

    void SetUp() override {
        varinit();
        ASSERT_TRUE(s.done()) << s.transcript();
        // No area may still hold a table while the files are written anew below.
        dbf::workspace().closeAll();
        const fs::path stamm = os::native(g<Folders>().stpfad);
        // There is one job only, and job() relies on that by reading the first record. Its PERSNR
        // 100 leads to the customer below.
        makeCatalogueTable(stamm, "VORDAT",
                           {{{"VORGANG", xb::Value(42.0, 0)}, {"PERSNR", "100"}, {"PROJEKT", "Neubau Halle"},
                             {"USTZ", xb::Value(19.0, 1)}, {"FAKTOR1", xb::Value(1.0, 2)},
                             {"FAKTOR2", xb::Value(1.0, 4)}, {"R", "J"}, {"G", "J"}}});
        // The customer's terms, 2.0 and 8, differ from the 3.0 and 10 in the settings, so a
        // printed text shows which of the two was used.
        makeCatalogueTable(stamm, "PERSDAT",
                           {{{"PERSNR", "100"}, {"KURZNAME", "MEIER"}, {"ANREDE", "Firma"}, {"ADR1", "Muster GmbH"},
                             {"ADR3", "Hauptstr. 1"}, {"PLZ", "12345"}, {"ORT", "Musterstadt"}, {"IKZ", "D"},
                             {"SK", "J"}, {"SKSATZ1", xb::Value(2.0, 1)}, {"SKZEIT1", xb::Value(8.0, 0)},
                             {"FALLZEIT", xb::Value(30.0, 0)}}});
        makeCatalogueTable(os::native(g<Folders>().veqpfad), "ARTIKEL",
                           {{{"LIEFERER", "EL"}, {"ARTSCH", "4711"}, {"ARTTEXT1", "Schalter"},
                             {"BESTAND", xb::Value(100.0, 2)}}});
        makeCatalogueTable(os::native(g<Folders>().alpfad), "PSFIRMA",
                           {{{"LINK", "1"}, {"FIKOPF1", "Elektro Blitz GmbH"}, {"FIKOPF6", "Elektro Blitz, Am Markt 1"},
                             {"FIKOPF7", "Steuernummer 12/345/67890"}}});
        // Both tables start without records, so whatever a test finds in them was booked by the
        // code it ran.
        makeCatalogueTable(os::native(g<Folders>().faktpfad), "FORD");
        makeCatalogueTable(os::native(g<Folders>().faktpfad), "DEBIT");
        // These are the starting values that counter() reads back, so a test can tell whether a
        // number was drawn.
        setting("FIKONST1", {{"RNUMMER", "R1000"}, {"GNUMMER", "G0007"}, {"FZ", xb::Value(30.0, 0)},
                             {"SZ1", xb::Value(3.0, 1)}, {"SK1", xb::Value(10.0, 0)}});
        setting("FIKONST5", {{"NT1", "Vielen Dank für Ihren Auftrag."}, {"RFIKO1", "N"}, {"RFIKO3", "J"},
                             {"RFIKO5", "E"}});
        // A fixed working date keeps due dates and printed dates the same on whatever day the test
        // runs.
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 3, 5);
        g<Network>().netdf = 1;
        g<FirmSettings>().rn = g<FirmSettings>().gn = "J";
        g<FirmSettings>().mustz = 19;
        // This comes after all tables, settings and globals are in place; a failure ends the
        // setup, and the test body does not run.
        ASSERT_TRUE(datopen("S").ok);
    }
    // This runs before the members are destroyed, so the tables are closed while the installation
    // still exists.
    void TearDown() override { dbf::workspace().closeAll(); }

    // Sets fields of the one record of a settings table.
    static void setting(const char* table, const std::vector<std::pair<const char*, xb::Value>>& values) {
        dbf::WorkArea& a = dbf::workspace().area(250);
        // Exclusive access fails while another area has the table open, so a test that changes a
        // setting later must close that table first. The assertion leaves only this helper.
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + table + ".DBF"), table, dbf::OpenMode::Exclusive));
        a.goTop();
        // A table without records gets one, so the values below always have a record to go to.
        if (a.eof()) a.appendBlank();
        for (const auto& [field, value] : values) a.fieldPut(testsupport::fieldPass(), field, value);
        a.commit();
        a.close();
    }

    using Line = testsupport::NamedRow;
    static Line position(int apos, double menge, double bpreis, const char* ga = "N", const char* artsch = "1000") {
        return {{"APOS", xb::Value(apos)}, {"ARTSCH", xb::Value(artsch)}, {"GA", xb::Value(ga)},
                {"TEIL", xb::Value("1")},  {"MENGE", xb::Value(menge, 2)}, {"BPREIS", xb::Value(bpreis, 2)},
                {"ME", xb::Value("Stk")},  {"ARTTEXT1", xb::Value("Artikel " + std::to_string(apos))},
                {"LIEFERER", xb::Value("EL")}};
    }
    // Makes a line without quantity or price, for titles and texts. The key word stands in ARTSCH,
    // where a position has its article number.
    static Line key(int apos, const char* word, const char* text, const char* ga = "N") {
        return {{"APOS", xb::Value(apos)}, {"ARTSCH", xb::Value(word)}, {"GA", xb::Value(ga)},
                {"TEIL", xb::Value("1")}, {"ARTTEXT1", xb::Value(text)}};
    }

    // 60 lines in one title worth 1,000.00 net: a group article of 55 members at 10.00,
    // article 4711 of the stock twice at 8.00 and one position at 434.00.
    static std::vector<Line> sixtyLines() {
        // The count is 1 + 1 + 55 + 1 + 1 + 1 = 60 lines, and the sum 550.00 + 16.00 + 434.00 =
        // 1,000.00. The head has position 2 and its members 3 to 57; the running apos keeps the
        // numbers free of gaps.
        std::vector<Line> lines;
        int apos = 1;
        lines.push_back(key(apos++, "TITELANFANG", "Elektroinstallation"));
        Line head = position(apos++, 1, 0, "G");
        // The key word replaces the default article number. The head has the price 0, so the
        // group's worth comes from its members alone.
        head["ARTSCH"] = xb::Value("GRUPPENARTIKEL");
        lines.push_back(head);
        for (int n = 0; n < 55; ++n) lines.push_back(position(apos++, 1, 10.00, "J"));
        lines.push_back(position(apos++, 2, 8.00, "N", "4711"));
        lines.push_back(position(apos++, 1, 434.00));
        lines.push_back(key(apos++, "TITELENDE", "Elektroinstallation"));
        return lines;
    }

    // The document of kind `vor` ("R", "G") of job 42 in its folder, with its line index.
    void document(const std::string& vor, const std::vector<Line>& lines) {
        // Any kind other than "R" goes to the credit note folder. The file is named after kind and
        // job, such as R42.dbf with R42.ntx.
        const std::string& folder = vor == "R" ? g<Folders>().recpfad : g<Folders>().gutpfad;
        const std::string name = vor + "42";
        testsupport::makeTableByName(fs::path(os::native(folder)) / (name + ".dbf"), SATZAUF(40), lines,
                                     {{name + ".ntx", "APOS"}});
    }

    // A table's records as stored, read apart from the program's work areas.
    static std::vector<Line> records(const std::string& folder, const char* table) {
        dbf::WorkArea& a = dbf::workspace().area(251);
        std::vector<Line> rows;
        // A table that cannot be opened gives no rows. The readers below take the first one with
        // at(0), which then throws instead of reading past the end.
        if (!a.open(os::native(folder + table + ".DBF"), "READ", dbf::OpenMode::ReadOnly)) return rows;
        for (a.goTop(); !a.eof(); a.skip()) {
            Line& r = rows.emplace_back();
            for (const auto& f : a.structure()) r[f.name] = a.fieldGet(f.name);
        }
        a.close();
        return rows;
    }
    // The table is read again on each call, so a value fetched before an action can be compared
    // with one fetched after it.
    xb::Value job(const char* field) { return records(g<Folders>().stpfad, "VORDAT").at(0).at(field); }
    std::string jobText(const char* field) { return xb::alltrim(job(field).text()); }
    std::string counter(const char* field) {
        return xb::alltrim(records(g<Folders>().stpfad, "FIKONST1").at(0).at(field).text());
    }
    double stock() { return records(g<Folders>().veqpfad, "ARTIKEL").at(0).at("BESTAND").number(); }

    // The text of a PDF in the mail folder.
    std::string pdf(const std::string& name) {
        const fs::path file = fs::path(os::native(g<PrintOptions>().mailpfad)) / (name + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        // A missing file is reported once above and then gives an empty text, so the test goes on
        // to its own checks without trying to read it.
        const std::string text = fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
        // Every amount of a document has the decimal comma.
        EXPECT_EQ(testsupport::pointAmount(text), "") << name << "\n" << text;
        return text;
    }
};

}  // namespace veq::test
