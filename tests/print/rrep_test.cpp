// The report wrapper over the engine: runs, refusals and the messages they give.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "print/rrep.h"
#include "report/run.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/backend.h"

namespace veq {
namespace {

// Stands in for the user interface: keeps each message box for inspection, answers it with true,
// and gives every preview the answer set beforehand. The other calls do nothing.
class Recorder : public ui::Backend {
public:
    std::vector<ui::MessageBox> boxes;
    void run(ui::Dialog&) override {}
    void show(ui::Dialog&) override {}
    void close(ui::Dialog&) override {}
    bool messageBox(const ui::MessageBox& box) override {
        boxes.push_back(box);
        return true;
    }
    std::vector<std::string> fileDialog(const ui::FileDialog&) override { return {}; }
    std::optional<std::string> fontPicker(const std::string&) override { return std::nullopt; }
    // Must be set before RunReport, which asks for it during the run.
    ui::PreviewAnswer answer;
    ui::PreviewAnswer preview(const ui::Preview&) override { return answer; }
};

class RrepTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        // The backend is global, so the one in place is remembered here and put back in TearDown;
        // otherwise it would point to a recorder that no longer exists.
        previous_ = ui::setBackend(&recorder_);
        std::random_device rd;
        // The random suffix keeps test processes running at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("veq_rrep_" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        form_ = (dir_ / "gruss.rrw").string();
        // The unnamed stream closes at the end of the statement, so the form is complete on disk
        // before a test opens it.
        std::ofstream(form_) << "<report><pageheader><text>Hallo Welt</text></pageheader></report>";
    }
    void TearDown() override {
        ui::setBackend(previous_);
        std::filesystem::remove_all(dir_);
    }
    // The message lines after the id line.
    std::string message(std::size_t i) const { return recorder_.boxes.at(i).lines.at(1); }

    Recorder recorder_;
    ui::Backend* previous_ = nullptr;
    std::filesystem::path dir_;
    std::string form_;
};

TEST_F(RrepTest, ARunAsThePrintEntryMakesIt) {
    RRREPORT rep;
    // Starts as true so that the run has to clear it.
    bool pabbruch = true;
    rep.pabbruch = &pabbruch;
    rep.Create(form_, "", "P");
    rep.setPrinter("PDF");
    EXPECT_EQ(rep.setDataDir(dir_.string()), 1);
    rep.setBeginPage(1);
    rep.setEndPage(999);
    // Zero copies are raised to 1, as the check on copies() shows.
    rep.setCopies(0);
    rep.setDisplayErrors(0);
    rep.setOutputFile((dir_ / "gruss.pdf").string());
    EXPECT_EQ(rep.run()->copies(), 1);
    EXPECT_EQ(rep.getEndPage(), 999);
    EXPECT_EQ(rep.RunReport(-1), 1);
    EXPECT_FALSE(pabbruch);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "gruss.pdf"));
    EXPECT_TRUE(recorder_.boxes.empty());
    // A second Destroy must do no harm, and run() is null from then on.
    rep.Destroy();
    rep.Destroy();
    EXPECT_EQ(rep.run(), nullptr);
}

// The engine's messages only above 20, counted; a form that can't be read (missing or
// damaged) is told at every setting, with its name.
TEST_F(RrepTest, MessagesOnlyAboveTwentyAndCountedAnUnreadableFormAlways) {
    g<Messages>().meldung = 0;
    std::vector<std::pair<std::string, int>> seen;
    RRREPORT rep;
    // The block gets every error whatever meldung says; the setting governs only the boxes and the
    // count.
    rep.ErrorCodeBlock = [&](const std::string& text, int code) { seen.emplace_back(text, code); };
    const std::string damaged = (dir_ / "kaputt.rrw").string();
    std::ofstream(damaged) << "<report><pageheader><text>Hallo";
    for (const std::string& form : {(dir_ / "fehlt.rrw").string(), damaged}) {
        const std::size_t before = recorder_.boxes.size();
        rep.Create(form, "", "P");
        ASSERT_EQ(recorder_.boxes.size(), before + 1) << form;
        EXPECT_EQ(message(before), "Das Formular " + form + " kann nicht gelesen werden, es wird nichts gedruckt:");
        EXPECT_EQ(rep.RunReport(-1), 0);
    }
    // Two forms with two errors each, one from Create and one from RunReport on the form that did
    // not open.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].second, report::kFormUnreadable);
    EXPECT_EQ(g<Messages>().errorcount, 0);
    recorder_.boxes.clear();

    // 21 is the lowest setting that shows the engine's messages, and the count starts at 1 because
    // nothing was counted at 0.
    g<Messages>().meldung = 21;
    g<Messages>().wz = 2;
    rep.Create((dir_ / "fehlt.rrw").string(), "", "P");
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    // seen[4] is the fifth error, the one from this Create; the box shows at most its first 120
    // characters.
    EXPECT_EQ(message(0), "Meldung Report: 1:  " + seen[4].first.substr(0, 120));
    EXPECT_EQ(message(0).rfind("Meldung Report: 1:  fehlt.rrw: ", 0), 0u);
    EXPECT_EQ(recorder_.boxes[0].helpId, "H9200    ");
    EXPECT_EQ(recorder_.boxes[0].wait, 12);
    EXPECT_EQ(g<DialogState>().wnr, "H9200    ");

    // A run without an open form fails too, and counts on.
    EXPECT_EQ(rep.RunReport(-1), 0);
    ASSERT_EQ(recorder_.boxes.size(), 2u);
    EXPECT_EQ(message(1), "Meldung Report: 2:  kein Formular geöffnet");
}

