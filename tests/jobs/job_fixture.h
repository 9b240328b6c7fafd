#pragma once
// A small job master for the job tests: VORDAT and PERSDAT made by code with the
// catalogue's index files in F:\STAMM\, opened shared in work areas 7 and 9 as the master
// set opens them, and the offer folder F:\ANGEBOT\ as the folder of the current kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/areas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/session.h"
#include "state/jobcontext.h"
#include "jobs/jobsactions.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/seekpass.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq::test {

// One job: number, customer, short name, project, date and the offer status letter.
struct Job {
    int nr;
    std::string persnr;
    std::string kurzname;
    std::string projekt;
    xb::Date datum;
    std::string a = "N";
    std::string r = "N";
    Row extra = {};  // further fields, over the ones above
};

inline Row jobRow(const Job& j) {
    Row row = {{"VORGANG", xb::Value(j.nr, 0)}, {"PERSNR", xb::Value(j.persnr)},   {"KURZNAME", xb::Value(j.kurzname)},
               {"PROJEKT", xb::Value(j.projekt)}, {"DATUM", xb::Value(j.datum)},    {"UPDATE", xb::Value(j.datum)},
               {"A", xb::Value(j.a)},             {"R", xb::Value(j.r)},           {"V", xb::Value(std::string("N"))},
               {"L", xb::Value(std::string("N"))}, {"G", xb::Value(std::string("N"))}};
    for (const auto& [field, value] : j.extra) row[field] = value;
    return row;
}

inline xb::Date day(int d, int m, int y) { return xb::Date::fromYmd(y, m, d); }

class JobFixture : public ::testing::Test {
protected:
    Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    std::filesystem::path angebot = inst.folder("ANGEBOT");
    dbf::Workspace& ws = dbf::workspace();

    JobFixture() {
        registerJobsActions(actionTable());
        g<JobContext>() = JobContext{};
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().angpfad = g<Session>().uverz = "F:\\ANGEBOT\\";
        g<DocumentContext>().vor = "A";
        g<DocumentContext>().wnr7 = "H1107";
    }
    ~JobFixture() override { g<JobContext>() = JobContext{}; }

    void makeJobs(const std::vector<Job>& jobs, const std::vector<Row>& customers = {}) {
        std::vector<Row> rows;
        for (const Job& j : jobs) rows.push_back(jobRow(j));
        makeCatalogueTable(stamm, "VORDAT", rows);
        makeCatalogueTable(stamm, "PERSDAT", customers);
        openMasters();
    }
    void openMasters() {
        ws.select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 3, 0, g<Folders>().stpfad, {"PERSDAT", "PERSKURZ", "PERSDAT2"}));
        ws.select(area::VORDAT);
        ASSERT_TRUE(netopen("VORDAT", "S", 5, 0, g<Folders>().stpfad, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}));
    }
    // The folders of the five kinds and the archive, made.
    void kindFolders() {
        g<Folders>().vorpfad = inst.driveFolder("VORGANG");
        g<Folders>().recpfad = inst.driveFolder("RECHNUNG");
        g<Folders>().lvzpfad = inst.driveFolder("LV");
        g<Folders>().gutpfad = inst.driveFolder("GUTSCHR");
        g<Folders>().archpfad = inst.driveFolder("ARCHIV");
    }
    // An empty document table (and its index) of kind `letter` for job `nr` in `folder`
    // ("VORGANG", "ARCHIV\REC" …, below drive F:).
    void document(const std::string& folder, const std::string& letter, int nr) {
        const std::string stem = letter + std::to_string(nr);
        testsupport::makeTable(inst.folder(folder) / (stem + ".DBF"), {{"APOS", 'N', 6, 0}}, {},
                               {{stem + ".NTX", "apos"}});
    }
    std::string letter(int nr, const char* field) {
        jobs().setOrder(1);
        jobs().seek(testsupport::seekPass(), xb::Value(nr));
        return jobs().fieldGet(field).text();
    }
    dbf::WorkArea& jobs() { return ws.area(area::VORDAT); }
    // The job counter VNR as another reader sees it.
    double counter() {
        dbf::Workspace other;
        dbf::WorkArea& f = other.select(1);
        f.open((stamm / "fikonst1.dbf").string(), "F", dbf::OpenMode::ReadOnly);
        f.goTop();
        return f.fieldGet("VNR").number();
    }
    dbf::WorkArea& customers() { return ws.area(area::PERSDAT); }
    double current() { return jobs().eof() ? 0 : jobs().fieldGet("VORGANG").number(); }

    // An offer document of a job in the offer folder, with or without its index.
    std::filesystem::path offer(int nr, bool withIndex) {
        const std::filesystem::path file = angebot / ("A" + std::to_string(nr) + ".DBF");
        testsupport::makeTable(file, {{"APOS", 'N', 6, 0}, {"ARTSCH", 'C', 15, 0}},
                               {{xb::Value(200, 0), xb::Value(std::string("ZWEI"))},
                                {xb::Value(100, 0), xb::Value(std::string("EINS"))}},
                               withIndex ? std::vector<testsupport::IndexFile>{{"A" + std::to_string(nr) + ".NTX", "apos"}}
                                         : std::vector<testsupport::IndexFile>{});
        return file;
    }
};

// The text lines of a message window, without the help-id line above them.
inline std::vector<std::string> shownLines(const ui::headless::MessageExpectation& m) {
    const auto& all = m.lines();
    return all.empty() ? all : std::vector<std::string>(all.begin() + 1, all.end());
}

// The job numbers a browse lists, from its first row, leaving its current row.
inline std::vector<int> listed(ui::Dialog& d, const std::string& browse) {
    std::vector<int> nrs;
    ui::Item* b = d.item(browse);
    if (!b || !b->source || b->source->atEnd()) return nrs;
    const long at = b->source->phyPos();
    b->source->goTop();
    if (b->source->atEnd()) return nrs;
    do {
        nrs.push_back(static_cast<int>(xb::val(b->source->row()[0]).value));
    } while (b->source->skip(1) == 1);
    b->source->goTop();
    while (b->source->phyPos() != at && b->source->skip(1) == 1) {
    }
    return nrs;
}

}  // namespace veq::test
