// The print entry: the run plan of every switching mode, what it answers, the PDF
// route through the engine, and the target names.
#include <fstream>
#include <functional>
#include <sstream>

#include "print/pkorval.h"
#include "print/printerf.h"
#include "print_fixture.h"
#include "state/areas.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "ui/headless/script.h"

namespace veq {
namespace {

// One run as a line: form, printer, destination, pages, copies, errors, mode.
std::string line(const ReportRun& r) {
    // The comparison takes as many characters from the right as each name has, 10 for "rechs2.rrw"
    // and 8 for "rech.rrw", so the folder drops out. A form of another name keeps its full path.
    const std::string form = xb::right(r.form, 10) == "rechs2.rrw" ? "F2" : xb::right(r.form, 8) == "rech.rrw" ? "F1" : r.form;
    std::ostringstream o;
    // The suffixes appear only for a run that departs from the defaults (errors shown, mode -1),
    // which keeps the plan table below short.
    o << form << " " << r.printer << " " << r.dest << " " << r.beginPage << "-" << r.endPage << " x" << r.copies
      << (r.errorsOff ? " errors-off" : "") << (r.mode != -1 ? " mode" + std::to_string(r.mode) : "");
    return o.str();
}

// Sets up three printers and records the runs in rec_, so a plan can be compared as text without a
// printout.
class PrintEntry : public test::PrintInstallation {
protected:
    void SetUp() override {
        PrintInstallation::SetUp();
        test::setPrinters("HP1", "HP2", "HP3");
        // The two preview switches differ on purpose: a run under the first shows "P" as its
        // destination, one under the second "D", so the plan tells which switch was used.
        g<PrintOptions>().vorschau1 = "N";
        g<PrintOptions>().vorschau2 = "J";
        g<PrintOptions>().vvar = "ANA";  // no preparation notice
        recordRuns();
    }
    // The recorded runs in the order they were made; that order is part of what the plan checks.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& r : rec_.runs) out.push_back(line(r));
        return out;
    }
};

// Each row gives the mode (schacht), rkopie, the pass, the number of copies and the runs expected.
// With rkopie "J" the copies wait for pass 2; with "N" pass 1 makes them too.
TEST_F(PrintEntry, RunPlanOfEveryModeAndPass) {
    struct Case {
        const char* mode;
        const char* rkopie;
        double durchlauf, n;
        std::vector<std::string> runs;
    };
    // Page 1 alone on the first form; the modes that split a document print the rest from page 2
    // on the second form.
    const std::string a1 = "F1 laser-1 P 1-1 x1";
    // Mode "K" with 3 copies and rkopie "N" runs the first form once and the second form 3 - 1 = 2
    // times. With rkopie "J" the same two copies come in pass 2, and with 1 copy that pass has 1 -
    // 1 = 0 runs. Mode "N" has no second form: its pass 2 stays on laser-1 but follows the second
    // preview switch, hence "D". The unknown mode "X" prints the whole first form once.
    const Case cases[] = {
        {"K", "N", 1, 1, {"F1 laser-1 P 1-999 x1"}},
        {"K", "N", 1, 3, {"F1 laser-1 P 1-999 x1", "F2 laser-2 D 1-999 x2"}},
        {"K", "J", 1, 3, {"F1 laser-1 P 1-999 x1"}},
        {"K", "J", 2, 1, {}},
        {"K", "J", 2, 3, {"F2 laser-2 D 1-999 x2"}},
        {"J", "N", 1, 3, {"F1 laser-1 P 1-1 x3 errors-off", "F2 laser-2 D 2-999 x3 errors-off"}},
        {"J", "J", 1, 2, {a1, "F2 laser-2 D 2-999 x1 mode1"}},
        {"J", "J", 2, 1, {}},
        {"J", "J", 2, 3, {"F2 laser-2 D 1-999 x2"}},
        {"1", "N", 1, 1, {a1 + " errors-off", "F2 laser-2 D 2-999 x1 errors-off"}},
        {"1", "N", 1, 2, {a1 + " errors-off", "F2 laser-2 D 2-999 x1 errors-off", "F2 laser-2 D 1-999 x1"}},
        {"1", "J", 1, 2, {a1 + " errors-off", "F2 laser-2 D 2-999 x1 errors-off"}},
        {"1", "J", 2, 1, {}},  // no copy of a single copy
        {"D", "J", 1, 2, {a1 + " errors-off", "F2 laser-2 D 2-999 x1 errors-off"}},
        {"D", "J", 2, 1, {}},
        {"D", "N", 1, 1, {a1, "F2 laser-2 D 2-999 x1"}},
        {"D", "N", 1, 2, {a1, "F2 laser-2 D 2-999 x1", "F2 laser-3 D 1-999 x1"}},
        {"N", "J", 1, 2, {"F1 laser-1 P 1-999 x1"}},
        {"N", "J", 2, 1, {}},
        {"N", "J", 2, 3, {"F1 laser-1 D 1-999 x2"}},
        {"N", "N", 1, 2, {"F1 laser-1 P 1-999 x2"}},
        {"X", "N", 1, 1, {"F1 laser-1 P 1-999 x1"}},
    };
    for (const Case& c : cases) {
        g<PrintOptions>().schacht = c.mode;
        g<PrintOptions>().rkopie = c.rkopie;
        g<PrintOptions>().durchlauf = c.durchlauf;
        g<PrintOptions>().kopiezahl = c.n;
        // The recorder adds up over calls, so each row starts with an empty list.
        rec_.runs.clear();
        // True also for the rows without runs: a second pass with no copies to make is no failure.
        // Zero copies in the first pass is one, as the test of the false answers shows.
        EXPECT_TRUE(rrdruck("rech", "M")) << c.mode;
        EXPECT_EQ(lines(), c.runs) << "mode " << c.mode << " rkopie " << c.rkopie << " pass " << c.durchlauf
                                   << " copies " << c.n;
        for (const auto& r : rec_.runs) EXPECT_EQ(r.dataDir, "F:\\LISTEN\\");
    }
}

TEST_F(PrintEntry, SecondFormNamedOrMissing) {
    g<PrintOptions>().schacht = "1";
    // The third argument names the second form. Mode "1" needs one for the pages from 2 on, so it
    // shows up as the second run.
    rrdruck("rech", "M", "anders");
    ASSERT_EQ(rec_.runs.size(), 2u);
    EXPECT_EQ(rec_.runs[1].form, "F:\\FORMS\\anders.rrw");  // used untested
    // Without a third argument the second form is the first one's name with "s2" added. Once that
    // file is gone, the first form serves for both runs.
    std::filesystem::remove(inst_.folder("FORMS") / "rechs2.rrw");
    rec_.runs.clear();
    rrdruck("rech", "M");
    EXPECT_EQ(rec_.runs[1].form, "F:\\FORMS\\rech.rrw");
}

TEST_F(PrintEntry, AnswersFalseAndRestoresOptionsWhenNothingPrinted) {
    g<PrintOptions>().schacht = "K";
    g<PrintOptions>().kopiezahl = 2;
    // A cancelled run.
    rec_.status = 'C';
    // A cancelled run answers false and also raises bs, which stays set until someone clears it;
    // it is reset by hand before the next case.
    EXPECT_FALSE(rrdruck("rech", "M"));
    EXPECT_TRUE(g<Messages>().bs);
    // A preview closed without printing: shown, but not made.
    g<Messages>().bs = false;
    rec_.status = 'V';
    EXPECT_FALSE(rrdruck("rech", "M"));
    EXPECT_FALSE(g<Messages>().bs);
    // Runs succeed again from here on, so the false answers below come from the checks before a
    // run and not from the run itself.
    rec_.status = 'N';

    // No copies in the first pass: nothing to run, reported, and not made.
    ui::headless::Script s;
    // With any value but "ANA" here the preparation notice H9001 may appear, so it is expected
    // first and the message under test second.
    g<PrintOptions>().vvar = "XX";
    g<PrintOptions>().schacht = "N";
    g<PrintOptions>().kopiezahl = 0;
    s.message("H9001");
    auto& none = s.message("");
    rec_.runs.clear();
    EXPECT_FALSE(rrdruck("rech", "M"));
    EXPECT_TRUE(rec_.runs.empty());
    EXPECT_EQ(none.lines().back(), "Druckanzahl 0: es wurde nichts gedruckt");
    // Back to the values the last case compares at its end; it must find "K" and 2 unchanged after
    // the cancelled picker.
    g<PrintOptions>().schacht = "K";
    g<PrintOptions>().kopiezahl = 2;

    // A missing form: its message, no run, no hand-over.
    g<PrintOptions>().vvar = "XX";
    s.message("H9001");
    auto& missing = s.message("H9001");
    rec_.runs.clear();
    EXPECT_FALSE(rrdruck("fehlt", "M"));
    EXPECT_EQ(missing.lines().back(), "Das Formular fehlt existiert nicht");
    EXPECT_FALSE(g<PrintOptions>().ruebergabe);
    EXPECT_TRUE(rec_.runs.empty());

    // A printer the master lacks, and the picker cancelled: nothing printed on the
    // printer under its cursor, and the options are as before.
    g<PrintOptions>().vvar = "ANA";
    // drucker2 is "PDF" so that a change to the second printer would be noticed as well, not only
    // one to the unknown first printer.
    g<PrintOptions>().drucker1 = "FEHLT";
    g<PrintOptions>().drucker2 = "PDF";
    s.dialog("Auswahl der VEQ-Drucker").press("Abbruch");
    EXPECT_FALSE(rrdruck("rech", "M"));
    EXPECT_TRUE(rec_.runs.empty());
    EXPECT_EQ(g<PrintOptions>().drucker1, "FEHLT");
    EXPECT_EQ(g<PrintOptions>().drucker2, "PDF");
    EXPECT_EQ(g<PrintOptions>().schacht, "K");
    EXPECT_EQ(g<PrintOptions>().kopiezahl, 2);
    s.verify();
}

// Has the same installation as PrintEntry but no recorder, so the runs reach the report engine and
// its preview.
class ThroughTheEngine : public test::PrintInstallation {};

// Through the report engine: a preview for a real printer that is only looked at and
// closed has made nothing, so the printout answers "not printed" (and nothing is booked);
// the same preview printed or saved as a PDF has.
TEST_F(ThroughTheEngine, APreviewClosedWithoutPrintingIsNotPrinted) {
    // One printer, mode "N", one copy and one pass give a plan of a single run, so each call opens
    // exactly one preview.
    test::setPrinters("HP1", "---", "---");
    g<PrintOptions>().vvar = "ANA";  // no preparation notice
    g<PrintOptions>().schacht = "N";
    g<PrintOptions>().rkopie = "N";
    g<PrintOptions>().durchlauf = 1;
    g<PrintOptions>().kopiezahl = 1;
    // The lambda below holds this string by reference, so it must live until the loop is over.
    const std::string saved = (inst_.folder("LOCAL") / "gespeichert.pdf").string();
    struct Case {
        const char* what;
        std::function<void(ui::headless::PreviewExpectation&)> answer;
        bool printed;
    };
    const Case cases[] = {
        {"closed", [](ui::headless::PreviewExpectation& p) { p.close(); }, false},
        {"cancelled", [](ui::headless::PreviewExpectation& p) { p.cancel(); }, false},
        {"saved as PDF", [&saved](ui::headless::PreviewExpectation& p) { p.savePdf(saved); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g<PrintOptions>().vorschau1 = "J";
        // A new script for each answer keeps the preview expectations of one case out of the next.
        ui::headless::Script s;
        c.answer(s.preview());
        EXPECT_EQ(rrdruck("rech", "M"), c.printed);
        EXPECT_TRUE(s.done()) << s.transcript();
    }
    // Only the last case writes this file, so its presence shows that the true answer stands for
    // real output.
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
}

TEST_F(PrintEntry, PrinterMessageAnsweredTruePrintsNothing) {
    ui::headless::Script s;
    // rrdruck reads these settings from the table itself: MELDUNG 21 arrives in Messages::meldung,
    // as the end of the test checks, and brings up H9203 before the print.
    table("FIKONST8", "STAMM", {{{"MELDUNG", xb::Value(21)}, {"SCHACHT", "N"}}});
    auto& m = s.message("H9203");
    // True stops the printout here and false lets it go on, the reverse of what a yes to a print
    // question would suggest.
    m.answer(true);
    EXPECT_FALSE(rrdruck("rech", "M"));
    // The label is padded to 15 characters, so "Pfad:" is followed by 10 blanks. The printer line
    // shows the resolved name laser-1, not the key HP1.
    EXPECT_EQ(m.lines()[1], xb::padr("Pfad:", 15) + "F:\\FORMS\\rech.rrw");
    EXPECT_EQ(m.lines()[2], "Drucker1:  laser-1");
    EXPECT_TRUE(rec_.runs.empty());
    s.message("H9203").answer(false);
    EXPECT_TRUE(rrdruck("rech", "M"));
    EXPECT_EQ(rec_.runs.size(), 1u);
    EXPECT_EQ(g<Messages>().meldung, 21);
    s.verify();
}

// Characters are replaced one for one and nothing is trimmed: two blanks become two underscores.
// Umlauts and the hyphen stay.
TEST(Ctargetpruef, ReplacesWhatCannotStandInAFileName) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Rechnung 4711/24", "Rechnung_4711_24"}, {"a.b:c;d?e\"f%g\\h,i", "a_b_c_d_e_f_g_h_i"},
        {"Müller-Größe", "Müller-Größe"},        {"", ""},
        {"  ", "__"},
    };
    for (const Case& c : cases) EXPECT_EQ(ctargetpruef(c.in), c.out) << c.in;
}

