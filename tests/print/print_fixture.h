#pragma once
// A small installation for the printing side: drive F: with the settings and printer
// master in F:\STAMM\, forms in F:\FORMS\, the list, PDF and mail folders, and a
// report runtime that records the runs instead of making them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/workstation.h"
#include "dbf/workspace.h"
#include "print/pkorval.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"

namespace veq::test {

class RecordingRuntime : public ReportRuntime {
public:
    std::vector<ReportRun> runs;
    std::vector<std::string> documentNames;  // the PDF name of the printout at each run
    char status = 'N';
    char run(RRREPORT& rep, const ReportRun& r) override {
        runs.push_back(r);
        documentNames.push_back(g<PrintOptions>().dokname1);
        if (status == 'C') {
            if (rep.pabbruch) *rep.pabbruch = true;
            g<Messages>().bs = true;
        }
        return status;
    }
};

// The three printers of the print options.
inline void setPrinters(const char* d1, const char* d2, const char* d3) {
    g<PrintOptions>().drucker1 = d1;
    g<PrintOptions>().drucker2 = d2;
    g<PrintOptions>().drucker3 = d3;
}

class PrintInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        g<Folders>().stpfad = g<Folders>().druckpfad = inst_.driveFolder("STAMM");
        g<Folders>().alpfad = inst_.driveFolder("LISTEN");
        g<PrintOptions>().rrwpfad = inst_.driveFolder("FORMS");
        g<PrintOptions>().pdfpfad = inst_.driveFolder("PDF");
        g<PrintOptions>().mailpfad = inst_.driveFolder("MAIL");
        g<Folders>().reportpfad = inst_.driveFolder("REPORT");
        g<Folders>().localpfad = inst_.driveFolder("LOCAL");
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
        makeCatalogueTable(inst_.folder(folder), name, rows);
    }

    // From here on the runs are recorded instead of made.
    RecordingRuntime& recordRuns() {
        setReportRuntime(&rec_);
        return rec_;
    }

    void form(const std::string& base, const std::string& text = "Hallo Welt") {
        std::ofstream(inst_.folder("FORMS") / (base + ".rrw"))
            << "<report><pageheader><text>" << text << "</text></pageheader></report>";
    }

    Installation inst_;
    RecordingRuntime rec_;
};

}  // namespace veq::test
