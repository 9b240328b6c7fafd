/*
 * Each test gets freshly written tables, opened through netopen() with the indexes the catalogue
 * names for them, and finds PERSDAT selected. SetUp() works in a fixed order: first the folders in
 * the global state, then the action table, then the files, then the work areas that open them. The
 * archive table is written too but stays closed until a test calls openArchive(). The free
 * functions at the end turn a dialog into plain strings that a test can compare.
 */
#pragma once
// The lookup under test: an installation with customers, suppliers, archived customers
// and jobs open in their work areas, the scripted front end, the lookup's functions
// registered and the registry put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/lookup.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/seekpass.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"

namespace veq::test {

namespace key = ui::key;

inline xb::Value num(double v, int scale = 0) { return xb::Value(v, scale); }

// Number order starts with 10001, but short name and town both start with 10002 (BAUER, Aalen), so
// a test can tell a sorted list from the number order. Fields a row does not name, such as TELEFON
// for 10002, are not set here.
inline std::vector<Row> customerRows() {
    return {
        {{"PERSNR", "10001"}, {"KURZNAME", "MEIER"}, {"NAME", "Meier"}, {"VORNAME", "Hans"}, {"ADR1", "Hans Meier"},
         {"ADR3", "Hauptstr. 1"}, {"PLZ", "70173"}, {"ORT", "Stuttgart"}, {"TELEFON", "0711 4711"},
         {"FUNKTEL", "0171 1234"}, {"SKZEIT1", num(7)}, {"SKSATZ1", num(2, 1)}, {"FALLZEIT", num(14)},
         {"BANKNAME", "Kreissparkasse"}, {"IBAN", "DE02600501010002034304"}},
        {{"PERSNR", "10002"}, {"KURZNAME", "BAUER"}, {"NAME", "Bauer GmbH"}, {"ADR1", "Bauer GmbH"},
         {"ADR3", "Ring 5"}, {"PLZ", "73430"}, {"ORT", "Aalen"}, {"USTZ", num(7, 1)}},
        {{"PERSNR", "10003"}, {"KURZNAME", "ZIEGLER"}, {"NAME", "Ziegler"}, {"ADR1", "Ziegler & Sohn"},
         {"ADR3", "Gasse 3"}, {"PLZ", "89073"}, {"ORT", "Ulm"}},
    };
}

class LookupTest : public ::testing::Test {
protected:
    Installation inst;
    // Copied while the fixture is constructed, before SetUp() puts the program's actions in place,
    // so TearDown() can put back what was there before the test.
    ActionTable savedActions = actionTable();
    dbf::Workspace& ws = dbf::workspace();

    void SetUp() override {
        // The program's folder settings get the names driveFolder() returns, while table() writes
        // through inst.folder(). Both must use the same folder name, or open() looks where no
        // table was written.
        g<Folders>().stpfad = inst.driveFolder("STAMM");
        g<Folders>().alpfad = inst.driveFolder("LISTEN");
        g<Folders>().avstammpfad = inst.driveFolder("ARCHIV");
        g<PrintOptions>().rrwpfad = inst.driveFolder("FORMS");
        g<Network>().netdf = 0;
        g<RunState>().mitname = "N";
        actionTable() = programActions();
        table("STAMM", "PERSDAT", customerRows());
        table("STAMM", "LIEFDAT",
              {{{"PERSNR", "1"}, {"KURZNAME", "SONEPAR"}, {"LI", "SO"}, {"ADR1", "Sonepar Deutschland"},
                {"ORT", "Stuttgart"}, {"LNR", "K-4711"}},
               {{"PERSNR", "2"}, {"KURZNAME", "REXEL"}, {"LI", "RX"}, {"ADR1", "Rexel GmbH"}, {"ORT", "Ulm"}}});
        // The archive uses number 10001 again with other data: ALTKUNDE in Heilbronn instead of
        // MEIER in Stuttgart. The name therefore shows which of the two tables a lookup has read.
        table("ARCHIV", "APERSDAT",
              {{{"PERSNR", "10001"}, {"KURZNAME", "ALTKUNDE"}, {"NAME", "Altkunde"}, {"ADR1", "Alte Firma"},
                {"ORT", "Heilbronn"}}});
        // The single job belongs to customer 10003, not to the first customer. Its numbers carry
        // different scales, for example 1.15 with 2 decimals and 1.1234 with 4, so a display that
        // rounds them alike is noticed.
        table("STAMM", "VORDAT",
              {{{"VORGANG", num(5001)}, {"PERSNR", "10003"}, {"KURZNAME", "ZIEGLER"}, {"PROJEKT", "Neubau Halle"},
                {"PROJEKT2", "Bauabschnitt 2"}, {"FAKTOR1", num(1.15, 2)}, {"FAKTOR2", num(1.1234, 4)},
                {"LKFIKO", num(58.5, 2)}, {"PMIN", num(0.975, 4)}, {"UMSATZ", num(12345.67, 2)},
                {"WAEHRUNG", "CHF"}, {"USTZ", num(19, 1)}, {"PNAME", "Planbüro Ost"}, {"BNAME", "Ing. Weber"},
                {"LPVK", "j"}, {"ABNR", "AB-77"}}});
        open("PERSDAT", area::PERSDAT, g<Folders>().stpfad);
        open("LIEFDAT", area::LIEFDAT, g<Folders>().stpfad);
        open("VORDAT", area::VORDAT, g<Folders>().stpfad);
        // open() selects the area it fills, so VORDAT would be current here without this step.
        ws.select(area::PERSDAT);
    }
    void TearDown() override {
        actionTable() = savedActions;
    }

    void table(const std::string& folder, const char* name, const std::vector<Row>& rows) {
        makeCatalogueTable(inst.folder(folder), name, rows);
    }
    // The index list comes from the catalogue entry, so the name must be one that findTable()
    // knows: its result is dereferenced unchecked. The area opened stays selected.
    void open(const char* name, int number, const std::string& folder) {
        const std::vector<std::string> indexes = openIndexFiles(*findTable(name), name);
        ws.select(number);
        ASSERT_TRUE(netopen(name, "S", static_cast<int>(indexes.size()), 0, folder, indexes)) << name;
    }
    void openArchive() { open("APERSDAT", area::APERSDAT, g<Folders>().avstammpfad); }

    dbf::WorkArea& customers() { return ws.area(area::PERSDAT); }
    // At the end of the table there is no record to read, so the result is an empty string, which
    // a test can compare like a number.
    std::string persnr(dbf::WorkArea& a) { return a.eof() ? std::string() : a.fieldGet("PERSNR").text(); }
    // The key is sought as a number, so order 1 of the table must be one that takes numeric keys.
    // Order 1 stays in force afterwards, and a key that is not found fails the test.
    void at(dbf::WorkArea& a, double number) {
        a.setOrder(1);
        ASSERT_TRUE(a.seek(testsupport::seekPass(), num(number)));
    }
};

// The captions of a dialog's buttons, in order.
inline std::vector<std::string> buttonCaptions(ui::Dialog& d) {
    std::vector<std::string> out;
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Button) out.push_back(it.caption);
    return out;
}

// Every text of a dialog, one per line.
inline std::string texts(ui::Dialog& d) {
    std::string out;
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Text) out += it.caption + "\n";
        else if (it.kind == ui::ItemKind::Get) out += d.valueText(it) + "\n";
    return out;
}

}  // namespace veq::test