// Only "PDF" in capitals, with or without trailing blanks, counts as the PDF printer; "pdf" and
// "PDF2" leave all options alone. When it counts, the additional PDF is switched off, since the
// printout is one already. Printers two and three are blanked, except that mode "D" gets "PDF" as
// its second printer, which prints the pages from 2 on.
TEST(PdfDrucker, PrinterOneExactlyPdf) {
    struct Case {
        const char* d1;
        const char* schacht;
        const char* d2;
        const char* d3;
        const char* extra;
    };
    const Case cases[] = {
        {"PDF", "N", "---     ", "---     ", "N"},
        {"PDF     ", "D", "PDF", "---     ", "N"},
        {"pdf", "D", "HP2", "HP3", "J"},
        {"PDF2", "D", "HP2", "HP3", "J"},
    };
    for (const Case& c : cases) {
        // pdfdrucker() rewrites the printers and the PDF switch, so each case starts from fresh
        // globals.
        resetGlobals();
        test::setPrinters(c.d1, "HP2", "HP3");
        g<PrintOptions>().schacht = c.schacht;
        g<PrintOptions>().pdfdrucken = "J";
        EXPECT_TRUE(pdfdrucker());
        EXPECT_EQ(g<PrintOptions>().drucker2, c.d2) << c.d1;
        EXPECT_EQ(g<PrintOptions>().drucker3, c.d3) << c.d1;
        EXPECT_EQ(g<PrintOptions>().pdfdrucken, c.extra) << c.d1;
    }
}

