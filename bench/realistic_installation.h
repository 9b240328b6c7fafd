#pragma once
// The installation the long runs are measured on: a fresh installation made by the
// installation tool, filled deterministically with customers, jobs (each with its job
// list) and archived jobs with their archived customers. The counts are the caller's;
// every value follows from the record's number, so two runs measure the same data.
#include <filesystem>
#include <functional>
#include <string>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "tables/neudat.h"
#include "xb/date.h"
#include "xb/number.h"

namespace bench {

struct RealisticCounts {
    int customers = 50000;
    int jobs = 20000;
    int archivedJobs = 2000;
    int archivedCustomers = 2000;
};

class RealisticInstallation {
public:
    explicit RealisticInstallation(const RealisticCounts& counts) : counts_(counts) {
        veq::varinit();
        dbf::workspace().setHideDeleted(true);
        dbf::workspace().closeAll();
        const std::string& st = veq::g<veq::Folders>().stpfad;
        const std::string& stamm = veq::g<veq::Folders>().avstammpfad;
        fill("PERSDAT", st, counts.customers, [](dbf::WorkArea& a, int n) { customer(a, n); });
        fill("VORDAT", st, counts.jobs, [](dbf::WorkArea& a, int n) { job(a, n); });
        fill("APERSDAT", stamm, counts.archivedCustomers, [](dbf::WorkArea& a, int n) { customer(a, n); });
        fill("AVORDAT", stamm, counts.archivedJobs, [](dbf::WorkArea& a, int n) { job(a, 50000 + n); });
    }

    // The customer number of record n, as PERSNR stores it ("123  ").
    static std::string persnr(int n) { return std::to_string(n); }
    static void customer(dbf::WorkArea& a, int n) {
        static const char* names[] = {"MEIER", "ABEL", "ZANDER", "BAUER", "KOCH", "SCHULZ", "WAGNER", "BECKER"};
        a.fieldPut("PERSNR", xb::Value(persnr(n)));
        a.fieldPut("KURZNAME", xb::Value(std::string(names[n % 8]) + std::to_string(n)));
        a.fieldPut("ADR1", xb::Value("Kunde " + std::to_string(n)));
        a.fieldPut("ORT", xb::Value(std::string("Musterstadt")));
        a.fieldPut("PLZ", xb::Value(std::to_string(10000 + n % 89999)));
    }
    static void job(dbf::WorkArea& a, int number) {
        a.fieldPut("VORGANG", xb::Value(number, 0));
        a.fieldPut("PERSNR", xb::Value(persnr(1 + (number * 7919) % 50000)));
        a.fieldPut("KURZNAME", xb::Value("KUNDE" + std::to_string(number % 5000)));
        a.fieldPut("PROJEKT", xb::Value("Projekt " + std::to_string(number)));
        a.fieldPut("DATUM", xb::Value(xb::Date::fromYmd(2000, 1, 1) + (number * 37) % 11000));
        a.fieldPut("V", xb::Value(std::string("J")));
    }
    // A document of `lines` priced lines in `folder`, with its index.
    static void document(const std::string& name, const std::string& folder, int lines) {
        dbf::workspace().select(0);
        veq::neudat(name, folder, "APOS", "SATZAUF");
        dbf::WorkArea& a = dbf::workspace().current();
        for (int i = 1; i <= lines; ++i) {
            a.appendBlank();
            a.fieldPut("APOS", xb::Value(i * 100, 0));
            a.fieldPut("ARTSCH", xb::Value("ART" + std::to_string(i)));
            a.fieldPut("ARTTEXT1", xb::Value("Mantelleitung NYM 3x1,5 Nr. " + std::to_string(i)));
            a.fieldPut("MENGE", xb::Value(i % 20, 2));
            a.fieldPut("BPREIS", xb::Value(12.5, 2));
            a.fieldPut("MIN", xb::Value(15.0, 3));
            a.fieldPut("PMIN", xb::Value(1.0, 4));
            a.fieldPut("GA", xb::Value(std::string("N")));
        }
        a.close();
    }
    // Appends `count` records written by `fill` to the catalogue's table `name` in
    // `folder`, then builds its index files.
    static void fill(const char* name, const std::string& folder, int count,
                     const std::function<void(dbf::WorkArea&, int)>& write) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        a.open(os::native(veq::netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
        for (int n = 1; n <= count; ++n) {
            a.appendBlank();
            write(a, n);
        }
        a.commit();
        if (const veq::TableDef* def = veq::findTable(name))
            for (const auto& ix : def->indexes)
                a.createIndex(os::native(veq::netpath(veq::indexFileName(ix, ""), folder) + ".NTX"),
                              std::string(veq::indexKey(ix, veq::KeyOptions{})), false, ix.descending);
        a.close();
    }

    const RealisticCounts& counts() const { return counts_; }

private:
    veq::test::FrameInstallation inst_;
    RealisticCounts counts_;
};

}  // namespace bench
