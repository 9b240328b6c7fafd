// The form catalogue's list types and pickers: the legend of the list-type fields, the
// picker's outcomes in picking and maintenance mode and in its variant, the marks of
// the form files, the search box, and the older form and bank lookups.
#include "masters/formcat_fixture.h"

#include "common/screenline.h"
#include "masters/formkatalog.h"
#include "masters/formsuche.h"
#include "masters/uebaus3.h"
#include "os/syncs.h"
#include "state/dialogstate.h"
#include "state/formfields.h"
#include "state/messages.h"
#include "support/tables.h"
#include "ui/keys.h"

namespace veq {
namespace {

using Outcome = FormPick::Outcome;

TEST(ListTypes, FifteenCodesPassAndEverythingElseOpensTheLegend) {
    for (const char* code : {"A ", "A", "AL", "AS", "AT", "AV", "BE", "FA", "GU", "KD", "KL", "KR", "LV", "LI", "MO", "SB", "KD "})
        EXPECT_TRUE(isListType(code)) << code;
    for (const char* code : {"  ", "", "X ", "X", "AB", "R ", "KDX", "kd"}) EXPECT_FALSE(isListType(code)) << code;
    EXPECT_EQ(listTypes().size(), 15u);
}

class Legend : public test::FormCatalogue {};

TEST_F(Legend, TakesOnlyAListTypeAndACancelKeepsTheValueBefore) {
    struct Case {
        std::string before;
        std::vector<std::string> typed;  // into the legend; the last one confirmed
        bool cancel;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"KD", {}, false, "KD"},             // passes without a window
        {"AB", {"zz", "as"}, false, "AS"},   // ZZ is refused, as is turned to AS
        {"R ", {"ZZ"}, true, "KD"},          // cancelled: the value before the entry comes back
        {"X ", {"a"}, false, "A "},
    };
    for (const Case& c : cases) {
        if (!c.typed.empty()) {
            auto& d = script.dialog("H0975");
            for (std::size_t k = 0; k + 1 < c.typed.size(); ++k) d.type("artdf", c.typed[k]).key(ui::key::Enter).expectFocus("artdf");
            d.type("artdf", c.typed.back());
            if (c.cancel) d.key(ui::key::Esc);
            else d.key(ui::key::Enter);
        }
        std::string artdf = c.before;
        EXPECT_TRUE(artzeige(artdf, "KD"));
        script.verify();
        EXPECT_EQ(artdf, c.after) << c.before;
    }
    std::string blank = "  ";
    EXPECT_TRUE(artzeige(blank, "KD", true));  // the list printout's "all lists": no legend
    script.verify();
}

class Picker : public test::FormCatalogue {
public:
    std::vector<std::string> listed;  // the forms the list window showed
    ui::headless::DialogExpectation& list(const char* helpId = "H0971") {
        return script.dialog(helpId).check([this](ui::Dialog& d) { listed = browsed(d); });
    }
};

TEST_F(Picker, OutcomesInPickingAndMaintenanceMode) {
    struct Case {
        const char* what;
        const char* modul;
        const char* inhalt;
        const char* typed;
        const char* art;
        std::function<void(Picker&)> user;  // what is done in the list window, if one opens
        Outcome outcome;
        std::string name, description, status;
    };
    const auto choose = [](long row) {
        return [row](Picker& t) { t.list().chooseRow("oBrowse", row).press("OK"); };
    };
    const std::vector<Case> cases = {
        {"accepted", "art", "KD", "kdform1", "KD", nullptr, Outcome::Accepted, "", "Serviceformular", ""},
        {"other list type", "art", "KD", "RECHNUNG", "KD", choose(2), Outcome::Chosen, "KDFORM2", "Serviceformular 2", ""},
        {"file missing", "Archiv", "AS", "kdform2", "KD", choose(3), Outcome::Chosen, "kdform3", "Service klein", ""},
        {"cancelled", "art", "KD", "", "KD", [](Picker& t) { t.list().key(ui::key::Esc); }, Outcome::Cancelled, "", "", ""},
        {"Enter on Abbruch", "art", "KD", "", "KD", [](Picker& t) { t.list().focus("Abbruch").key(ui::key::Enter); },
         Outcome::Cancelled, "", "", ""},
        {"maintenance, whole name", "noname", "X", "AUF", "X", nullptr, Outcome::Classified, "", "", "Neuerfassung"},
        {"maintenance, catalogued", "noname", "X", "auf01", "X", nullptr, Outcome::Classified, "", "", "Bearbeitung"},
        {"maintenance, blank", "noname", "X", "", "X", choose(1), Outcome::Chosen, "ARCHIV1", "Archivauswertung", ""},
    };
    for (const Case& c : cases) {
        if (c.user) c.user(*this);
        g<DialogState>().esca = false;
        dbf::workspace().select(7);
        const FormPick p = formsuche(c.modul, c.inhalt, c.typed, c.art);
        script.verify();
        EXPECT_EQ(p.outcome, c.outcome) << c.what;
        EXPECT_EQ(p.name, c.name) << c.what;
        EXPECT_EQ(xb::rtrim(p.description), c.description) << c.what;
        EXPECT_EQ(xb::rtrim(p.status), c.status) << c.what;
        EXPECT_EQ(g<DialogState>().esca, c.outcome == Outcome::Cancelled) << c.what;
        EXPECT_EQ(dbf::workspace().selected(), 7) << c.what;
        EXPECT_EQ(dbf::workspace().area(area::RRWFORM).filterText(), ".not. dele()") << c.what;
    }
}

TEST_F(Picker, ListsTheListTypeWithTheMarksOfTheFilesAndNoDeletedEntry) {
    list().key(ui::key::Esc);
    formsuche("art", "KD", "", "KD");
    script.verify();
    EXPECT_EQ(listed, (std::vector<std::string>{"KDFORM1", "KDFORM2", "kdform3"}));
    const auto e = entries();
    EXPECT_EQ(e.at("KDFORM1").dateiex, "J");
    EXPECT_EQ(e.at("kdform3").dateiex, "J");  // the file found whatever the case of its name
    EXPECT_EQ(e.at("KDFORM2").dateiex, "N");
    EXPECT_EQ(e.at("RECHNUNG").dateiex, "N");  // not listed: not marked
    // Listed through the catalogue itself: no shared work copy another workstation would contend for.
    for (const auto& f : std::filesystem::directory_iterator(report))
        EXPECT_EQ(xb::lower(f.path().stem().string()).find("temp"), std::string::npos) << f.path();
}

// A damaged form file is no form to print from; the marks are written as one change, and
// a check that finds them as they are writes nothing.
TEST_F(Picker, TheCheckMarksADamagedFormUnusableAndWritesOnlyWhatChanged) {
    formFile("kdform3", "<report><pageheader><text>abgeschnitten");
    ASSERT_TRUE(openFormCatalogue());
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    std::uint64_t before = os::syncCount();
    markPresentForms(cat);
    EXPECT_LE(os::syncCount() - before, 10u);  // one change, not one per entry
    auto e = entries();
    EXPECT_EQ(e.at("KDFORM1").dateiex, "J");
    EXPECT_EQ(e.at("kdform3").dateiex, "N");
    EXPECT_EQ(e.at("KDFORM2").dateiex, "N");
    before = os::syncCount();
    markPresentForms(cat);
    EXPECT_EQ(os::syncCount() - before, 0u);
    formFile("kdform3");  // mended: usable at the next check
    markPresentForms(cat);
    EXPECT_EQ(entries().at("kdform3").dateiex, "J");
}

TEST_F(Picker, AFilterOfTheCallerIsPutBackAndTheVariantListsTheWholeCatalogue) {
    dbf::WorkArea& cat = dbf::workspace().select(area::RRWFORM);
    ASSERT_TRUE(netopen("rrwform", "S", 2, 0, g<Folders>().reportpfad, {"rrwform", "rrwform1"}));
    cat.setFilter(".not. dele() .and. ART == \"FA\"");
    list().key(ui::key::Esc);
    formsuche("noname", "X", "", "X");
    EXPECT_EQ(cat.filterText(), ".not. dele() .and. ART == \"FA\"");
    cat.setFilter(".not. dele()");
    list().key(ui::key::Esc);
    formsuche("art", "KD", "", "KD");  // leaves no filter behind, so the variant sees all
    list("Sxxx").key(ui::key::Esc);
    xformsuche("noname", "", "nichtda");
    script.verify();
    EXPECT_EQ(listed, (std::vector<std::string>{"ARCHIV1", "AUF01", "KDFORM1", "KDFORM2", "kdform3", "RECHNUNG"}));
}

TEST_F(Picker, TheVariant) {
    // A blank name asks nothing; a catalogued form without its file is reported first;
    // the chosen name comes back as stored.
    const FormPick blank = xformsuche("art", "KD", std::string(10, ' '));
    EXPECT_EQ(blank.outcome, Outcome::Blank);
    EXPECT_EQ(blank.description, std::string(30, ' '));
    const auto& missing = script.message("S2306");
    list("Sxxx").chooseRow("oBrowse", 1).press("OK");
    const FormPick chosen = xformsuche("art", "KD", "KDFORM2");
    script.verify();
    EXPECT_EQ(missing.lines().back(), "Datei KDFORM2.rrw ist nicht vorhanden");
    EXPECT_EQ(chosen.outcome, Outcome::Chosen);
    EXPECT_EQ(chosen.name, xb::padr("KDFORM1", 20));
    const FormPick accepted = xformsuche("Archiv", "AS", "archiv1");
    EXPECT_EQ(accepted.outcome, Outcome::Accepted);
    EXPECT_EQ(xb::rtrim(accepted.stored), "ARCHIV1");
}

TEST_F(Picker, AMissingCatalogueIsNoPickAndTheVariantSaysSo) {
    dbf::workspace().closeAll();
    std::filesystem::remove(report / "rrwform.dbf");
    EXPECT_EQ(formsuche("art", "KD", "KDFORM1", "KD").outcome, Outcome::NoCatalogue);
    const auto& told = script.message("H9006");
    EXPECT_EQ(xformsuche("art", "KD", "KDFORM1").outcome, Outcome::NoCatalogue);
    script.verify();
    EXPECT_NE(told.lines().at(1).find("rrwform.dbf ist nicht vorhanden"), std::string::npos);
}

TEST_F(Picker, SearchBoxAndEmptyChoice) {
    // "s" in the list opens the name search; the browse then stands on the form found.
    list().key('s').press("OK");
    script.dialog("H0976").type("suchform", "rech").press("OK");
    FormPick p = formsuche("noname", "X", "", "X");
    script.verify();
    EXPECT_EQ(p.name, "RECHNUNG");
    EXPECT_EQ(g<Session>().stype, "C");
    // In the number order the box searches numbers: 10 stands on the next number, 12.
    dbf::WorkArea& cat = dbf::workspace().select(area::RRWFORM);
    cat.setOrder(2);
    script.dialog("H0976").type("suchform", "10").press("OK");
    EXPECT_FALSE(aufsuchef());
    EXPECT_EQ(xb::rtrim(cat.fieldGet("FORMULAR").text()), "RECHNUNG");
    EXPECT_EQ(g<Session>().stype, "N");
    script.dialog("S0xxx").key(ui::key::Esc);
    EXPECT_TRUE(faufsuches());
    EXPECT_EQ(xb::rtrim(cat.fieldGet("FORMULAR").text()), "RECHNUNG");
    cat.setOrder(1);
    // getleer while the list is open hands over an empty name.
    list().check([](ui::Dialog&) { getleer(); }).press("OK");
    p = formsuche("noname", "X", "", "X");
    script.verify();
    EXPECT_EQ(p.name, std::string(8, ' '));
}

TEST_F(Picker, ByNameThePickPlacesItsAnswerInTheFormFields) {
    FormFields& f = g<FormFields>();
    f.kd_formular = "kdform1   ";
    ASSERT_TRUE(callAction("formsuche(\"art\",\"KD\",\"kd_formular\",\"KD\")"));
    EXPECT_EQ(f.kd_formular, "kdform1   ");
    EXPECT_EQ(xb::rtrim(f.formularname), "Serviceformular");
    EXPECT_EQ(xb::rtrim(f.formname1), "KDFORM1");
    f.formular = "RECHNUNG  ";
    list().chooseRow("oBrowse", 1).press("OK");
    ASSERT_TRUE(callAction("formsuche(\"Archiv\",\"AS\",\"formular\",\"AS\")"));
    script.verify();
    EXPECT_EQ(f.formular, "ARCHIV1");
    EXPECT_EQ(xb::rtrim(f.formularname), "Archivauswertung");
    EXPECT_EQ(descriptionVariable("rechformdf"), "rformularname");
    EXPECT_EQ(descriptionVariable("kd_formular"), "formularname");
}

TEST(Sperren, SpacesTheTrimmedText) {
    const std::vector<std::tuple<std::string, bool, std::string>> cases = {
        {"abc", true, "a b c"}, {"ab c", true, "a b   c"}, {"  abc ", true, "a b c"}, {"x", true, "x"},
        {"   ", true, ""},      {" ab ", false, "ab"},     {"Müß", true, "M ü ß"},
    };
    for (const auto& [in, on, out] : cases) EXPECT_EQ(sperren(in, on), out) << in;
}

class OlderLookups : public test::FormCatalogue {
protected:
    std::vector<std::string> said;
    OlderLookups() {
        statusWriter() = [this](const std::string& t) { said.push_back(t == std::string(30, ' ') ? t : xb::rtrim(t)); };
        testsupport::makeTableByName(report / "formular.dbf", formularstruct(),
                                     {{{"FORMULAR", xb::Value(std::string("BRIEF"))}},
                                      {{"FORMULAR", xb::Value(std::string("RECH"))}}},
                                     {{"formular.ntx", "FORMULAR"}});
        testsupport::makeTableByName(report / "bank.dbf", bankstruct(),
                                     {{{"BANK", xb::Value(std::string("10010"))}, {"BANKNAME", xb::Value(std::string("Postbank"))}},
                                      {{"BANK", xb::Value(std::string("37050"))}, {"BANKNAME", xb::Value(std::string("Sparkasse"))}}},
                                     {{"bank.ntx", "BANK"}});
        EXPECT_TRUE(dbf::workspace().area(44).open((report / "formular.dbf").string(), "FORMULAR"));
        dbf::workspace().area(44).addIndex((report / "formular.ntx").string());
        EXPECT_TRUE(dbf::workspace().area(43).open((report / "bank.dbf").string(), "BANK"));
        dbf::workspace().area(43).addIndex((report / "bank.ntx").string());
    }
    ~OlderLookups() override { statusWriter() = nullptr; }
};

TEST_F(OlderLookups, AFoundCodeIsShownAnUnknownOneIsPicked) {
    OlderLookup v;
    dbf::workspace().select(7);
    v.formuldf = "RECH";
    formsuch(v, 5, 10);
    v.formuldf = "C";
    script.dialog("Auswahl des Formulars").press("OK");  // stands on RECH, the next greater
    formsuch(v, 5, 10);
    v.formuldf = "Z";
    script.dialog("Auswahl des Formulars").key(ui::key::Esc);  // a cancel keeps the code
    formsuch(v, 5, 10);
    script.verify();
    EXPECT_EQ(said, (std::vector<std::string>{"RECH", "RECH", "Z"}));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(dbf::workspace().selected(), 7);
    said.clear();
    v.bankdf = "37050";
    banksuch(v, 1, 1, 1, 10);
    v.bankdf = "     ";
    v.offen = 0;
    banksuch(v, 1, 1, 1, 10);  // nothing asked, nothing shown
    v.offen = 1;
    script.dialog("Auswahl der Bank").press("OK");
    banksuch(v, 1, 1, 1, 10);
    script.verify();
    EXPECT_EQ(said, (std::vector<std::string>{std::string(30, ' '), "37050", "Sparkasse", std::string(30, ' '), "10010",
                                              "Postbank"}));
    EXPECT_EQ(v.bankdf, "10010");
}

}  // namespace
}  // namespace veq