// The engine itself: the PDF printer writes the copy's report into the target folder.
class PdfRoute : public test::PrintInstallation {};

TEST_F(PdfRoute, PdfOnlyWritesTargetIntoItsFolder) {
    struct Case {
        const char* verz;
        const char* folder;
    };
    // The second argument picks the target folder: "M" the mail folder, "R" the PDF folder.
    for (const Case c : {Case{"M", "MAIL"}, Case{"R", "PDF"}}) {
        g<PrintOptions>().vvar = "ANA";
        test::setPrinters("PDF", "HP2", "---");
        // Set anew in each round because the call changes them: mode "K" with 3 copies comes back
        // as mode "P" with 1, so the PDF is written once.
        g<PrintOptions>().schacht = "K";
        g<PrintOptions>().kopiezahl = 3;
        g<PrintOptions>().ctarget = "Rechnung 4711/24";
        EXPECT_TRUE(rrdruck("rech", c.verz)) << c.verz;
        // The blank and the slash of "Rechnung 4711/24" both become underscores, and the extension
        // is in capitals.
        const auto pdf = inst_.folder(c.folder) / "Rechnung_4711_24.PDF";
        EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
        // The form is copied under the document's name for the run; that working copy must be gone
        // afterwards.
        EXPECT_FALSE(std::filesystem::exists(inst_.folder(c.folder) / "Rechnung_4711_24.rrw"));
        EXPECT_EQ(g<PrintOptions>().zielpfad, std::string("F:\\") + c.folder + "\\");
        EXPECT_EQ(g<PrintOptions>().schacht, "P");
        EXPECT_EQ(g<PrintOptions>().kopiezahl, 1);
        std::ifstream in(pdf, std::ios::binary);
        // The first five bytes of a PDF are its signature, which shows that the file holds a real
        // document and not just a name.
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
    }
}

