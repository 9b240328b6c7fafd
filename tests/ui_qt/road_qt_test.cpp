// A new office's first customer and first invoice, entered on the screen: the program on
// the Qt front end (offscreen) over a fresh installation, the menu items chosen by their
// captions, the fields clicked into and typed, Return, the keys and the buttons as a user
// uses them, the printed invoice read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "frame/frame_support.h"
#include "frame/veqmenu.h"
#include "qt_user.h"
#include "registration.h"
#include "support/pdftext.h"
#include "tables/catalogue.h"
#include "ui/qt/translations.h"

namespace veq {
namespace {

// The trimmed fields of the records of a table of the installation's catalogue.
std::vector<std::map<std::string, std::string>> records(const std::string& table) {
    std::vector<std::map<std::string, std::string>> out;
    const TableDef* def = findTable(table);
    if (!def) return out;
    auto t = dbf::Table::tryOpen(os::native(folderOf(def->folder) + table + ".DBF"), dbf::OpenMode::ReadOnly);
    if (!t) return out;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
        std::map<std::string, std::string> row;
        for (int f = 0; f < t->fieldCount(); ++f)
            row[t->fields()[static_cast<std::size_t>(f)].def.name] = xb::alltrim(std::string(t->rawField(rec.data(), f)));
        out.push_back(row);
    }
    return out;
}

// The first customer, typed into its windows.
void firstCustomer(qttest::User& user) {
    user.menu({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"})
        // The number proposed is taken with Return, which confirms the key entry.
        .window("H0500", [](qttest::Window& w) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(w.dialog(), "persnrsuch")->buffer), "1");
            w.key(Qt::Key_Return);
        })
        // Blank fields clicked into behind their padding take what is typed.
        .window("H0501", [](qttest::Window& w) {
            w.type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5");
            w.type("plzdf", "10115").type("ortdf", "Berlin").click("OK");
        })
        .window("H0503", [](qttest::Window& w) { w.key(Qt::Key_Return); });
}

class QtRoad : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    uiqt::QtBackend backend;
    QtShell shell{backend};
    qttest::User user{backend, shell};

    static void SetUpTestSuite() {
        registerProgramActions(actionTable());
        uiqt::installQtGerman();
    }
    QtRoad() { resetMainWindow(); }
    ~QtRoad() override { resetMainWindow(); }

    // Runs the program with the journey, from its start page to "~Ende > ~Beenden".
    void drive() {
        user.menu({"~Ende", "~Beenden"});
        EXPECT_EQ(MAIN("", shell), 0);
        EXPECT_EQ(endPath(), EndPath::Menu);
    }
};

TEST_F(QtRoad, ACustomerTypedIntoTheScreenIsOnFile) {
    user.window("VEQ Auftragsbearbeitung - Startseite", [](qttest::Window& w) { w.key(Qt::Key_Return); });
    firstCustomer(user);
    drive();
    EXPECT_EQ(user.seen(), (std::vector<std::string>{"H9999", "H0500", "H0501", "H0503"}));
    const auto customers = records("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("PERSNR"), "1");
    EXPECT_EQ(customers[0].at("KURZNAME"), "MEIER");
    EXPECT_EQ(customers[0].at("ADR1"), "Hans Meier");
    EXPECT_EQ(customers[0].at("ORT"), "Berlin");
}

// The text of a PDF the program wrote anywhere in the installation.
std::string pdfText(const std::filesystem::path& root, const std::string& name) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name + ".PDF"))
            return testsupport::pdfLayoutText(e.path().string());
    ADD_FAILURE() << "no PDF " << name;
    return {};
}

