// The header constants of offers and bills of quantities, and the rules the offer
// printouts share.
#include "offer_fixture.h"

namespace veq {
namespace {

// Runs the header constants dialog from a script, then reads the tables back from disk, so a test
// sees what was stored and not what the dialog still holds in memory. The script must be queued
// before anfikon() is called, and s.done() then shows that every scripted step was used up.
class HeaderConstants : public test::OfferInstallation {
protected:
    static xb::Value value(const char* table, const char* field) {
        dbf::WorkArea& a = dbf::workspace().area(252);
        // Opened read-only in a work area of its own number. The field is copied into v before the
        // area is closed again.
        a.open(os::native(g<Folders>().stpfad + table + ".DBF"), "K", dbf::OpenMode::ReadOnly);
        a.goTop();
        const xb::Value v = a.fieldGet(field);
        a.close();
        return v;
    }
    static std::string stored(const char* table, const char* field) { return xb::alltrim(value(table, field).text()); }
    static double days() { return value("FIKONST1", "SK2").number(); }
};

TEST_F(HeaderConstants, OkStoresBothTablesWhileOthersKeepReading) {
    s.dialog("Firmenkonstanten Angebot")
        .check([](ui::Dialog&) {
            // Another workstation prints meanwhile: it reads the constants shared.
            dbf::WorkArea& other = dbf::workspace().area(253);
            // This open would fail if the dialog kept FIKONST3 to itself while it waits for input.
            EXPECT_TRUE(other.open(os::native(g<Folders>().stpfad + "FIKONST3.DBF"), "K3", dbf::OpenMode::Shared));
            other.close();
        })
        .type("afiko3", "e")
        .type("afiko1", "A")
        .type("sk2df", "21")
        .type("nt2", "Zahlbar ohne Abzug.")
        .key(ui::key::PgDn);
    anfikon();
    ASSERT_TRUE(s.done()) << s.transcript();
    // Typed as a small "e", stored as a capital.
    EXPECT_EQ(stored("FIKONST3", "AFIKO3"), "E");
    EXPECT_EQ(stored("FIKONST3", "AFIKO1"), "A");
    // NT1 was not typed into, so it must keep its earlier text when the record is written.
    EXPECT_EQ(stored("FIKONST3", "NT1"), "Wir freuen uns auf Ihren Auftrag.");
    EXPECT_EQ(stored("FIKONST3", "NT2"), "Zahlbar ohne Abzug.");
    EXPECT_EQ(days(), 21);
}

TEST_F(HeaderConstants, AbbruchStoresNothing) {
    s.dialog("Firmenkonstanten Angebot").type("afiko5", "J").type("sk2df", "99").press("Abbruch");
    anfikon();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
    // "J" and 99 were typed; the values from before the dialog must still stand in both tables.
    EXPECT_EQ(stored("FIKONST3", "AFIKO5"), "E");
    EXPECT_EQ(days(), 14);
}

TEST_F(HeaderConstants, LetterFieldsAcceptOnlyTheirLetters) {
    struct Case {
        const char *field, *typed, *focusAfter;  // the next field when accepted
    } cases[] = {{"afiko3", "J", "afiko5"}, {"afiko3", "A", "afiko3"}, {"afiko5", "E", "afiko1"},
                 {"afiko5", " ", "afiko5"}, {"afiko1", "A", "sk2df"},  {"afiko1", "E", "afiko1"}};
    for (const Case& k : cases) {
        // A refused letter keeps the focus on its field: "A" in afiko3 stays there, "J" moves on
        // to afiko5. Esc ends the dialog so that the next case starts afresh.
        s.dialog("Firmenkonstanten Angebot").type(k.field, k.typed).key(ui::key::Tab).expectFocus(k.focusAfter).key(ui::key::Esc);
        anfikon();
        ASSERT_TRUE(s.done()) << s.transcript();
    }
}

TEST(OfferRules, ClosingLinesJoinedPrinterPlacesAndNumberedLines) {
    // Empty lines keep their separating blank, hence two blanks between A and B.
    EXPECT_EQ(joinClosingLines({"A", "", "B", ""}), xb::padr("A  B ", 254));
    // 130 + 1 + 123 = 254: the second line is cut and the last two are lost.
    EXPECT_EQ(joinClosingLines({std::string(130, 'x'), std::string(130, 'y'), "z", "w"}),
              std::string(130, 'x') + " " + std::string(123, 'y'));
    EXPECT_EQ(joinClosingLines({"  Danke  ", "", "", ""}).substr(0, 6), "Danke ");

    struct Place {
        const char *d1, *d2, *d3;
        std::array<double, 3> at;
    } places[] = {{"J", "J", "J", {5, 63, 100}}, {"N", "J", "J", {0, 5, 63}},
                  {"J", "N", "J", {5, 0, 63}},   {"N", "N", "N", {0, 0, 0}}};
    // The columns 5, 63 and 100 go in order to the places marked J, so N, J, J gives 0, 5, 63.
    for (const Place& p : places) EXPECT_EQ(printerColumns(p.d1, p.d2, p.d3), p.at) << p.d1 << p.d2 << p.d3;

    EXPECT_TRUE(numbered("01-001"));
    EXPECT_TRUE(numbered("      1"));
    EXPECT_FALSE(numbered("       Text dahinter"));
    EXPECT_FALSE(numbered(""));
}

}  // namespace
}  // namespace veq