// A damaged form printed as a PDF (through its working copy under the document's name)
// is named as the user finds it, the file in the forms folder, in both lines of the message.
TEST_F(PdfRoute, ADamagedFormIsNamedAsTheFormsFolderHoldsIt) {
    g<PrintOptions>().vvar = "ANA";
    test::setPrinters("PDF", "---", "---");
    g<PrintOptions>().ctarget = "Formularliste";
    // The tags are left open, so the form exists but can't be parsed; it gets past the check for a
    // missing file and fails in the engine.
    std::ofstream(inst_.folder("FORMS") / "formlist.rrw") << "<report><pageheader><text>Hallo";
    ui::headless::Script s;
    auto& told = s.message("H9200");
    EXPECT_FALSE(rrdruck("formlist", "R"));
    ASSERT_TRUE(s.done()) << s.transcript();
    ASSERT_EQ(told.lines().size(), 3u);
    EXPECT_EQ(told.lines().at(1), "Das Formular " + g<PrintOptions>().rrwpfad + "formlist.rrw kann nicht gelesen werden, es wird nichts gedruckt:");
    // rfind with position 0 matches only at the start, so the line must begin with the bare form
    // name.
    EXPECT_EQ(told.lines().at(2).rfind("formlist.rrw: ", 0), 0u) << told.lines().at(2);
    // Neither line, nor anything else the user saw, may show the working copy's name.
    EXPECT_EQ(s.transcript().find("Formularliste.rrw"), std::string::npos) << s.transcript();

    // The same through the list print, whose working copy lies in the report folder.
    ui::headless::Script list;
    // rrdruck1 makes its own working copy in another folder, so the renaming in the message has to
    // hold on this route too.
    auto& toldList = list.message("H9200");
    EXPECT_FALSE(rrdruck1("formlist", std::string("R")));
    ASSERT_TRUE(list.done()) << list.transcript();
    ASSERT_EQ(toldList.lines().size(), 3u);
    EXPECT_EQ(toldList.lines().at(1), told.lines().at(1));
    EXPECT_EQ(toldList.lines().at(2).rfind("formlist.rrw: ", 0), 0u) << toldList.lines().at(2);
}