// The road of an immediate invoice on the screen: the editor's keys, the value mask, the
// print dialogs and the message boxes, down to the PDF and the receivable.
TEST_F(QtRoad, AnImmediateInvoiceTypedIntoTheScreenIsPrintedAndBooked) {
    user.window("VEQ Auftragsbearbeitung - Startseite", [](qttest::Window& w) { w.key(Qt::Key_Return); });
    firstCustomer(user);
    user.menu({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"})
        .window("Artikelschlüssel eingeben", [](qttest::Window& w) { w.type("artschdf", "KABEL1").click("OK"); })
        .window("Bearbeitung eines Artikeldatensatzes", [](qttest::Window& w) {
            w.type("ARTTEXT1", "Mantelleitung NYM 3x1,5").retype("LPREIS", "12.50").retype("npreisdf", "12.50");
            w.click("OK");
        })
        .window("Erfassung Stammdaten Auftrag", [](qttest::Window& w) { w.retype("antwort", "N").key(Qt::Key_Return); })
        .menu({"~Bearbeitung", "~Sofortrechnung"})
        .window("H1500", [](qttest::Window& w) { w.retype("persnrsuch", "1").click("OK"); })
        // A new line (n) opens the line's entry; back in the editor, Esc leaves it. The Esc
        // is its own step: sent at once after the n, it raced the editor's return on a busy
        // machine.
        .window("Bearbeitung des gewünschten Auftrags", [](qttest::Window& w) { w.key(Qt::Key_N); })
        .window("H1005", [](qttest::Window& w) {
            w.retype("menge1df", "10").retype("artschdf", "KABEL1").key(Qt::Key_Return);
        })
        .window("H1005", [](qttest::Window& w) { w.retype("mindf", "15").click("OK"); })
        .window("H1008", [](qttest::Window& w) { w.retype("antwort", "N").key(Qt::Key_Return); })
        .window("Bearbeitung des gewünschten Auftrags", [](qttest::Window& w) { w.key(Qt::Key_Escape); })
        .window("H1505", [](qttest::Window& w) { w.key(Qt::Key_PageDown); })
        .window("H1057", [](qttest::Window& w) { w.key(Qt::Key_PageDown); })
        .message("H9001")
        .window("H9111", [](qttest::Window& w) { w.retype("mailversand", "N").click("OK"); })
        .message("H9111")
        .window("H1507", [](qttest::Window& w) { w.retype("antwort", "N").key(Qt::Key_Return); });
    drive();

    const std::string invoice = pdfText(inst.root(), "R10000");
    for (const char* part : {"Rechnung", "10000", "Hans Meier", "Mantelleitung NYM 3x1,5", "275,00", "52,25", "327,25"})
        EXPECT_NE(invoice.find(part), std::string::npos) << part << "\n" << invoice;
    const auto receivables = records("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables[0].at("RNR"), "10000");
    EXPECT_EQ(receivables[0].at("RBETRAG"), "327.25");
}

// A material order on the screen over the year file: the supplier picked from the
// picker with a double click on his row, a line captured, its quantity changed in its
// cell with a double click.
TEST_F(QtRoad, AnOrderCapturedWithTheMouse) {
    user.window("VEQ Auftragsbearbeitung - Startseite", [](qttest::Window& w) { w.key(Qt::Key_Return); });
    user.menu({"~Bearbeitung", "~Materialbestellung"})
        // A blank supplier opens the picker.
        .window("H1900", [](qttest::Window& w) { w.retype("lieferer", "").key(Qt::Key_Return); })
        .window("H0602", [](qttest::Window& w) { w.doubleClick("oBrowse", 0, 1); })
        .window("H1900", [](qttest::Window& w) {
            EXPECT_EQ(ui::headless::findItem(w.dialog(), "lieferer")->buffer, "EI") << "the row double-clicked";
            w.click("OK");
        })
        .window("H1903", [](qttest::Window& w) { w.key(Qt::Key_N); })
        .window("H1906", [](qttest::Window& w) {
            w.retype("MENGE", "4").type("artschdf", "E").key(Qt::Key_Return);
        })
        .window("H1908", [](qttest::Window& w) { w.type("ARTTEXT1", "Schrauben").click("OK"); })
        .window("H1903", [](qttest::Window& w) {
            QTableView* t = w.view().tableOf("oBrowse");
            int menge = -1;
            for (int c = 0; c < t->model()->columnCount(); ++c)
                if (t->model()->headerData(c, Qt::Horizontal).toString() == "Menge") menge = c;
            ASSERT_GE(menge, 0);
            w.doubleClick("oBrowse", 0, menge);
            auto* editor = t->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr) << "an editor on the cell";
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, "7");
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(t->model()->index(0, menge).data().toString().trimmed(), "7.00");
            w.click("OK");
        })
        .window("H1910", [](qttest::Window& w) { w.retype("antwort", "N").key(Qt::Key_Return); });
    drive();

    const std::string jahr = "BESTEL" + xb::right(std::to_string(xb::Date::today().year()), 2);
    auto t = dbf::Table::tryOpen(os::native(folderOf("veqpfad") + jahr + ".DBF"), dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->recCount(), 1u);
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    ASSERT_TRUE(t->readRecord(1, rec.data()));
    EXPECT_EQ(xb::alltrim(std::string(t->rawField(rec.data(), t->fieldIndex("MENGE")))), "7.00");
    EXPECT_EQ(xb::alltrim(std::string(t->rawField(rec.data(), t->fieldIndex("LKZ")))), "EI");
}

}  // namespace
}  // namespace veq
