#pragma once
// The line entry under test: the editor's document with a small article master, the
// editor's run state, and scripted stand-ins for the value mask and the article search,
// which other subsystems provide.
#include <functional>
#include <string>
#include <vector>

#include "editor/editoractions.h"
#include "editor/editorstate.h"
#include "editor/vorein.h"
#include "editor_fixture.h"
#include "state/firm.h"
#include "state/runstate.h"
#include "state/wertmaske.h"
#include "xb/text.h"

namespace veq::test {

// What the value mask was handed for a line.
struct MaskCall {
    std::string artschdf;
    double menge1df = 0;
    bool wahlf7 = false;
    double aposdf = 0;
};

class EntryTest : public EditorTest {
protected:
    using V = xb::Value;
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;
    std::vector<MaskCall> masks;
    // The article search as the entry's field calls it; by default it finds the typed
    // number in the article master.
    std::function<void()> search = [this] { findTyped(); };

    static Row article(const char* artsch, const char* lieferer, double npreis, double lpreis, double min = 0,
                       const char* tkz1 = " ", const char* ga = "N") {
        return {{"ARTSCH", V(artsch)},      {"LIEFERER", V(lieferer)}, {"ARTTEXT1", V(std::string("Text ") + artsch)},
                {"ARTTEXT2", V("zwei")},    {"NPREIS", V(npreis, 2)},  {"LPREIS", V(lpreis, 2)},
                {"MIN", V(min, 3)},         {"TKZ1", V(tkz1)},         {"GA", V(ga)},
                {"ME", V("Stck")},          {"KG", V("K1")},           {"RG", V("R1")},
                {"PE", V(1.0, 0)}};
    }

    void SetUp() override {
        EditorTest::SetUp();
        for (int a : {area::ARTIKEL, area::KG, area::RG, area::LIEFDAT}) ws.select(a).close();
        // ALT was replaced by its supplier: its first text names the successor.
        Row replaced = article("ALT", "GC", 0, 0);
        replaced["GA"] = V("X");
        replaced["ARTTEXT1"] = V("NEU");
        // 4714 is priced per 100; 4715's group factor gives 1.40 beside its list price 1.35,
        // 4716's 1.40 beside 1.43; 4717's 1,500.00 lies a ten-thousandth of its list price off.
        Row perHundred = article("4714", "GC", 1, 250);
        perHundred["PE"] = V(100.0, 0);
        Row nearList = article("4715", "GC", 1, 1.35);
        nearList["KG"] = V("K2");
        Row nearerList = article("4716", "GC", 1, 1.43);
        nearerList["KG"] = V("K2");
        makeCatalogueTable(driveF / "VEQ", "ARTIKEL",
                           {article("4711", "GC", 10, 20, 12), article("4712", "GC", 5, 8), perHundred, nearList,
                            article("MONTAGE", "GC", 0, 45, 60, "L"), article("GRP", "GC", 0, 0, 0, " ", "J"),
                            replaced, article("4711", "HZ", 11, 21), article("4713", "GC", 1, 50), nearerList,
                            article("4717", "GC", 1000, 1500.10)});
        makeCatalogueTable(driveF / "VEQ", "KG",
                           {{{"KG", V("K1")}, {"KGSATZ", V(1.5, 4)}}, {{"KG", V("K2")}, {"KGSATZ", V(1.4, 4)}}});
        makeCatalogueTable(driveF / "VEQ", "RG", {{{"RG", V("R1")}, {"RGSATZ", V(0.5, 4)}}});
        makeCatalogueTable(driveF / "STAMM", "LIEFDAT",
                           {{{"LI", V("GC")}, {"KURZNAME", V("GROSSHANDEL")}, {"PERSNR", V("800")}}});
        ASSERT_TRUE(datopen("S").ok);
        registerEditorActions(actionTable());
        registerAction("vormask4", [this] {
            dbf::WorkArea& d = ws.area(area::DOCUMENT);
            d.fieldPut("ARTSCH", V(g<DocumentContext>().artschdf));
            d.fieldPut("MENGE", V(g<Wertmaske>().menge1df, 2));
            d.commit();
            masks.push_back({xb::rtrim(g<DocumentContext>().artschdf), g<Wertmaske>().menge1df, g<Wertmaske>().wahlf7, g<DocumentContext>().aposdf});
        });
        registerAction("artsuch(artschdf,.F.)", [this] { search(); });
        g<DocumentContext>().ausschluss = std::string("INSGEMEIN      ZULAGE         DIMTEXT        TEXTZEILE      ") +
                                          "TITELANFANG    PROJEKT        KUPFERBASIS    TITELENDE      " +
                                          "RESTZAHLUNG    SEITENUMBRUCH  GRUPPENARTIKEL NACHTEXT       " +
                                          "PROTEXT        INSTEXT        NACHLASS       MONTEURSTUNDEN " +
                                          "LOHN           E              ";
        g<FirmSettings>().fiko10df = "N";
        g<FirmSettings>().minart = "N";
        g<DocumentContext>().pmin1df = 0.8;
        scope = std::make_unique<EditorScope>(v);
    }
    void TearDown() override {
        scope.reset();
        EditorTest::TearDown();
    }

    void findTyped() {
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        a.setOrder(1);
        if (a.seek(V(xb::upper(g<DocumentContext>().artschdf))))
            g<DocumentContext>().welief = a.fieldGet("LIEFERER").text();
    }

    // The entry dialog as the script meets it.
    ui::headless::DialogExpectation& entry() { return script.dialog("Auftragsbearbeitung"); }

    // A new line, as the new-line command starts the entry.
    void newLine() {
        v.kor = false;
        v.isnkey = true;
        g<DocumentContext>().voreinkor = false;
        vorein(v);
    }
    // The line under the cursor corrected, as ENTER starts the entry.
    void correct(double apos) {
        for (doc().goTop(); !doc().eof() && doc().fieldGet("APOS").number() != apos; doc().skip()) {
        }
        v.kor = true;
        v.isnkey = false;
        g<DocumentContext>().voreinkor = true;
        vorein(v);
    }

    // Number, article and quantity of each line (deleted lines left out).
    using Shown = std::tuple<double, std::string, double>;
    std::vector<Shown> shown() {
        std::vector<Shown> out;
        dbf::WorkArea& d = doc();
        const auto here = d.recno();
        for (d.goTop(); !d.eof(); d.skip())
            if (!d.deleted())
                out.emplace_back(d.fieldGet("APOS").number(), xb::rtrim(d.fieldGet("ARTSCH").text()),
                                 d.fieldGet("MENGE").number());
        d.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    std::uint32_t records() { return doc().recCount(); }
};

}  // namespace veq::test