TEST_F(PdfRoute, AdditionalPdfBesideThePrintout) {
    test::setPrinters("HP1", "HP2", "HP3");
    g<PrintOptions>().vvar = "ANA";
    g<PrintOptions>().schacht = "N";
    g<PrintOptions>().pdfdrucken = "J";
    g<PrintOptions>().ctarget = "Angebot 12";
    // Lays a PDF variant of the form, named with "p" at the end, beside the normal one.
    form("rechp", "PDF-Variante");
    const auto& rec = recordRuns();
    EXPECT_TRUE(rrdruck("rech", "M"));
    // The additional PDF comes first and the printer run second. The first run names the working
    // copy in the mail folder, not the form it was made from.
    ASSERT_EQ(rec.runs.size(), 2u);
    EXPECT_EQ(rec.runs[0].form, "F:\\MAIL\\Angebot_12.rrw");
    EXPECT_EQ(rec.runs[0].printer, "PDF");
    EXPECT_EQ(rec.runs[1].printer, "laser-1");
    // The PDF run puts its own printer in place for a while; afterwards the printers must be back,
    // or the printout itself would go to the PDF printer.
    EXPECT_EQ(g<PrintOptions>().drucker1, "HP1     ");  // as the lookup stored it, not the PDF printer
    EXPECT_EQ(xb::rtrim(g<PrintOptions>().drucker2), "HP2");
    EXPECT_EQ(g<PrintOptions>().rcopie, false);
}

