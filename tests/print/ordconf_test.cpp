// The order confirmation and the delivery note of one job, printed end to end to PDF on
// a new installation, and the ways they stop without writing anything.
#include "offer_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "data/workstation.h"
#include "dbf/crash_fixture.h"
#include "os/syncs.h"

#include "lookup/numsuch.h"
#include "print/aufbest.h"
#include "print/aufmlist.h"
#include "common/printoutnames.h"
#include "print/stcklist.h"
#include "print/liefer.h"
#include "print/liefmask.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "support/titleshapes.h"

namespace veq {
namespace {

using test::OfferInstallation;
namespace fs = std::filesystem;

// Title of both the job dialog and the header page of the confirmation, so a test scripts it twice
// in a row: the first entry takes the job number, the second the header fields. The delivery
// note's two dialogs share the title below in the same way.
constexpr const char* kAb = "Ausdruck einer Auftragsbestätigung";
constexpr const char* kLs = "Ausdruck Lieferschein";

class Printouts : public OfferInstallation {
protected:
    // Sixty unnumbered lines of 2 x 10.00, so the net is 1.200,00. That is long enough to break
    // the page, which the tests for the carry-over and for "Seite 2 von 2" depend on.
    static std::vector<Line> sixtyPositions() {
        std::vector<Line> lines;
        for (int n = 1; n <= 60; ++n) lines.push_back(position(n, 2, 10.00));
        return lines;
    }
};

class OrderConfirmation : public Printouts {
protected:
    void SetUp() override {
        Printouts::SetUp();
        // The customer's terms: 3 % within 10 days.
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        // The terms go into the record at the top of the customer table. With the print date
        // 05.03.2024 the 10 days give the 15.03.2024 that the printed discount line is checked
        // for.
        k.goTop();
        ASSERT_TRUE(k.lockRecord());
        k.fieldPut("SKSATZ1", xb::Value(3.0, 1));
        k.fieldPut("SKZEIT1", xb::Value(10.0, 0));
        k.unlock();
        k.commit();
    }
};

TEST_F(OrderConfirmation, WithCashDiscountPrintsTheTermsAndIsRecorded) {
    document("A", sixtyPositions());
    // Answering "J" to skzeige brings up one more dialog, "Ausdruck AB", before the output; a
    // script that leaves the field alone must not expect it. The message and the preview follow,
    // then the closing question.
    s.dialog(kAb).type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog(kAb).type("annummer", "AB-2024-9").type("skzeige", "J").key(ui::key::PgDn);
    s.dialog("Ausdruck AB").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Druck Auftragsbestätigung").type("antwort", "N").key(ui::key::Enter);
    aufbest();
    ASSERT_TRUE(s.done()) << s.transcript();
    // The lines come without numbers, so the printout numbers them itself, exactly once.
    EXPECT_EQ(numberings, 1);
    // The file name is "AB" followed by the confirmation's own number, here the one typed: "AB" +
    // "AB-2024-9".
    const std::string text = pdf("ABAB-2024-9");
    // 60 x 2 x 10.00 = 1.200,00 net, 19 % of it 228,00, together 1.428,00. The discount line uses
    // the terms put into the customer record by SetUp.
    for (const char* shown : {"Auftragsbestätigung", "AB-2024-9", "Übertrag", "Nettobetrag", "1.200,00", "19,0 %",
                              "228,00", "1.428,00", "Bei Zahlung bis 15.03.2024 abzüglich 3,0 % Skonto",
                              "Wir freuen uns auf Ihren Auftrag."})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("Angebotsbindung"), std::string::npos) << text;
    EXPECT_EQ(jobText("AB"), "D");
    EXPECT_EQ(jobText("ABNR"), "AB-2024-9");
    EXPECT_EQ(job("ABDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    // The flag must be down again once the printout is over, as it lives in shared state that
    // outlasts the call.
    EXPECT_FALSE(g<DocumentContext>().num);
}

// The offer printed just before binds the customer until 19.03.2024; the confirmation
// of the order printed next, on the offer's own form (the firm named none for it),
// carries no validity date of its own or of the offer.
TEST_F(OrderConfirmation, TheOffersValidityDateDoesNotReachTheConfirmation) {
    // The empty form name is set before either printout, so that offer and confirmation run
    // through the same form. With a form of its own, the confirmation could lack the validity line
    // merely because that form has none.
    setting("FIKONST7", {{"V711", ""}});
    document("A", sixtyPositions());
    confirmPass("Ausdruck Angebot");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    // The offer must really show the date first; otherwise its absence from the confirmation below
    // would prove nothing.
    ASSERT_NE(pdf("A42").find("Angebotsbindung bis 19.03.2024"), std::string::npos);
    s.dialog(kAb).type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog(kAb).type("annummer", "AB-2024-9").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Druck Auftragsbestätigung").type("antwort", "N").key(ui::key::Enter);
    aufbest();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("ABAB-2024-9");
    EXPECT_NE(text.find("Auftragsbestätigung"), std::string::npos) << text;
    // Label and date are looked for separately, since either could be carried over without the
    // other.
    EXPECT_EQ(text.find("Angebotsbindung"), std::string::npos) << text;
    EXPECT_EQ(text.find("19.03.2024"), std::string::npos) << text;
}

// Another workstation holds the firm's counter record (it draws an invoice number): the
// confirmation reads its payment terms there without a lock, and prints at once.
TEST_F(OrderConfirmation, PrintsWhileAnotherWorkstationDrawsANumber) {
    document("A", sixtyPositions());
    // The lock is on record 1 of FIKONST1.DBF. The object is a local of the test, so it outlives
    // the call of aufbest() and the whole printout runs against the held record.
    test::OtherWorkstation other(
        test::OtherWorkstation::locksRecord(os::native(g<Folders>().stpfad + "FIKONST1.DBF"), 1));
    // Without a lock really held the printout would meet no obstacle, and the test would pass for
    // nothing.
    ASSERT_TRUE(other.held());
    s.dialog(kAb).type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog(kAb).type("annummer", "AB-2024-9").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Druck Auftragsbestätigung").type("antwort", "N").key(ui::key::Enter);
    aufbest();
    ASSERT_TRUE(s.done()) << s.transcript();
    // The typed number in the job shows that the printout got through to recording, not just past
    // the reading of the terms.
    EXPECT_EQ(jobText("ABNR"), "AB-2024-9");
}

// A preview cancelled: no output, so the job is not written back and no number used.
TEST_F(OrderConfirmation, ACancelledPreviewWritesNothingBack) {
    document("A", sixtyPositions());
    s.dialog(kAb).type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog(kAb).type("annummer", "AB-2024-9").key(ui::key::PgDn);
    s.message("H9001");
    // Cancelling the preview does not end the dialogue: the closing question still comes and has
    // to be answered in the script.
    s.preview().cancel();
    s.dialog("Druck Auftragsbestätigung").type("antwort", "N").key(ui::key::Enter);
    aufbest();
    ASSERT_TRUE(s.done()) << s.transcript();
    // Status "J" and number "AB-7" read together; the typed "AB-2024-9" is dropped along with the
    // output.
    EXPECT_EQ(jobText("AB") + jobText("ABNR"), "JAB-7");  // as the job had them
}

// A target sum runs the balancing check first; the cash discount answered stays.
TEST_F(OrderConfirmation, ATargetSumKeepsTheCashDiscount) {
    dbf::WorkArea& v = dbf::workspace().area(area::VORDAT);
    v.goTop();
    ASSERT_TRUE(v.lockRecord());
    // The target sum in the job is what sets off the balancing. The lines below make 900.00 +
    // 50.00 = 950.00, so the "R" line has to take up the missing 50.00 and the net becomes
    // 1.000,00.
    v.fieldPut("SUMSATZ", xb::Value(1000.0, 2));
    v.unlock();
    v.commit();
    document("A", {position(1, 1, 900.00), position(2, 1, 50.00, "R")});
    s.dialog(kAb).type("nummerdf", "42").key(ui::key::PgDn);
    // No number is typed here, so the job's own "AB-7" stands and the file read below is "ABAB-7".
    s.dialog(kAb).type("skzeige", "J").key(ui::key::PgDn);
    s.dialog("Ausdruck AB").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Druck Auftragsbestätigung").type("antwort", "N").key(ui::key::Enter);
    aufbest();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("ABAB-7");
    for (const char* shown : {"1.000,00", "abzüglich 3,0 % Skonto"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// The check returns whether the answer is allowed and writes the form that goes with it into its
// last argument: the second form for "J", the first for "N". The name is filled up with blanks to
// eight characters, so "euro1" gets three and "Angebot" one. A blank answer is refused like a
// wrong letter.
TEST_F(OrderConfirmation, TheCashDiscountFieldTakesJOrNAndShowsItsForm) {
    std::string shown = "Angebot ";
    EXPECT_FALSE(abskpruef("X", "Angebot", "euro1", shown));
    EXPECT_FALSE(abskpruef(" ", "Angebot", "euro1", shown));
    EXPECT_TRUE(abskpruef("J", "Angebot", "euro1", shown));
    EXPECT_EQ(shown, "euro1   ");
    EXPECT_TRUE(abskpruef("N", "Angebot", "euro1", shown));
    EXPECT_EQ(shown, "Angebot ");
}

// Every way out before the output: nothing is written, the printers are back.
TEST_F(OrderConfirmation, EachCancelWritesNothingAndPutsThePrintersBack) {
    // The three rounds leave at the job dialog, the header page and the discount terms in turn.
    // Each round confirms the dialogs before its own with PgDn, and skzeige "J" is typed from the
    // second on because the third dialog appears only then.
    for (int dialog = 0; dialog < 3; ++dialog) {
        document("A", sixtyPositions());
        // Taken before the run, since the names to compare with are whatever the installation had
        // set, not fixed values.
        const std::string printers = g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2;
        s.dialog(kAb).type("nummerdf", "42").key(dialog == 0 ? ui::key::Esc : ui::key::PgDn);
        if (dialog >= 1)
            s.dialog(kAb).type("skzeige", "J").type("mitbild", "P").key(dialog == 1 ? ui::key::Esc : ui::key::PgDn);
        if (dialog == 2) s.dialog("Ausdruck AB").key(ui::key::Esc);
        aufbest();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2, printers) << dialog;
        // "J" is the status the job had at the start, so an unchanged job reads "J" here and not
        // empty as in the offer's tests.
        EXPECT_EQ(jobText("AB"), "J") << dialog;
        EXPECT_EQ(numberings, 0);
        // A cancelled printout leaves closing the document to its caller. It is done here so that
        // the next round can build the job's document anew.
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

class DeliveryNote : public Printouts {
protected:
    // From the menu: kind and job typed in the first dialog, the header page with
    // `typed` fields.
    void confirm(const std::vector<std::pair<const char*, const char*>>& typed = {}) {
        s.dialog(kLs).type("vor", "A").type("nummerdf", "42").press("OK");
        auto& header = s.dialog(kLs);
        for (const auto& [field, value] : typed) header.type(field, value);
        header.key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
    }
    // The line is taken by value, so a marked copy comes back. The sign must be the same as
    // markzeichen in SetUp, or the mark filter would not find the line.
    static Line marked(Line l) {
        l["M"] = xb::Value("#");
        return l;
    }
    void SetUp() override {
        Printouts::SetUp();
        // The context starts on another kind, so that the "A" typed into the first dialog is what
        // leads to the offer's document.
        g<DocumentContext>().vor = "R";
        g<FirmSettings>().markzeichen = "#";
    }
};

TEST_F(DeliveryNote, SixtyLinesSpanTwoPagesWithoutAnAmount) {
    document("A", sixtyPositions());
    confirm({{"ntdf1", "Lieferung frei Baustelle"}});
    liefer(0);
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("LS-42");
    for (const char* shown : {"Lieferschein", "LS- 42", "Kommission:", "Neubau Halle", "Muster GmbH", "Artikel 60",
                              "Seite 1 von 2", "Seite 2 von 2", "Lieferung frei Baustelle",
                              "Datum und Unterschrift"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    // The lines do carry a price of 10.00 each; the note must leave out the figures as well as
    // every word and sign that goes with them.
    for (const char* amount : {"EUR", "€", "10,00", "Netto", "Betrag"})
        EXPECT_EQ(text.find(amount), std::string::npos) << amount << "\n" << text;
    EXPECT_EQ(jobText("LS"), "D");
    // The job keeps the number right-aligned in five places after "LS-", eight characters in all;
    // whatever the field holds behind them is cut off before comparing. The file name below has no
    // blanks: "LS-42".
    EXPECT_EQ(job("LSNR").text().substr(0, 8), "LS-   42");
    EXPECT_EQ(job("LSDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(g<PrintOptions>().dokname1, "LS-42");
    EXPECT_EQ(printedJob(g<PrintOptions>().dokname1 + ".PDF"), 42u) << "the name carries its job";
}

// The note prints with its own mode and key-word list: the next printout and the
// position entry find theirs as they were, also when the note is printed by name.
TEST_F(DeliveryNote, PutsBackWhatItChanged) {
    document("A", {position(1, 2, 10.00)});
    // These values are set beforehand as those of some earlier work. The note may change them
    // while it prints, but has to hand them back on both routes tried here.
    g<DocumentContext>().ausschluss = "GRUPPENARTIKEL ";
    g<PrintOptions>().schacht = "N";
    g<PrintOptions>().rkopie = "J";
    confirm();
    liefer(0);
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(g<DocumentContext>().ausschluss, "GRUPPENARTIKEL ");
    EXPECT_EQ(g<PrintOptions>().schacht + g<PrintOptions>().rkopie, "NJ");

    // Second route: the caller selects the document area and opens A42 itself, and the note is
    // printed from it without either dialog. Only the message and the preview are scripted.
    dbf::workspace().select(area::DOCUMENT);
    ASSERT_TRUE(netopen("A42", "S", 0, 0, g<Folders>().angpfad));
    s.message("H9001");
    s.preview().close();
    EXPECT_TRUE(liefmaskByName());
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(g<PrintOptions>().schacht + g<PrintOptions>().rkopie, "NJ");
    EXPECT_EQ(g<DocumentContext>().ausschluss, "GRUPPENARTIKEL ");
}

TEST_F(DeliveryNote, TheTypedTitleAlternativesAndTheMarkFilterReachThePrint) {
    struct Case {
        const char *mitalt, *mfilter;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"N", "N", {"Gruppenartikel: Verteiler", "Ende Gruppenartikel", "Artikel 5"}, {"Alternativartikel:", "Artikel 6"}},
        {"J", "N", {"Alternativartikel:", "Artikel 6"}, {}},
        {"N", "J", {"Artikel 5"}, {"Artikel 3", "Gruppenartikel"}},
    };
    for (const Case& k : cases) {
        Line head = position(1, 2, 0, "G");
        head["ARTSCH"] = xb::Value("GRUPPENARTIKEL");
        head["ARTTEXT1"] = xb::Value("Verteiler");
        document("A", {head, position(2, 3, 1, "J"), position(3, 0.5, 1, "J"), position(4, 1, 1, "N"),
                       marked(position(5, 1, 1, "N")), position(6, 1, 1, "A")});
        g<FirmSettings>().isxpform = true;
        confirm({{"xpform", "Materialschein"}, {"mitalt", k.mitalt}, {"mfilter", k.mfilter}});
        liefer(0);
        ASSERT_TRUE(s.done()) << s.transcript();
        const std::string text = pdf("LS-42");
        EXPECT_NE(text.find("Materialschein"), std::string::npos) << text;
        for (const char* shown : k.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        for (const char* hidden : k.hidden) EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << "\n" << text;
    }
}

// Confirmed with a number the picker never looked up: the job is looked up then, and
// nothing goes to the job the soft seek stopped at.
TEST_F(DeliveryNote, AnUnknownJobConfirmedUnpickedWritesNoJob) {
    document("A", sixtyPositions());
    s.dialog(kLs).type("vor", "A").press("OK");
    // The number goes straight into the state, past the dialog, so nothing has looked it up. A
    // soft seek for 41 stops at the next higher key, which here is job 42, and that job must stay
    // untouched.
    g<DocumentContext>().numdf = 41;
    liefer(0);
    // No header page is scripted, so the run has to end after the first dialog.
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(jobText("LS"), "");
}

// A delivery note whose date was emptied is refused with the field named: no paper, and
// nothing written into the job.
TEST_F(DeliveryNote, WithoutItsDateItIsRefusedNamingTheField) {
    document("A", sixtyPositions());
    // The date is emptied in the first dialog, but the refusal comes only after the header page
    // has been confirmed, so both dialogs are in the script.
    s.dialog(kLs).type("vor", "A").type("nummerdf", "42").type("datumdf", "").press("OK");
    s.dialog(kLs).key(ui::key::PgDn);
    // The entry is returned by reference and its lines are read only after liefer() has run and
    // shown the message.
    auto& refused = s.message("");
    liefer(0);
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(refused.lines().at(1), "Das Feld \"Datum\" ist leer");
    EXPECT_EQ(jobText("LS"), "");
    EXPECT_TRUE(job("LSDAT").date().empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(os::native(g<PrintOptions>().mailpfad)) / "LS-42.PDF"));
}

TEST_F(DeliveryNote, EachCancelWritesNothingAndPutsThePrintersBack) {
    // Two ways of leaving are tried: the button "Abbruch" in the first dialog and Esc on the
    // header page, there with a field already changed. Both must set esca.
    for (int dialog = 0; dialog < 2; ++dialog) {
        document("A", sixtyPositions());
        const std::string printers = g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2;
        if (dialog == 0) {
            s.dialog(kLs).type("vor", "A").type("nummerdf", "42").press("Abbruch");
        } else {
            s.dialog(kLs).type("vor", "A").type("nummerdf", "42").press("OK");
            s.dialog(kLs).type("mitbild", "P").key(ui::key::Esc);
        }
        liefer(0);
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2, printers) << dialog;
        EXPECT_EQ(jobText("LS"), "") << dialog;
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

// From the editor: the editor's document is printed, its area and line stay.
TEST_F(DeliveryNote, FromTheEditorItPrintsTheEditorsDocumentAndLeavesItOpen) {
    document("A", sixtyPositions());
    // Stands in for the editor: the kind is set, numsuch() picks the job and opens its document,
    // and the cursor is put on a line in the middle. The job has to be picked before the area is
    // selected and moved.
    g<DocumentContext>().vor = "A";
    ASSERT_TRUE(numsuch(42).picked());
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    doc.goTo(7);
    g<DocumentContext>().vorselect = area::DOCUMENT;
    // Kind and number are not typed, as the job comes in with the call and its document is already
    // open.
    s.dialog(kLs).press("OK");
    s.dialog(kLs).key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    liefer(42, LieferFrom::Editor);
    ASSERT_TRUE(s.done()) << s.transcript();
    // Called from the editor, the note must not close the area; it is still open and still under
    // the document's own alias.
    EXPECT_TRUE(doc.used());
    EXPECT_EQ(xb::upper(doc.alias()), "A42");
    EXPECT_NE(pdf("LS-42").find("Artikel 1"), std::string::npos);
    EXPECT_EQ(jobText("LS"), "D");
}

class Lists : public Printouts {
protected:
    // The text of a list's PDF in the PDF folder.
    std::string listPdf(const std::string& name) {
        const fs::path file = fs::path(os::native(g<PrintOptions>().pdfpfad)) / (name + ".PDF");
        // A function that returns a value cannot use ASSERT, so a missing file is reported here
        // and an empty text returned. The searches for expected words then fail as well, instead
        // of the reader being run on a file that is not there.
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        return fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
    }
    // Job 42's measurements: twenty of 1 for line 1, 2.5 and 1.5 for line 2.
    void measurements() {
        std::vector<Line> rows;
        for (int n = 1; n <= 20; ++n)
            rows.push_back({{"APOS", xb::Value("1")}, {"NR", xb::Value(xb::strzero(n, 2))}, {"LFDNR", xb::Value("01")},
                            {"MENGE", xb::Value(1.0, 2)}, {"MTEXT1", xb::Value("Flur " + std::to_string(n))}});
        rows.push_back({{"APOS", xb::Value("2")}, {"NR", xb::Value("01")}, {"MENGE", xb::Value(2.5, 2)},
                        {"MTEXT1", xb::Value("Raum A")}});
        rows.push_back({{"APOS", xb::Value("2")}, {"NR", xb::Value("02")}, {"MENGE", xb::Value(1.5, 2)},
                        {"MTEXT1", xb::Value("Raum B")}});
        testsupport::makeTableByName(fs::path(os::native(g<Folders>().masspfad)) / "M42.DBF", MSATZAUF(40), rows);
    }
    // Reads the quantity from the file through an area of its own and closes it again, so that
    // what was saved is checked and not what the printout's area shows. A position that is not
    // found gives 0.
    double quantity(int apos) {
        dbf::WorkArea& a = dbf::workspace().area(252);
        a.open(os::native(g<Folders>().angpfad + "A42.dbf"), "DOC", dbf::OpenMode::ReadOnly);
        double q = 0;
        for (a.goTop(); !a.eof(); a.skip())
            if (a.fieldGet("APOS").number() == apos) q = a.fieldGet("MENGE").number();
        a.close();
        return q;
    }
    // `take` answers the question whether the measured quantities go into the document. The
    // closing question has the same title with a blank at the end, which keeps the two apart in
    // the script. A failed ASSERT in here leaves only this helper; the calling test goes on.
    void list(const char* quer, const char* take) {
        s.dialog("Ausdruck Aufmaßliste").type("vor", "A").type("nummerdf", "42").type("quer", quer).key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.dialog("Ausdruck Aufmaßliste").type("antwort", take).key(ui::key::Enter);
        s.dialog("Ausdruck Aufmaßliste ").type("antwort", "N").key(ui::key::Enter);
        aufmlist();
        ASSERT_TRUE(s.done()) << s.transcript();
    }
};

TEST_F(Lists, MeasurementListsInBothFormatsLeaveTheQuantitiesUnlessTaken) {
    measurements();
    // The old quantity 7 differs from both measured sums, 20 and 4, so a quantity taken over by
    // mistake shows at once.
    document("A", {position(1, 7, 10.00), position(2, 7, 10.00), position(3, 7, 10.00)});
    list("N", "N");
    std::string text = listPdf("M42");
    for (const char* shown : {"Aufmaßliste", "Artikel/Datum", "Einzelaufmaß", "Flur 20", "Raum B", "20,00", "4,00"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("Artikel 3"), std::string::npos) << text;
    EXPECT_EQ(quantity(1), 7);

    list("J", "J");
    // Both formats write the same file name, so the text has to be read again after the second
    // run.
    text = listPdf("M42");
    for (const char* shown : {"nur Maße", "Einzelaufmaß:", "20,00 Stk", "2,50", "1,50"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(testsupport::pointAmount(text), "") << text;
    EXPECT_EQ(quantity(1), 20);
    EXPECT_EQ(quantity(2), 4);
    // A line without measurements keeps its quantity; it is not set to 0.
    EXPECT_EQ(quantity(3), 7);
}

// The question to take the measured quantities proposes "N": confirmed as it stands,
// the document keeps its quantities.
TEST_F(Lists, TakingTheQuantitiesIsNotTheDefault) {
    measurements();
    document("A", {position(1, 7, 10.00), position(2, 7, 10.00), position(3, 7, 10.00)});
    s.dialog("Ausdruck Aufmaßliste").type("vor", "A").type("nummerdf", "42").type("quer", "N").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    // Nothing is typed before Enter, so the proposed answer itself is what gets confirmed.
    s.dialog("Ausdruck Aufmaßliste").key(ui::key::Enter);
    s.dialog("Ausdruck Aufmaßliste ").type("antwort", "N").key(ui::key::Enter);
    aufmlist();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(quantity(1), 7);
    EXPECT_EQ(quantity(2), 7);
}

TEST_F(Lists, AJobWithoutMeasurementsSaysSoAndPrintsNothing) {
    // measurements() is not called, so the job has no M42.DBF. The message is the end of it: no
    // preview and no question are scripted after the first dialog.
    document("A", {position(1, 7, 10.00)});
    s.dialog("Ausdruck Aufmaßliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
    auto& none = s.message("H2651");
    aufmlist();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(xb::alltrim(none.lines()[1]), "Kein Aufmass erstellt für Auftrag    42 erstellt");
}

// Nothing to list: the empty-list message, no print, no question.
TEST_F(Lists, EmptyListsSaySoAndPrintNothing) {
    measurements();
    document("A", {position(7, 1, 10.00), key(8, "TEXTZEILE", "nur Text", "1")});
    s.dialog("Ausdruck Aufmaßliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
    s.message("H9014");
    aufmlist();
    ASSERT_TRUE(s.done()) << s.transcript();
    dbf::workspace().area(area::DOCUMENT).close();  // the menu frame's part
    EXPECT_EQ(quantity(7), 1);

    // A text line and a title's end are nothing a parts list can show. Unlike the measurement
    // list, this one still puts its closing question after the message.
    document("A", {key(1, "TEXTZEILE", "nur Text", "1"), key(2, "TITELENDE", "Ende", "1")});
    s.dialog("Ausdruck Stückliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
    s.message("H9014");
    s.dialog("Ausdruck Stücklste").type("antwort", "N").key(ui::key::Enter);
    stcklist();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_FALSE(fs::exists(fs::path(os::native(g<PrintOptions>().pdfpfad)) / "S42.PDF"));
}

// Taken for a long job, the measured quantities are one change of the document: the
// syncs stay few however many lines, and killed at any write after the question the
// document keeps every old quantity or holds every measured one.
TEST_F(Lists, TakenQuantitiesOfALongJobAreOneChange) {
    constexpr int kLines = 400;
    std::vector<Line> lines, rows;
    for (int apos = 1; apos <= kLines; ++apos) {
        lines.push_back(position(apos, 7, 10.00));
        rows.push_back({{"APOS", xb::Value(std::to_string(apos))}, {"NR", xb::Value("01")},
                        {"MENGE", xb::Value(3.0, 2)}, {"MTEXT1", xb::Value("Raum")}});
    }
    testsupport::makeTableByName(fs::path(os::native(g<Folders>().masspfad)) / "M42.DBF", MSATZAUF(40), rows);
    const std::string file = os::native(g<Folders>().angpfad + "A42.dbf");
    // Reads all quantities in file order through a workspace separate from the program's, so that
    // no area or buffer of the run just finished has a part in the result.
    auto quantities = [&] {
        std::vector<double> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        EXPECT_TRUE(a.open(file, "DOC", dbf::OpenMode::Shared));  // rolls back what a killed run left
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(a.fieldGet("MENGE").number());
        return out;
    };
    // Round brackets matter: they make 400 equal values, where braces would make a list of two.
    const std::vector<double> before(kLines, 7), taken(kLines, 3);
    // The list with the quantities taken; `arm` runs at the question.
    auto take = [&](const std::function<void()>& arm) {
        s.dialog("Ausdruck Aufmaßliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        // `arm` is copied into the check, which runs only later, when aufmlist() shows the
        // question. Whatever it sets up therefore misses the writes of the list and the print
        // before it. The first run passes an empty function, hence the test before the call.
        s.dialog("Ausdruck Aufmaßliste").type("antwort", "J").check([arm](ui::Dialog&) { if (arm) arm(); })
            .key(ui::key::Enter);
        s.dialog("Ausdruck Aufmaßliste ").type("antwort", "N").key(ui::key::Enter);
        aufmlist();
    };

    document("A", lines);
    // Read after the document is built, so that only the printout's own syncs are counted.
    const std::uint64_t syncs = os::syncCount();
    take({});
    ASSERT_TRUE(s.done()) << s.transcript();
    // In whole numbers 400 / 500 is 0, so the limit is 10 syncs for the entire run. Saving line by
    // line would need hundreds.
    EXPECT_LE(os::syncCount() - syncs, 10u + kLines / 500);
    EXPECT_EQ(quantities(), taken);

    // The writes after the question, counted in a run of its own.
    static int written, killAt;
    auto counting = [] {
        written = 0;
        dbf::testing::beforeWrite = [] {
            // The count goes up before the comparison, so the first write is 1 and a killAt of 0
            // never matches: that run goes through. The hook runs before the write, so the process
            // dies with that write not done.
            if (++written == killAt) ::kill(::getpid(), SIGKILL);
        };
    };
    auto run = [&](int at) {
        // Every run starts from the same old document. The areas are closed before it is built
        // again, and the .JNL beside it is removed, as one left by an earlier killed run would be
        // rolled back into the new document at the next opening.
        dbf::workspace().closeAll();
        document("A", lines);
        fs::remove(fs::path(file).replace_extension(".JNL"));
        killAt = at;
        // The writer is a process of its own, since it kills itself and the test has to live on.
        // Its counter is not visible here, so the number of writes is handed back as text through
        // `say`.
        const crashtest::WriterRun w = crashtest::runWriter(
            [&](const crashtest::Committed& say) {
                take(counting);
                say(std::to_string(written));
            },
            {});
        return w;
    };
    const crashtest::WriterRun full = run(0);
    ASSERT_FALSE(full.killed);
    ASSERT_EQ(full.committed.size(), 1u);
    const int writes = std::stoi(full.committed[0]);
    ASSERT_GT(writes, 3);
    int killed = 0;
    // Spreads the kills over the whole range without trying each write of a long run: 95 writes
    // give a step of 3 and 32 runs, fewer than 30 give a step of 1. It stays below sixty runs.
    for (int at = 1; at <= writes; at += std::max(1, writes / 30)) {
        const crashtest::WriterRun w = run(at);
        const std::vector<double> now = quantities();
        // Old or measured throughout are both fine, depending on how far the run came; a mixture
        // of 7 and 3 is what must not occur.
        EXPECT_TRUE(now == before || now == taken) << "killed at write " << at << " of " << writes;
        killed += w.killed;
    }
    // Guards the loop itself: if the writer were hardly ever killed, the comparisons above would
    // say nothing about a broken run.
    EXPECT_GE(killed, 3) << writes;
}

// The parts list prints with its own key-word list and no copy: the position entry and
// the next printout find theirs as they were.
TEST_F(Lists, APartsListPutsBackWhatItChanged) {
    document("A", {position(1, 3, 1.00)});
    // Preset with values that are recognisable afterwards; the list prints with its own and has to
    // put these back when it is done.
    g<DocumentContext>().ausschluss = "GRUPPENARTIKEL ";
    g<PrintOptions>().schacht = "N";
    g<PrintOptions>().rkopie = "J";
    s.dialog("Ausdruck Stückliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Ausdruck Stücklste").type("antwort", "N").key(ui::key::Enter);
    stcklist();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(g<DocumentContext>().ausschluss, "GRUPPENARTIKEL ");
    EXPECT_EQ(g<PrintOptions>().schacht + g<PrintOptions>().rkopie, "NJ");
}

// Group articles and alternative items in normal and alternative titles: the list
// names every line as before and marks as an alternative each the paper does not bill,
// so what it leaves unmarked is what the paper bills; an alternative title's start is
// marked, a normal one's is not.
TEST_F(Lists, APartsListMarksWhatThePaperDoesNotBillForEveryBillingShape) {
    for (const test::BillingShape& shape : test::billingShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        std::map<std::string, double> value;  // a line's text: what it adds when billed
        for (std::size_t i = 0; i < shape.lines.size(); ++i) {
            const test::ShapeLine& x = shape.lines[i];
            const int apos = static_cast<int>(x.apos);
            // The text is the link between a line of the shape and its record in the list, so the
            // position numbers within a shape have to differ.
            const std::string text = "Zeile " + std::to_string(apos);
            Line l = position(apos, x.menge, x.bpreis, x.ga.c_str(), x.teil.c_str());
            l["ARTSCH"] = xb::Value(x.artsch);
            l["ARTTEXT1"] = xb::Value(text);
            lines.push_back(l);
            value[text] = test::billedValue(shape, i);
        }
        dbf::workspace().area(area::DOCUMENT).close();
        document("A", lines);
        s.dialog("Ausdruck Stückliste").type("vor", "A").type("nummerdf", "42").key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.dialog("Ausdruck Stücklste").type("antwort", "N").key(ui::key::Enter);
        stcklist();
        ASSERT_TRUE(s.done()) << s.transcript();
        // The check reads the table the list was printed from, not the PDF, because the
        // alternative mark is a field there.
        dbf::WorkArea& a = dbf::workspace().area(252);
        ASSERT_TRUE(a.open(os::native(g<Folders>().alpfad + "PSTCKLIS.DBF"), "LIST", dbf::OpenMode::ReadOnly));
        double unmarked = 0;
        std::size_t listed = 0, alternativeTitles = 0;
        for (a.goTop(); !a.eof(); a.skip(), ++listed) {
            const bool alternative = a.fieldGet("ALTART").logical();
            // A text that is not in the map would count as 0 here and leave the sum right; the
            // comparison of `listed` below is what catches such a record.
            if (!alternative) unmarked += value[xb::alltrim(a.fieldGet("ARTTEXT1").text())];
            alternativeTitles += alternative && xb::rtrim(a.fieldGet("ARTSCH").text()) == "TITELANFANG";
        }
        a.close();
        // The start lines of the alternative titles and of the titles inside them.
        std::size_t titles = 0, expectedAlternativeTitles = 0;
        // The start lines of the titles still open, the innermost last. A title's kind stands on
        // its end line, so only there can the lines back to its start be marked. If an outer title
        // ends with "A" after a normal inner one, the inner start is marked too. Starts and ends
        // have to pair up in every shape.
        std::vector<std::size_t> open;
        std::vector<bool> inAlternative(shape.lines.size(), false);
        for (std::size_t i = 0; i < shape.lines.size(); ++i) {
            if (shape.lines[i].artsch == "TITELANFANG") open.push_back(i);
            if (shape.lines[i].artsch != "TITELENDE") continue;
            ++titles;
            if (shape.lines[i].ga == "A")
                for (std::size_t j = open.back(); j < i; ++j) inAlternative[j] = true;
            open.pop_back();
        }
        for (std::size_t i = 0; i < shape.lines.size(); ++i)
            expectedAlternativeTitles += inAlternative[i] && shape.lines[i].artsch == "TITELANFANG";
        EXPECT_EQ(listed, shape.lines.size() - titles) << "every line but the titles' ends";
        EXPECT_DOUBLE_EQ(unmarked, shape.net) << "the lines left unmarked are what the paper bills";
        EXPECT_EQ(alternativeTitles, expectedAlternativeTitles);
    }
}

TEST_F(Lists, APartsListCarriesTheAdditionalText) {
    // With alletexte on, a text line is no record of its own: its text goes into PROJEKT of the
    // article after it. "A" therefore goes to article 2 and "C" to article 6, while the title
    // start "B" is listed itself and article 4 behind it gets nothing.
    document("A", {key(1, "TEXTZEILE", "A", "1"), position(2, 3, 1.00), key(3, "TITELANFANG", "B", "1"),
                   position(4, 2, 1.00), key(5, "TEXTZEILE", "C", "1"), position(6, 5, 1.00)});
    s.dialog("Ausdruck Stückliste").type("vor", "A").type("nummerdf", "42").type("alletexte", "J").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.dialog("Ausdruck Stücklste").type("antwort", "N").key(ui::key::Enter);
    stcklist();
    ASSERT_TRUE(s.done()) << s.transcript();
    dbf::WorkArea& a = dbf::workspace().area(252);
    ASSERT_TRUE(a.open(os::native(g<Folders>().alpfad + "PSTCKLIS.DBF"), "LIST", dbf::OpenMode::ReadOnly));
    std::vector<std::string> got;
    for (a.goTop(); !a.eof(); a.skip())
        got.push_back(xb::alltrim(a.fieldGet("ARTTEXT1").text()) + ":" + xb::alltrim(a.fieldGet("PROJEKT").text()));
    a.close();
    EXPECT_EQ(got, (std::vector<std::string>{"Artikel 2:A", "B:", "Artikel 4:", "Artikel 6:C"}));
    const std::string text = listPdf("S42");
    for (const char* shown : {"Stückliste 42", "Artikel 6", "Ist"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("10,00"), std::string::npos) << text;
}

}  // namespace
}  // namespace veq
