// The rules of the order dialog's fields: each letter with its caption and derived
// values, the window of a wrong letter that takes only a valid one, and the suppliers
// of a job's document.
#include "purchasing/bestellregeln.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using Rules = PurchasingTest;

TEST_F(Rules, DeliveryAddressKinds) {
    const std::pair<const char*, const char*> direct[] = {
        {"B", "Büroadresse"},        {"K", "Kundenadresse"}, {"O", "Objektadresse"},
        {"S", "Adresse KD-Service"}, {"N", "Keine Adresse"}, {"L", "Leere Adresse"},
    };
    for (const auto& [letter, caption] : direct) {
        BestellVars v;
        ladr(v, letter);
        EXPECT_EQ(v.ladr, letter);
        EXPECT_EQ(v.p_adresse, caption);
    }
    // A wrong letter: the window refuses another wrong one and takes a valid one, whose
    // caption is the one of a valid entry.
    BestellVars v;
    script.dialog("").type("wiedereingabe", "Q").key(ui::key::Tab).expectFocus("wiedereingabe")
        .type("wiedereingabe", "L").key(ui::key::Enter);
    ladr(v, "X");
    EXPECT_EQ(v.ladr, "L");
    EXPECT_EQ(v.p_adresse, "Leere Adresse");
    // Left without a letter: none.
    script.dialog("").key(ui::key::Esc);
    ladr(v, "X");
    EXPECT_EQ(v.ladr, " ");
    EXPECT_EQ(v.p_adresse, std::string(20, ' '));
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(Rules, ArticleAndListKinds) {
    BestellVars v;
    for (const char* k : {"A", "E", "L"}) {
        eka(v, k);
        EXPECT_EQ(v.eka, k);
    }
    script.dialog("").type("wiedereingabe", "E").key(ui::key::Enter);
    eka(v, "X");
    EXPECT_EQ(v.eka, "E");
    script.dialog("").key(ui::key::Esc);
    eka(v, "Q");
    EXPECT_EQ(v.eka, " ");

    struct Fall {
        const char *lanfrage, *typ, *uglart;
    };
    for (const Fall& f : {Fall{"B", "Bestellung", "BE"}, Fall{"M", "Bestellung", "BE"}, Fall{"A", "Anfrage", "AN"},
                          Fall{"P", "Anfrage", "AN"}, Fall{"S", "Sonstige Liste", "AN"}}) {
        v.lanfrage = f.lanfrage;
        lanfragetyps(v);
        EXPECT_EQ(v.lanfragetyp, f.typ) << f.lanfrage;
        EXPECT_EQ(v.uglart, f.uglart) << f.lanfrage;
        EXPECT_EQ(v.lanfrage, f.lanfrage) << "the letter stays as typed";
    }
    // A wrong kind corrected in its window gives the corrected kind's values.
    script.dialog("H2754").type("wiedereingabe", "A").key(ui::key::Enter);
    v.uglart = "BE";
    v.lanfrage = "X";
    lanfragetyps(v);
    EXPECT_EQ(g<DialogState>().wnr, "H2754");
    EXPECT_EQ(v.lanfrage, "A");
    EXPECT_EQ(v.uglart, "AN");
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(Rules, AllArticlesWarnsForAllSuppliers) {
    BestellVars v;
    v.allart = "J";
    v.lieferer = "AB";
    EXPECT_TRUE(allart(v));
    script.message("H2755");
    v.lieferer = "99";
    EXPECT_TRUE(allart(v));
    EXPECT_NE(script.transcript().find("wird nur der erste Lieferer ausgegeben"), std::string::npos);
    v.allart = "N";
    EXPECT_TRUE(allart(v));
    script.dialog("").type("wiedereingabe", "J").key(ui::key::Enter);
    v.allart = "X";
    EXPECT_TRUE(allart(v)) << "corrected in the window, without the warning";
    EXPECT_EQ(v.allart, "J");
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(Rules, SuppliersOfTheDocumentEachOnce) {
    dokument({{"A1", "AB", "a"}, {"A2", "", "b"}, {"A3", "kl", "c"}, {"A4", "AB", "d"}});
    BestellVars v;
    v.kurznamedf = "MEIER";
    v.c3a = 100;
    g<DialogState>().esca = false;
    lieferlese(v);
    EXPECT_EQ(v.lieferliste, "|AB|KL|");
    EXPECT_EQ(v.kurznamedf, xb::padr("MEIER", 28) + " Lieferer im Auftrag: |AB|KL|" + std::string(24, ' '));
    EXPECT_FALSE(g<DialogState>().esca) << "reading the suppliers cancels nothing";
    dokument({{"A1", "", "a"}});
    lieferlese(v);
    EXPECT_EQ(v.lieferliste, "|");
}

}  // namespace
}  // namespace veq::test
