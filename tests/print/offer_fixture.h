#pragma once
// A new installation with job 42 of customer 100, its offer A42 and its bill of
// quantities L42 made by code, the master set open, and a numbering that stands in for
// the editor's: it numbers every line "<title>-<position>" and closes the document as
// the editor's numbering does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/offerprint.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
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

class OfferInstallation : public ::testing::Test {
protected:
    FrameInstallation inst;
    ui::headless::Script s;
    ActionTable savedActions = actionTable();
    int numberings = 0;

    void SetUp() override {
        varinit();
        ASSERT_TRUE(s.done()) << s.transcript();
        dbf::workspace().closeAll();
        const fs::path stamm = os::native(g<Folders>().stpfad);
        makeCatalogueTable(stamm, "VORDAT",
                           {{{"VORGANG", xb::Value(42.0, 0)}, {"PERSNR", "100"}, {"PROJEKT", "Neubau Halle"},
                             {"USTZ", xb::Value(19.0, 1)}, {"FAKTOR1", xb::Value(1.0, 2)},
                             {"FAKTOR2", xb::Value(1.0, 4)}, {"AB", "J"}, {"ABNR", "AB-7"}}});
        makeCatalogueTable(stamm, "PERSDAT",
                           {{{"PERSNR", "100"}, {"KURZNAME", "MEIER"}, {"ANREDE", "Firma"}, {"ADR1", "Muster GmbH"},
                             {"ADR3", "Hauptstr. 1"}, {"PLZ", "12345"}, {"ORT", "Musterstadt"}, {"IKZ", "D"}}});
        makeCatalogueTable(os::native(g<Folders>().alpfad), "PSFIRMA",
                           {{{"LINK", "1"}, {"FIKOPF1", "Elektro Blitz GmbH"}, {"FIKOPF6", "Elektro Blitz, Am Markt 1"}}});
        setting("FIKONST3", {{"NT1", "Wir freuen uns auf Ihren Auftrag."}, {"AFIKO1", "N"}, {"AFIKO3", "E"},
                             {"AFIKO5", "E"}});
        setting("FIKONST1", {{"SK2", xb::Value(14.0, 0)}});
        setting("FIKONST7", {{"V809", "J"}});
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 3, 5);
        g<Network>().netdf = 1;
        ASSERT_TRUE(datopen("S").ok);
        registerAction("vornum", [this] { numberDocument(); });
    }
    void TearDown() override {
        actionTable() = savedActions;
        dbf::workspace().closeAll();
    }

    // Sets fields of the one record of a settings table.
    static void setting(const char* table, const std::vector<std::pair<const char*, xb::Value>>& values) {
        dbf::WorkArea& a = dbf::workspace().area(250);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + table + ".DBF"), table, dbf::OpenMode::Exclusive));
        a.goTop();
        if (a.eof()) a.appendBlank();
        for (const auto& [field, value] : values) a.fieldPut(testsupport::fieldPass(), field, value);
        a.commit();
        a.close();
    }

    // The stand-in numbering: titles count, positions within them.
    void numberDocument() {
        ++numberings;
        EXPECT_TRUE(g<DocumentContext>().auto_);
        dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
        int title = 0, position = 0;
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            const std::string word = xb::alltrim(doc.fieldGet("ARTSCH").text());
            if (word == "TITELANFANG") {
                ++title, position = 0;
                doc.fieldPut("EPOS", xb::Value(xb::strzero(title, 2)));
            } else if (word != "TITELENDE" && xb::alltrim(doc.fieldGet("GA").text()) != "J") {
                doc.fieldPut("EPOS", xb::Value(xb::strzero(title, 2) + "-" + xb::strzero(++position, 3)));
            }
        }
        doc.close();
        g<Session>().nummerdf = 0;
    }

    using Line = testsupport::NamedRow;
    static Line position(int apos, double menge, double bpreis, const char* ga = "N", const char* teil = "1") {
        return {{"APOS", xb::Value(apos)}, {"ARTSCH", xb::Value("4711")}, {"GA", xb::Value(ga)},
                {"TEIL", xb::Value(teil)},  {"MENGE", xb::Value(menge, 2)}, {"BPREIS", xb::Value(bpreis, 2)},
                {"ME", xb::Value("Stk")},   {"ARTTEXT1", xb::Value("Artikel " + std::to_string(apos))}};
    }
    static Line key(int apos, const char* word, const char* text, const char* teil, const char* ga = "N") {
        return {{"APOS", xb::Value(apos)}, {"ARTSCH", xb::Value(word)}, {"GA", xb::Value(ga)},
                {"TEIL", xb::Value(teil)}, {"ARTTEXT1", xb::Value(text)}};
    }

    // 50 lines in two titles: the second holds a group article of twelve members and an
    // alternative.
    static std::vector<Line> twoTitles() {
        std::vector<Line> lines;
        int apos = 1;
        lines.push_back(key(apos++, "TITELANFANG", "Elektro", "1"));
        for (int n = 0; n < 22; ++n) lines.push_back(position(apos++, 2, 10.00));
        lines.push_back(key(apos++, "TITELENDE", "Elektro", "1"));
        lines.push_back(key(apos++, "TITELANFANG", "Sanitär", "2"));
        Line head = position(apos++, 1, 0, "G", "2");
        head["ARTSCH"] = xb::Value("GRUPPENARTIKEL");
        lines.push_back(head);
        for (int n = 0; n < 12; ++n) lines.push_back(position(apos++, 1, 10.00, "J", "2"));
        lines.push_back(position(apos++, 1, 500.00, "A", "2"));
        for (int n = 0; n < 10; ++n) lines.push_back(position(apos++, 1, 5.00, "N", "2"));
        lines.push_back(key(apos++, "TITELENDE", "Sanitär", "2"));
        return lines;
    }

    // The document of kind `vor` of job 42 in its folder, with its line index.
    void document(const std::string& vor, const std::vector<Line>& lines) {
        const std::string& folder = vor == "A" ? g<Folders>().angpfad : g<Folders>().lvzpfad;
        const std::string name = vor + "42";
        testsupport::makeTableByName(fs::path(os::native(folder)) / (name + ".dbf"), SATZAUF(40), lines,
                                     {{name + ".ntx", "APOS"}});
    }

    // A field of job 42 as stored.
    xb::Value job(const char* field) {
        dbf::WorkArea& a = dbf::workspace().area(251);
        a.open(os::native(g<Folders>().stpfad + "VORDAT.DBF"), "JOB", dbf::OpenMode::ReadOnly);
        a.goTop();
        const xb::Value v = a.fieldGet(field);
        a.close();
        return v;
    }
    std::string jobText(const char* field) { return xb::alltrim(job(field).text()); }

    // The text of the PDF made last in the mail folder.
    std::string pdf(const std::string& name) {
        const fs::path file = fs::path(os::native(g<PrintOptions>().mailpfad)) / (name + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        const std::string text = fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
        // Every amount of a document has the decimal comma.
        EXPECT_EQ(testsupport::pointAmount(text), "") << name << "\n" << text;
        return text;
    }

    // The dialogs of one pass confirmed, the header-page dialog with `field` typed when
    // one is named; no further document.
    void confirmPass(const char* title, const char* field = nullptr, const char* value = "") {
        s.dialog(title).type("nummerdf", "42").key(ui::key::PgDn);
        if (field) s.dialog(title).type(field, value).key(ui::key::PgDn);
        else s.dialog(title).key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.dialog(title).type("antwort", "N").key(ui::key::Enter);
    }
};

}  // namespace veq::test
