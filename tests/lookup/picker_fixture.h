#pragma once
// An installation with a job master, customers and documents for the picker tests, the
// job browse played by the test, and the scripted user.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq::test {

namespace fs = std::filesystem;

struct Job {
    int number;
    std::string persnr, kurzname, projekt;
};

class PickerTest : public ::testing::Test {
protected:
    Installation inst;
    dbf::Workspace& ws = dbf::workspace();
    ui::headless::Script script;
    fs::path stamm = inst.folder("STAMM");
    fs::path ang = inst.folder("ANG");
    fs::path mass = inst.folder("MASS");
    // The job browse: what the test lets it do, and the numbers it was started with.
    std::function<void(dbf::WorkArea& vordat)> browse;
    std::vector<double> browsedFrom;

    void SetUp() override {
        pickerServices() = {};
        pickerServices().aufsuch = [this](double n, bool xaufsuch) {
            EXPECT_TRUE(xaufsuch);
            browsedFrom.push_back(n);
            if (browse) browse(ws.area(7));
            else g<DialogState>().esca = true;
            return true;
        };
        g<Folders>().stpfad = inst.driveFolder("STAMM");
        g<Folders>().angpfad = inst.driveFolder("ANG");
        g<Folders>().vorpfad = inst.driveFolder("VOR");
        g<Folders>().masspfad = inst.driveFolder("MASS");
        g<DocumentContext>().vor = "A";
        g<DocumentContext>().lwdf = "F";
        g<DocumentContext>().wnr1 = "H1230  ";
        g<Network>().netdf = 1;
        jobs({{1234, "00012", "MEIER", "Bad oben"}, {1300, "00014", "SCHULZ", "Keller"}, {1400, "00012", "MEIER", "Garten"}});
        makeCatalogueTable(stamm, "PERSDAT",
                           {{{"PERSNR", xb::Value("00012")}, {"KURZNAME", xb::Value("MEIER")}},
                            {{"PERSNR", xb::Value("00014")}, {"KURZNAME", xb::Value("SCHULZ")}}});
    }
    void TearDown() override { pickerServices() = {}; }

    void jobs(const std::vector<Job>& list) {
        std::vector<Row> rows;
        for (const Job& j : list)
            rows.push_back({{"VORGANG", xb::Value(j.number, 0)},
                            {"PERSNR", xb::Value(j.persnr)},
                            {"KURZNAME", xb::Value(j.kurzname)},
                            {"PROJEKT", xb::Value(j.projekt)},
                            {"LPVK", xb::Value("J")}});
        makeCatalogueTable(stamm, "VORDAT", rows);
    }
    // A document of kind "A" with the lines in the order given.
    void document(int job, const std::vector<int>& lines) {
        std::vector<Row> rows;
        for (int apos : lines) rows.push_back({{"APOS", xb::Value(apos, 0)}, {"ARTSCH", xb::Value("ART" + std::to_string(apos))}});
        testsupport::makeTableByName(ang / ("A" + std::to_string(job) + ".dbf"), SATZAUF(40), rows);
    }
    // The master set's customers in area 9, as the program has them open.
    void openCustomers() {
        dbf::WorkArea& a = ws.select(9);
        a.open((stamm / "persdat.dbf").string(), "PERSDAT");
        for (const char* ix : {"persdat", "perskurz", "persdat2"}) a.addIndex((stamm / (std::string(ix) + ".ntx")).string());
    }
    // A table of the catalogue made in `dir` and opened into `area` with every index of
    // the catalogue, in its order.
    dbf::WorkArea& openCatalogueTable(const fs::path& dir, const std::string& name, const std::vector<Row>& rows) {
        makeCatalogueTable(dir, name, rows);
        dbf::WorkArea& a = ws.select(findTable(name)->area);
        a.close();
        a.open(catalogueFile(dir, name).string(), name);
        for (const auto& ix : findTable(name)->indexes)
            a.addIndex((dir / (xb::lower(indexFileName(ix, "")) + ".ntx")).string());
        a.setOrder(1);
        a.setFilter(".not. dele()");
        return a;
    }
    std::string field(int area, const char* name) { return xb::rtrim(ws.area(area).fieldGet(name).text()); }
    double number(int area, const char* name) { return ws.area(area).fieldGet(name).number(); }
};

}  // namespace veq::test