class ListPrint : public test::PrintInstallation {
protected:
    // The preview switch "J" gives destination "D", HP2 resolves to laser-2, and the 3 copies go
    // into one run.
    void SetUp() override {
        PrintInstallation::SetUp();
        g<PrintOptions>().vvar = "ANA";
        g<PrintOptions>().drucker1 = "HP2";
        g<PrintOptions>().vorschau1 = "J";
        g<PrintOptions>().kopiezahl = 3;
        g<PrintOptions>().ctarget = "Artikelstamm";
    }
};

TEST_F(ListPrint, OnePrinterWithTheCopiesAndNoPages) {
    auto& rec = recordRuns();
    EXPECT_TRUE(rrdruck1("rech", "R"));
    ASSERT_EQ(rec.runs.size(), 1u);
    // Compares the whole run: pages 0-0 mean that no range was set, and the last values show that
    // errors stay on and the mode keeps its default.
    EXPECT_EQ(rec.runs[0], (ReportRun{"F:\\FORMS\\rech.rrw", "laser-2", "D", 0, 0, 3, false, -1, "F:\\LISTEN\\", {}, {}}));
    // The printer table opened for the lookup must be closed again after the print.
    EXPECT_FALSE(dbf::workspace().used(area::DRUCKTAB));

    // The choice asked for every print, and cancelled: nothing is printed.
    table("FIKONST8", "STAMM", {{{"DAUSWAHL", "J"}}});
    ui::headless::Script s;
    s.dialog("Auswahl der VEQ-Drucker").press("Abbruch");
    rec.runs.clear();
    EXPECT_FALSE(rrdruck1("rech", "R"));
    EXPECT_TRUE(rec.runs.empty());
    s.verify();
}

TEST_F(ListPrint, PdfRouteWritesIntoThePdfFolder) {
    // No recorder here, so the engine writes the file; the preview is off so that no dialog waits
    // for an answer.
    g<PrintOptions>().drucker1 = "PDF";
    g<PrintOptions>().vorschau1 = "N";
    EXPECT_TRUE(rrdruck1("rech", "R"));
    EXPECT_TRUE(std::filesystem::exists(inst_.folder("PDF") / "Artikelstamm.PDF"));
    // The list print keeps its working copy in the report folder, apart from the PDF, and removes
    // it after the run.
    EXPECT_FALSE(std::filesystem::exists(inst_.folder("REPORT") / "Artikelstamm.rrw"));
}

TEST_F(PdfRoute, AdditionalPdfWithoutFormRestoresThePrinters) {
    const auto& rec = recordRuns();
    ui::headless::Script s;
    test::setPrinters("HP1", "HP2", "HP3");
    g<PrintOptions>().pdfdrucken = "J";
    g<PrintOptions>().ctarget = "x";
    // An empty folder, so no form of this name can be found there.
    g<PrintOptions>().rrwpfad = inst_.driveFolder("LEER");
    PrintRun r;
    r.p_datei = "fehlt";
    r.p_verz = "M";
    auto& m = s.message("S9013");
    // The answer is true although no PDF was made: the missing form is told by message S9013, and
    // nothing is run.
    EXPECT_TRUE(pdfdruck(r));
    EXPECT_EQ(m.lines().back(), "Report F:\\LEER\\fehlt.rrw nicht vorhanden");
    // The early way out has to put back the printers just as a finished PDF run does.
    EXPECT_EQ(g<PrintOptions>().drucker1, "HP1");
    EXPECT_EQ(g<PrintOptions>().drucker2, "HP2");
    EXPECT_EQ(g<PrintOptions>().drucker3, "HP3");
    EXPECT_TRUE(rec.runs.empty());
    s.verify();
}

}  // namespace
}  // namespace veq
