// The constants of the invoice-type forms: stored on OK while every printout keeps
// reading them, nothing stored on Abbruch.
#include "invoice_fixture.h"

namespace veq {
namespace {

class FormConstants : public test::InvoiceInstallation {
protected:
    // Reads the field from the first record of a table in the stpfad folder; the blanks that pad
    // it to field width are trimmed, so expected values are written bare.
    std::string stored(const char* table, const char* field) {
        return xb::alltrim(records(g<Folders>().stpfad, table).at(0).at(field).text());
    }
};

TEST_F(FormConstants, OkStoresBothTablesWhilePrintoutsKeepReading) {
    // The script is queued before rechfiko() runs and answers the dialog when it opens; s.done()
    // then shows that every step was used up.
    s.dialog("Firmenkonstanten Rechnung")
        .check([](ui::Dialog&) {
            // Another workstation prints an invoice meanwhile: it reads the constants shared.
            dbf::WorkArea& other = dbf::workspace().area(253);
            // This runs while the dialog is still open, so a table held exclusively by rechfiko()
            // would make the shared open fail here.
            EXPECT_TRUE(other.open(os::native(g<Folders>().stpfad + "FIKONST5.DBF"), "K5", dbf::OpenMode::Shared));
            other.close();
        })
        .type("rfiko9", "j")
        .type("rfiko1", "A")
        .type("skmerkkenn", "*")
        .type("nt2", "Zahlbar ohne Abzug.")
        .type("tztext", "Abschlag")
        .key(ui::key::PgDn);
    rechfiko();
    ASSERT_TRUE(s.done()) << s.transcript();
    // Typed as "j", stored as "J": the letter is turned to upper case on the way.
    EXPECT_EQ(stored("FIKONST5", "RFIKO9"), "J");
    EXPECT_EQ(stored("FIKONST5", "RFIKO1"), "A");
    // NT1 was not typed into and must come through the store with its old text.
    EXPECT_EQ(stored("FIKONST5", "NT1"), "Vielen Dank für Ihren Auftrag.");
    EXPECT_EQ(stored("FIKONST5", "NT2"), "Zahlbar ohne Abzug.");
    // One dialog feeds two tables: skmerkkenn lands in V844 and tztext in V723 of FIKONST7.
    EXPECT_EQ(stored("FIKONST7", "V844"), "*");
    EXPECT_EQ(stored("FIKONST7", "V723"), "Abschlag");
    // The settings in memory follow the stored values at once, without a new start.
    EXPECT_TRUE(g<FirmSettings>().isxrechnung);
    EXPECT_TRUE(g<DocumentContext>().lskexist);
}

// "E-Rechnung im PDF" is offered only while XRechnung is on, and stored off with it.
TEST_F(FormConstants, TheEInvoiceInThePdfFollowsXRechnung) {
    s.dialog("Firmenkonstanten Rechnung").type("rfiko9", "J").type("rfikox", "j").key(ui::key::PgDn);
    rechfiko();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(stored("FIKONST5", "RFIKOX"), "J");
    EXPECT_TRUE(g<FirmSettings>().isfacturx);
    // The first pass left RFIKOX at "J". Now rfiko9 is "N", and Tab must pass over rfikox, so the
    // "N" found afterwards comes from the store and not from typing.
    s.dialog("Firmenkonstanten Rechnung").type("rfiko9", "N").key(ui::key::Tab).check([](ui::Dialog& d) {
        EXPECT_NE(d.focus()->anchor->name(), "rfikox") << "skipped while XRechnung is off";
    }).key(ui::key::PgDn);
    rechfiko();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(stored("FIKONST5", "RFIKOX"), "N");
    EXPECT_FALSE(g<FirmSettings>().isfacturx);
}

TEST_F(FormConstants, AbbruchStoresNothingAndLettersAreChecked) {
    // "A" is a letter rfiko3 refuses, so Tab keeps the focus there. "E" lets the input go on to
    // nt1, which leaves two changed fields for Abbruch to throw away.
    s.dialog("Firmenkonstanten Rechnung")
        .type("rfiko3", "A")
        .key(ui::key::Tab)
        .expectFocus("rfiko3")
        .type("rfiko3", "E")
        .type("nt1", "anders")
        .press("Abbruch");
    rechfiko();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
    // Still the "J" from before the dialog, although "E" had been accepted by the field.
    EXPECT_EQ(stored("FIKONST5", "RFIKO3"), "J");
    EXPECT_EQ(stored("FIKONST5", "NT1"), "Vielen Dank für Ihren Auftrag.");
    EXPECT_FALSE(g<FirmSettings>().isxrechnung);
}

}  // namespace
}  // namespace veq
