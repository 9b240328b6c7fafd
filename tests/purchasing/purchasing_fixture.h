/*
 * Builds the global state the purchasing code works on anew for each test and puts the report
 * runtime and the action table back afterwards. The constructor of PurchasingTest registers the
 * actions, sets the variables and then opens the masters; lieferer and artikel append to those
 * open areas and so need them in use. dokument fills the document area of the same workspace,
 * while rows reads a table through a workspace of its own and leaves the program's record
 * positions alone. Print runs end up in Aufzeichnung, unless a test installs PdfLeser to have real
 * PDFs made and read.
 */
#pragma once
// A new installation made by the installation tool with the program's functions
// registered and the masters open; suppliers, articles and a job's document written by
// code, and a report runtime that records the runs instead of making them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/maskline.h"
#include "common/priceunit.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/pdftext.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {

// Keeps a copy of each run's description and makes no output. A test sets status beforehand to
// choose how the run ends.
class Aufzeichnung : public ReportRuntime {
public:
    std::vector<ReportRun> runs;
    char status = 'N';
    char run(RRREPORT& rep, const ReportRun& r) override {
        runs.push_back(r);
        // With 'C' the run plays a cancelled print: it raises the report's abort flag, if the
        // report has one, and the bs flag of the messages before returning.
        if (status == 'C') {
            if (rep.pabbruch) *rep.pabbruch = true;
            g<Messages>().bs = true;
        }
        return status;
    }
};

// The report engine itself, each list's PDF read back as text after its run.
class PdfLeser : public ReportRuntime {
public:
    // One entry for each run, an empty one if no PDF was found, so the size is also the number of
    // runs.
    std::vector<std::string> texte;
    // Clearing the runtime first makes reportRuntime() return the engine and not a replacement set
    // earlier. The pointer has to be taken before this object is installed, or run would call
    // itself without end.
    PdfLeser() {
        setReportRuntime(nullptr);
        engine_ = &reportRuntime();
    }
    char run(RRREPORT& rep, const ReportRun& r) override {
        const char status = engine_->run(rep, r);
        // The path is put together after the run from the print options as they stand then, so it
        // follows a target set during printing.
        const std::filesystem::path file = os::native(g<PrintOptions>().mailpfad + g<PrintOptions>().ctarget + ".PDF");
        texte.push_back(std::filesystem::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string());
        return status;
    }

private:
    ReportRuntime* engine_ = nullptr;
};

// A line of a job's document.
struct Zeile {
    // The first three fields are the ones a test usually gives: {"A1", "AB", "a"} sets article,
    // supplier and text, and the rest keep their defaults.
    std::string artsch, lieferer, text1;
    double menge = 0, npreis = 0;
    std::string ga = "N", m = " ", teil = "1", text2 = "";
    double pe = 0;  // the line's price unit: `npreis` is the price of so many units
};

class PurchasingTest : public ::testing::Test {
protected:
    // Declared first, so the installation exists before the constructor body uses it and outlives
    // the other members.
    FrameInstallation inst;
    // Copied before the constructor body replaces the table, so the destructor can restore what
    // was there.
    ActionTable saved = actionTable();
    ui::headless::Script script;
    Aufzeichnung druck;
    ReportRuntime* vorher = nullptr;

