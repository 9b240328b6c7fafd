/*
 * Gives each test a small form catalogue on disk and the means to look at it from outside the code
 * under test. The constructor points the global folders at the installation, writes one record
 * and, where wanted, one form file for each of catalogueRows(), then adds a last record and
 * deletes it. A test scripts its dialogs, runs an action and compares the outcome through
 * entries() and hasFormFile(), which read the disk anew, or through browsed(), which reads an open
 * dialog. The helpers that touch the table use a workspace of their own, so the program's shared
 * work areas keep their state.
 */
#pragma once
// A form catalogue for the tests: RRWFORM with its two index files in the report folder,
// a forms folder that holds the files of some entries (named in lower case, as older
// installations have them) and lacks those of others, and one deleted entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "masters/mastersactions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq::test {

struct CatalogueRow {
    const char* name;
    const char* art;
    const char* beschreib;
    double nummer;
    bool file;  // its form file is in the forms folder
};

// The live entries only, in record order. KDFORM2 is the one whose file is lacking, and kdform3 is
// stored in lower case, unlike the others.
inline const std::vector<CatalogueRow>& catalogueRows() {
    static const std::vector<CatalogueRow> rows = {
        {"AUF01", "AT", "Auftragsbestätigung", 3, true},  {"RECHNUNG", "FA", "Rechnung", 12, true},
        {"KDFORM1", "KD", "Serviceformular", 5, true},     {"KDFORM2", "KD", "Serviceformular 2", 7, false},
        {"ARCHIV1", "AS", "Archivauswertung", 20, true},   {"kdform3", "KD", "Service klein", 9, true},
    };
    return rows;
}

class FormCatalogue : public ::testing::Test {
protected:
    Installation inst;
    std::filesystem::path report = inst.folder("REPORT"), forms = inst.folder("FORMS"), listen = inst.folder("LISTEN");
    ui::headless::Script script;

    FormCatalogue() {
        registerMastersActions(actionTable());
        // The program is given drive paths, while the fixture reaches its folders through the path
        // members above.
        g<Folders>().reportpfad = "F:\\REPORT\\";
        g<Folders>().alpfad = "F:\\LISTEN\\";
        g<PrintOptions>().rrwpfad = "F:\\FORMS\\";
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        std::vector<Row> rows;
        for (const CatalogueRow& r : catalogueRows()) {
            rows.push_back({{"FORMULAR", xb::Value(std::string(r.name))}, {"ART", xb::Value(std::string(r.art))},
                            {"BESCHREIB", xb::Value(std::string(r.beschreib))}, {"NUMMER", xb::Value(r.nummer, 0)},
                            {"EXEFILE", xb::Value(std::string("VEQ"))}, {"DATEIEX", xb::Value(std::string("N"))}});
            if (r.file) formFile(xb::lower(r.name));
        }
        rows.push_back({{"FORMULAR", xb::Value(std::string("ALTFORM"))}, {"ART", xb::Value(std::string("KD"))}});
        makeCatalogueTable(report, "RRWFORM", rows);
        // Record numbers count from 1, so the size is the number of the row added last: six live
        // rows and ALTFORM make record 7. Another row has to go in before ALTFORM, or the wrong
        // entry is deleted.
        deleteEntry(static_cast<std::uint32_t>(rows.size()));
        // The deleted entry's file stays, so the folder holds a form that no live entry names.
        formFile("altform");
    }

    // Takes the name as it is spelled, without the extension, and overwrites a file already there.
    // The caller chooses the case, as the constructor does with xb::lower.
    void formFile(const std::string& name, const std::string& text = "<report/>\n") {
        std::ofstream(forms / (name + ".rrw")) << text;
    }
    bool hasFormFile(const std::string& name) { return std::filesystem::exists(forms / (name + ".rrw")); }
    // The record is locked before it is marked deleted. If the lock fails, ASSERT_TRUE leaves only
    // this function and the caller runs on.
    void deleteEntry(std::uint32_t recno) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open((report / "rrwform.dbf").string(), "RRWFORM");
        a.goTo(recno);
        ASSERT_TRUE(a.lockRecord());
        a.deleteRecord();
        a.close();
    }

    // The catalogue's entries as a second workstation reads them: name -> field.
    struct Entry {
        std::string art, beschreib, dateiex, pfad, exefile;
        double nummer = 0;
        xb::Date datum;
    };
    std::map<std::string, Entry> entries() {
        std::map<std::string, Entry> out;
        dbf::Workspace w;
        w.setHideDeleted(true);
        dbf::WorkArea& a = w.select(1);
        a.open((report / "rrwform.dbf").string(), "RRWFORM", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            // Deletion only marks a record, so the mark is asked here too and ALTFORM stays out of
            // the map.
            if (a.deleted()) continue;
            // The key is the name without its padding, in the case on file; of two records with
            // one name the later wins. DATEIEX and PFAD keep their blanks, so compare them at full
            // width.
            out[xb::rtrim(a.fieldGet("FORMULAR").text())] =
                Entry{xb::rtrim(a.fieldGet("ART").text()),    xb::rtrim(a.fieldGet("BESCHREIB").text()),
                      a.fieldGet("DATEIEX").text(),            a.fieldGet("PFAD").text(),
                      xb::rtrim(a.fieldGet("EXEFILE").text()), a.fieldGet("NUMMER").number(),
                      a.fieldGet("DATUM").date()};
        }
        return out;
    }
    // The first column of every row of the dialog's browse, from the top; the browse stays.
    static std::vector<std::string> browsed(ui::Dialog& d) {
        std::vector<std::string> out;
        ui::BrowseSource& src = *d.item("oBrowse")->source;
        // The position counts from 1 and is put back at the end: from row 3, the top and a skip of
        // 2 lead to row 3 again.
        const long at = src.pos();
        src.goTop();
        if (!src.atEnd())
            for (const auto& r : src.rows(static_cast<int>(src.lastPos()))) out.push_back(xb::alltrim(r.at(0)));
        src.goTop();
        src.skip(at - 1);
        return out;
    }
};

}  // namespace veq::test
