/*
 * Gives a test a base class that points the global folder paths at an installation of its own,
 * fills the tables there with known rows and queues dialog input through a script. GoogleTest
 * builds a new object for each test, so one test can rewrite its tables without disturbing the
 * next, while the values behind g<> and the work areas are shared by the process. A test lays out
 * extra tables if it needs them, queues the dialogs it expects, runs the action and then reads the
 * stored fields back.
 */
#pragma once
// A small installation for the firm settings dialogs: settings tables in F:\STAMM\,
// the letterhead folders, the article match codes, and a few customers and suppliers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/workstation.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {

class FikoInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        g<Folders>().stpfad = inst_.driveFolder("STAMM");
        g<Folders>().alpfad = inst_.driveFolder("LISTEN");
        g<Folders>().localpfad = inst_.driveFolder("LOCAL");
        g<Folders>().vorlagenpfad = inst_.driveFolder("VORLAGEN");
        g<Session>().exepfad = inst_.driveFolder("PROG");
        g<Folders>().veqpfad = g<Folders>().pfad = inst_.driveFolder("ART");
        g<Folders>().faktpfad = inst_.driveFolder("FAKT");
        g<Messages>().wz = 0;
        // The second argument of xb::Value sets the decimals: PMIN as 0.75 with 4 reads back as
        // "0.7500".
        layoutTable("FIKONST1", {{{"PMIN", xb::Value(0.75, 4)}, {"R2", xb::Value(40.0, 2)},
                                  {"USTZ", xb::Value(19.0, 1)}, {"VNR", 120}, {"KG", xb::Value(1.2, 2)},
                                  {"ZU", xb::Value(1.1, 2)}, {"INS", xb::Value(5.0, 2)}, {"DLW", "A"},
                                  {"PLW", "F"}, {"VAR02", " "}, {"VAR04", "40"}, {"LPZ", "1"},
                                  {"RNUMMER", "R-1000"}, {"RNUMMER1", "S-2000"}, {"RNUMMER2", "T-3000"},
                                  {"GNUMMER", "G-400"}, {"BNUMMER", "B-50"}, {"BVNR", 42},
                                  {"LRAND", 3}, {"ZPZ", "10"}}});
        layoutTable("FIKONST2", {switches2()});
        layoutTable("FIKONST7", {switches7()});
        layoutTable("VALUTA", {{{"VALUTA", "EUR"}, {"VALUTA1", "EUR"}}});
        // OHNEUST has rate 0 so that a rate change can be seen to pass it by: with 16 entered, 19
        // and 7 become 16 and this 0 stays.
        layoutTable("PERSDAT", {person("10001", "MEIER", 19), person("10002", "OHNEUST", 0),
                                person("10003", "SCHULZ", 19), person("10004", "KRAUSE", 7)});
        layoutTable("LIEFDAT", {person("1", "GROSSO", 19), person("2", "AUSLAND", 0)});
        // LOCAL gets no letterhead table here; a test that needs one there lays it out itself.
        layoutTable("PSFIRMA", {{{"LINK", " "}, {"FIKOPF1", "Liste"}}}, "LISTEN");
    }
    // The work areas outlive the test object, so they are closed here, after a failed ASSERT too,
    // while inst_ still exists.
    void TearDown() override { dbf::workspace().closeAll(); }

    static Row switches2() {
        Row r;
        for (auto f : {"HILFEN", "CU", "DT", "FIKO8", "FDRUCK", "FIKO2", "FIKO10", "SK", "RN", "BN", "GN", "FIKO7",
                       "RUND", "FIKO1", "FIKO9", "MATCH"})
            r[f] = "N";
        r["FIKO11"] = "1";
        // RN is in the loop's list as well, so this has to follow the loop or it would end as "N".
        r["RN"] = "J";
        r["FITEXT"] = "Elektro Muster GmbH";
        return r;
    }
    static Row switches7() {
        Row r;
        for (auto f : {"V700", "V702", "V704", "V705", "V706", "V707", "V708", "V754", "V755", "V803", "V804",
                       "V806", "V807", "V808", "V809", "V810", "V811", "V812", "V813", "V830", "V831", "V832",
                       "V833", "V835"})
            r[f] = "N";
        r["V722"] = "X";
        r["V814"] = "10500";
        r["V820"] = 1;
        r["V850"] = "U";
        return r;
    }
    static Row person(const char* nr, const char* kurz, double ustz) {
        return {{"PERSNR", nr}, {"KURZNAME", kurz}, {"USTZ", xb::Value(ustz, 1)}};
    }

    // The native file of a table in one of the installation's folders.
    std::string file(const char* folder, const char* name) const {
        return catalogueFile(inst_.root() / "f" / folder, name).string();
    }

    // A table of the catalogue in its folder of the installation (STAMM for stpfad),
    // without index files.
    void layoutTable(const char* name, const std::vector<Row>& rows, const char* folder = "STAMM") {
        makeCatalogueTable(inst_.folder(folder), name, rows, false);
    }

    // The values of one field over a table, in record order.
    std::vector<std::string> column(const std::string& path, const char* field) {
        std::vector<std::string> out;
        auto& a = dbf::workspace().select(0);
        a.open(path, "LOOK", dbf::OpenMode::Shared);
        for (a.goTop(); !a.eof(); a.skip()) {
            const xb::Value v = a.fieldGet(field);
            // Numbers lose the blanks on both sides but keep their decimals, as in "19.0"; text
            // loses trailing blanks only, so a leading blank still shows in a comparison.
            out.push_back(v.isNumber() ? xb::alltrim(xb::str(v.num())) : xb::rtrim(v.text()));
        }
        a.close();
        return out;
    }
    std::string value(const char* table, const char* field, const char* folder = "STAMM") {
        // On a table without records at(0) throws, which fails the test instead of reading past
        // the end.
        return column(file(folder, table), field).at(0);
    }

    Installation inst_;
    // Dialogs and messages are queued here before the action runs; verify() belongs after it.
    ui::headless::Script s;
};

}  // namespace veq::test