    PurchasingTest() {
        actionTable() = programActions();
        varinit();
        // A fixed working date keeps results that carry it independent of the clock.
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 5, 8);
        // EXPECT and not ASSERT, as a constructor cannot hold a fatal assertion; if the masters do
        // not open, the test body still runs.
        EXPECT_TRUE(datopen("S")) << script.transcript();
        vorher = setReportRuntime(&druck);
    }
    ~PurchasingTest() override {
        // The runtime is switched back while druck still exists, as members are destroyed after
        // this body.
        setReportRuntime(vorher);
        actionTable() = saved;
    }

    static void lieferer(const std::string& code, const std::string& name, const std::string& persnr,
                         const std::string& lnr) {
        dbf::WorkArea& a = dbf::workspace().area(area::LIEFDAT);
        // A failed ASSERT leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(a.used());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("LI", xb::Value(code));
        a.fieldPut("KURZNAME", xb::Value(xb::upper(name)));
        a.fieldPut("ADR1", xb::Value(name));
        a.fieldPut("PERSNR", xb::Value(persnr));
        a.fieldPut("LNR", xb::Value(lnr));
        a.commit();
        // The record lock of the append is released, so that the code under test can lock the
        // record itself.
        a.unlock();
    }
    static void artikel(const std::string& artsch, const std::string& lief, double pe) {
        dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
        ASSERT_TRUE(a.used());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("LIEFERER", xb::Value(lief));
        a.fieldPut("PE", xb::Value(pe, 0));
        a.commit();
        a.unlock();
    }
    // The job list V<job> with `lines`, open exclusive in area 8 as the job check leaves it.
    static void dokument(const std::vector<Zeile>& lines, double job = 10000) {
        // The number is formatted 10 wide and trimmed, so job 10000 gives V10000.
        const std::string name = netpath("V" + xb::alltrim(xb::str(job, 10, 0)), g<Folders>().vorpfad);
        // Closed first, so a test can call this again to replace the list.
        dbf::workspace().area(area::DOCUMENT).close();
        dbf::Table::create(os::native(name + ".DBF"), SATZAUF(40));
        dbf::WorkArea& d = dbf::workspace().area(area::DOCUMENT);
        ASSERT_TRUE(d.open(os::native(name + ".DBF"), "DOKUMENT", dbf::OpenMode::Exclusive));
        double apos = 0;
        for (const Zeile& z : lines) {
            ASSERT_TRUE(d.appendBlank());
            // Lines are numbered in steps of 100: 100, 200, 300.
            d.fieldPut("APOS", xb::Value(apos += 100, 0));
            d.fieldPut("ARTSCH", xb::Value(z.artsch));
            d.fieldPut("LIEFERER", xb::Value(z.lieferer));
            d.fieldPut("ARTTEXT1", xb::Value(z.text1));
            d.fieldPut("ARTTEXT2", xb::Value(z.text2));
            d.fieldPut("MENGE", xb::Value(z.menge, 2));
            d.fieldPut("ME", xb::Value(std::string("St")));
            if (z.pe > 1) {
                MaskLine l(d);
                // putLinePrices takes the price of one: 12.50 for 100 units is passed as 0.125,
                // which two decimals could not hold. A unit of 0 or 1 takes the other branch and
                // stores the price as it is.
                putLinePrices(l, z.pe, z.npreis / z.pe, 0);
                l.flush();
            } else {
                d.fieldPut("NPREIS", xb::Value(z.npreis, 2));
            }
            d.fieldPut("GA", xb::Value(z.ga));
            d.fieldPut("M", xb::Value(z.m));
            d.fieldPut("TEIL", xb::Value(z.teil));
        }
        d.commit();
        // Leaves the area on the first line, not on the last one appended.
        d.goTop();
    }
    static std::string datei(const std::filesystem::path& p) {
        // Binary, so that CR LF reaches the comparison unchanged. A file that cannot be opened
        // gives an empty text, not an error.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The records of a table of the catalogue's folder, as texts.
    static std::vector<std::map<std::string, std::string>> rows(const std::string& table, const std::string& folder) {
        std::vector<std::map<std::string, std::string>> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        // A table that cannot be opened gives an empty list, just like one without records; a test
        // that needs the difference must check the size.
        if (!a.open(os::native(netpath(table, folder) + ".DBF"), table, dbf::OpenMode::ReadOnly)) return out;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted()) continue;
            std::map<std::string, std::string> r;
            for (const auto& f : a.structure()) {
                const xb::Value v = a.fieldGet(f.name);
                // Numbers are written with the decimals of their field, so 25 in a field with two
                // decimals reads "25.00"; dates read as year, month and day without separators.
                r[f.name] = f.type == 'C'   ? xb::alltrim(v.text())
                            : f.type == 'D' ? xb::dtos(v.date())
                            : f.type == 'L' ? (v.logical() ? "T" : "F")
                                            : xb::alltrim(xb::str(v.number(), 20, f.dec));
            }
            out.push_back(r);
        }
        return out;
    }
};

// A line of a UGL file as written: the record filled to 198 characters, CR LF.
inline std::string uglZeile(const std::string& satz) { return xb::padr(satz, 198) + "\r\n"; }

}  // namespace veq::test
