#pragma once
// The order being captured: the order table of the newer set in area 25, exclusive, in
// line-number order with the order-number index second, shown for one order number;
// articles and a group article of the master written by code; a capture window whose
// key handler is the order-line handler.
#include <string>
#include <vector>

#include "lookup/pickwindow.h"
#include "purchasing/myhandlerm.h"
#include "purchasing_fixture.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "xb/date.h"

namespace veq::test {

struct Artikel {
    std::string artsch, lieferer, text1;
    double lpreis = 0, npreis = 0, pe = 0;
    std::string ga = "N", me = "St";
};

class OrderLinesTest : public PurchasingTest {
protected:
    OrderLinesTest() {
        lieferer("GR", "Grosso", "00007", "K-4711");
        const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        z.close();
        dbf::Table::create(file, veq28(40));
        // Under an alias of its own: the order register of the settings folder is BESTELL.
        EXPECT_TRUE(z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive));
        const std::string apos = os::native(g<Folders>().veqpfad + "BESTAPOS.NTX");
        const std::string best = os::native(g<Folders>().veqpfad + "BESTELL1.NTX");
        z.createIndex(apos, "apos");
        z.createIndex(best, "bestnr+aposstr");
        z.clearIndexes();
        z.addIndex(apos);
        z.addIndex(best);
        z.setOrder(1);
        OrderCapture& o = g<OrderCapture>();
        o.bestnrdf = xb::padr("B1", 15);
        o.komm = xb::padr("Neubau Meier", 35);
        o.lieferer = "GR";
        g<Session>().lkz = "GR";
        g<DocumentContext>().matbestellung = true;
        dbf::workspace().select(area::ORDER_LINES);
    }
    ~OrderLinesTest() override { g<DocumentContext>().matbestellung = false; }

    static dbf::WorkArea& z() { return dbf::workspace().area(area::ORDER_LINES); }

    // A line of the order `bestnr`.
    static void zeile(double apos, const std::string& artsch, double menge = 1, const std::string& m = " ",
                      const std::string& bestnr = "B1") {
        dbf::WorkArea& a = z();
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(bestnr));
        a.fieldPut("APOS", xb::Value(apos, 0));
        a.fieldPut("APOSSTR", xb::Value(xb::str(apos, 6, 0)));
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("MENGE", xb::Value(menge, 2));
        a.fieldPut("M", xb::Value(m));
        a.fieldPut("LKZ", xb::Value(std::string("GR")));
        a.commit();
    }
    // Only the lines of order B1 shown, as the capture shows them.
    static void nurB1() {
        z().setFilter("bestnr==\"B1             \"");
        z().goTop();
    }
    static void aufZeile(double apos) {
        z().setOrder(1);
        ASSERT_TRUE(z().seek(xb::Value(apos, 0)));
    }

    static void stamm(const Artikel& a) {
        dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
        ASSERT_TRUE(art.appendBlank());
        art.fieldPut("ARTSCH", xb::Value(a.artsch));
        art.fieldPut("LIEFERER", xb::Value(a.lieferer));
        art.fieldPut("ARTTEXT1", xb::Value(a.text1));
        art.fieldPut("LPREIS", xb::Value(a.lpreis, 2));
        art.fieldPut("NPREIS", xb::Value(a.npreis, 2));
        art.fieldPut("PE", xb::Value(a.pe, 0));
        art.fieldPut("GA", xb::Value(a.ga));
        art.fieldPut("ME", xb::Value(a.me));
        art.commit();
        art.unlock();
    }
    // A group article `kopf` with the components (number, quantity[, supplier]).
    static void gruppe(const std::string& kopf, const std::vector<std::vector<std::string>>& teile) {
        dbf::WorkArea& gr = dbf::workspace().area(area::GRUPPART);
        ASSERT_TRUE(gr.used());
        ASSERT_TRUE(gr.appendBlank());
        gr.fieldPut("ARTSCH", xb::Value(kopf));
        for (std::size_t k = 0; k < teile.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            gr.fieldPut("ART" + n, xb::Value(teile[k][0]));
            if (!teile[k][0].empty()) gr.fieldPut("MENGE" + n, xb::Value(xb::val(teile[k][1]).value, 2));
            if (teile[k].size() > 2) gr.fieldPut("LI" + n, xb::Value(teile[k][2]));
        }
        gr.commit();
        gr.unlock();
    }

    // The capture window over the shown lines, every key to the order-line handler.
    void fenster() {
        PickWindow w;
        w.source = pickSource(z(), {{"Zeile", "APOS", 0}, {"Artikel", "ARTSCH", 0}, {"Menge", "MENGE", 0}});
        w.buttons = {okButton(), cancelButton()};
        w.handler = [](const ui::Event& e, ui::Dialog& d, ui::Item* b) { return MyHandlerm(e, d, b); };
        runPickWindow(w, "Bestellerfassung");
        EXPECT_TRUE(script.done()) << script.transcript();
    }

    // Every line not deleted, in line-number order: "APOS ARTSCH MENGE M" and the fields
    // asked for.
    static std::vector<std::string> dump(std::initializer_list<const char*> felder = {}) {
        std::vector<std::string> out;
        dbf::WorkArea& a = z();
        const std::string filter = a.filterText();
        const auto rec = static_cast<std::uint32_t>(a.recno());
        a.clearFilter();
        a.setOrder(1);
        for (a.goTop(); !a.eof(); a.skip()) {
            if (a.deleted()) continue;
            std::string s = xb::alltrim(xb::str(a.fieldGet("APOS").number(), 6, 0)) + " " +
                            xb::alltrim(a.fieldGet("ARTSCH").text()) + " " +
                            xb::alltrim(xb::str(a.fieldGet("MENGE").number(), 7, 2)) + " [" + a.fieldGet("M").text() + "]";
            for (const char* f : felder) {
                const xb::Value v = a.fieldGet(f);
                s += std::string(" ") + f + "=" +
                     (v.isNumber() ? xb::alltrim(xb::str(v.number(), 12, 2))
                      : v.isDate() ? xb::dtos(v.date())
                                   : xb::alltrim(v.text()));
            }
            out.push_back(s);
        }
        a.setFilter(filter);
        a.goTo(rec);
        return out;
    }
    static double cursor() { return z().eof() ? -1 : z().fieldGet("APOS").number(); }
};

}  // namespace veq::test
