#pragma once
// A small installation for the printing side: drive F: with the settings and printer
// master in F:\STAMM\, forms in F:\FORMS\, the list, PDF and mail folders, and a
// report runtime that records the runs instead of making them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../data/workstation.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "print/pkorval.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq::test {

class RecordingRuntime : public ReportRuntime {
public:
    std::vector<ReportRun> runs;
    char status = 'N';
    char run(RRREPORT& rep, const ReportRun& r) override {
        runs.push_back(r);
        if (status == 'C') {
            if (rep.pabbruch) *rep.pabbruch = true;
            g().bs = true;
        }
        return status;
    }
};

using Row = std::map<std::string, xb::Value>;

class PrintInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        Globals& G = g();
        G.stpfad = G.druckpfad = "F:\\STAMM\\";
        G.alpfad = "F:\\LISTEN\\";
        G.rrwpfad = "F:\\FORMS\\";
        G.pdfpfad = "F:\\PDF\\";
        G.mailpfad = "F:\\MAIL\\";
        G.reportpfad = "F:\\REPORT\\";
        G.localpfad = "F:\\LOCAL\\";
        for (auto f : {"STAMM", "LISTEN", "FORMS", "PDF", "MAIL", "REPORT", "LOCAL"}) inst_.folder(f);
        table("FIKONST8", "STAMM",
              {{{"DRUCKER1", "HP1"}, {"DRUCKER2", "HP2"}, {"DRUCKER3", "HP3"}, {"SCHACHT", "N"},
                {"VORSCHAU1", "N"}, {"VORSCHAU2", "N"}, {"VORSCHAU3", "N"}, {"KOPIEZAHL", xb::Value(1)},
                {"DAUSWAHL", "N"}, {"DAUSWAHL2", "N"}, {"DAUSWAHL3", "N"}, {"MELDUNG", xb::Value(0)}}});
        table("DRUCKTAB", "STAMM",
              {printer("HP1", "laser-1", "N"), printer("HP2", "laser-2", "N"), printer("HP3", "laser-3", "N"),
               printer("PDF", "PDF", "J")});
        form("rech");
        form("rechs2");
    }
    void TearDown() override {
        setReportRuntime(nullptr);
        dbf::workspace().closeAll();
    }

    static Row printer(const char* name, const char* edr, const char* mail) {
        return {{"DRUCKNAME", name}, {"EDR", edr}, {"KOMPAT", std::string("Drucker ") + name}, {"PDFMAIL", mail}};
    }

    // A table of the catalogue with its records and its index files.
    void table(const char* name, const char* folder, const std::vector<Row>& rows) {
        const TableDef& def = *findTable(name);
        const auto dir = inst_.folder(folder);
        const auto file = dir / (xb::lower(name) + ".dbf");
        dbf::Table::create(file.string(), *layoutStructure(def.layout, 40));
        auto& a = dbf::workspace().select(0);
        a.open(file.string(), "MAKE", dbf::OpenMode::Exclusive);
        for (const Row& r : rows) {
            a.appendBlank();
            for (const auto& [f, v] : r) a.fieldPut(f, v);
        }
        for (const auto& ix : def.indexes)
            a.createIndex((dir / (xb::lower(indexFileName(ix, "")) + ".ntx")).string(), indexKey(ix, KeyOptions{}),
                          false, ix.descending);
        a.close();
    }

    void form(const std::string& base, const std::string& text = "Hallo Welt") {
        std::ofstream(inst_.folder("FORMS") / (base + ".rrw"))
            << "<report><pageheader><text>" << text << "</text></pageheader></report>";
    }

    Installation inst_;
};

}  // namespace veq::test