TEST_F(RrepTest, RefusedSettingsAndFailedRunsAreReported) {
    g<Messages>().meldung = 30;
    RRREPORT rep;
    rep.Create(form_, "", "P");
    rep.setBeginPage(0);
    // Each refused setting is reported and the old value stays: page 0 and destination "X" are
    // turned down, and "P" remains.
    rep.setOutputDest("X");
    EXPECT_EQ(rep.outputDest(), "P");
    EXPECT_EQ(rep.setDataDir((dir_ / "fehlt").string()), 0);
    // An unknown printer is not noticed here but only when the run reaches it.
    rep.setPrinter("KEIN_SOLCHER_DRUCKER");
    // 1 although nothing was printed: the return value tells that the form was laid out, not that
    // the output succeeded.
    EXPECT_EQ(rep.RunReport(-1), 1);  // laid out, then refused by the printer
    // Three refused settings, then two boxes for the failed run. The engine's own box at index 3
    // carries no number, so the wrapper's box at index 4 is number 4.
    ASSERT_EQ(recorder_.boxes.size(), 5u);
    EXPECT_EQ(message(0), "Meldung Report: 1:  Anfangsseite 0 ungültig");
    EXPECT_EQ(message(1), "Meldung Report: 2:  Ausgabeziel \"X\" unbekannt");
    // A failed run is shown by the engine itself first, then by the wrapper.
    EXPECT_EQ(recorder_.boxes[3].title, "Report");
    EXPECT_EQ(recorder_.boxes[3].lines, std::vector<std::string>{"Drucker KEIN_SOLCHER_DRUCKER nicht gefunden"});
    EXPECT_EQ(message(4), "Meldung Report: 4:  Drucker KEIN_SOLCHER_DRUCKER nicht gefunden");
}

TEST_F(RrepTest, CancelledPreviewSetsTheCancelFlags) {
    g<Messages>().meldung = 21;
    recorder_.answer = {ui::PreviewAnswer::Cancelled, {}};
    RRREPORT rep;
    bool pabbruch = false;
    rep.pabbruch = &pabbruch;
    rep.Create(form_, "", "D");
    EXPECT_EQ(rep.outputDest(), "D");
    // A cancelled preview also returns 1, so a caller learns of it only through pabbruch and bs.
    EXPECT_EQ(rep.RunReport(-1), 1);
    EXPECT_TRUE(pabbruch);
    EXPECT_TRUE(g<Messages>().bs);
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    EXPECT_EQ(message(0), "Meldung Report: 1:  Ausgabe vom Benutzer abgebrochen");

    // Seen to the end: nothing reported, the flag cleared again.
    recorder_.answer = {ui::PreviewAnswer::Closed, {}};
    EXPECT_EQ(rep.RunReport(-1), 1);
    EXPECT_FALSE(pabbruch);
    EXPECT_EQ(recorder_.boxes.size(), 1u);
}

TEST_F(RrepTest, WithoutEngineOrFormName) {
    g<Messages>().meldung = 21;
    std::vector<int> codes;
    RRREPORT rep;
    rep.ErrorCodeBlock = [&](const std::string&, int code) { codes.push_back(code); };
    // There is no engine before Create, so the call is reported with code 8001 instead of reaching
    // for one.
    rep.setPrinter("PDF");  // before Create
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], 8001);
    EXPECT_EQ(message(0), "Meldung Report: 1:  ungültiger DLL Aufruf");

    // The engine is created but holds no form, so run() is not null while isOpen() is false.
    rep.Create();  // no form name: nothing opened, nothing reported
    EXPECT_EQ(codes.size(), 1u);
    ASSERT_NE(rep.run(), nullptr);
    EXPECT_FALSE(rep.run()->isOpen());

    // The names given at construction serve a Create without arguments.
    RRREPORT kept(form_, "", "P");
    kept.Create();
    ASSERT_NE(kept.run(), nullptr);
    EXPECT_TRUE(kept.run()->isOpen());
}

}  // namespace
}  // namespace veq
