#pragma once
// The document editor under test: an installation with its master set open, job 1234 of
// customer 17, its offer A1234 in the offer folder, the firm switches, the scripted front
// end, and a registry that records the commands of other subsystems.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/editorstate.h"
#include "editor/vorerf1.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "support/installation.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"

namespace veq::test {

namespace fs = std::filesystem;
using Line = testsupport::NamedRow;

// A document line: line number, article, kind, quantity, mark.
inline Line line(double apos, const std::string& artsch, const std::string& m = " ", const std::string& ga = "N",
                 double menge = 1) {
    return {{"APOS", xb::Value(apos, 0)}, {"ARTSCH", xb::Value(artsch)}, {"M", xb::Value(m)},
            {"GA", xb::Value(ga)},        {"MENGE", xb::Value(menge, 2)}, {"TEIL", xb::Value("1")}};
}

// A text line: line number, key word, both texts, kind.
inline Line textLine(double apos, const std::string& kind, const std::string& t1, const std::string& t2 = "",
                     const std::string& ga = "N") {
    Line l = line(apos, kind, " ", ga);
    l["ARTTEXT1"] = xb::Value(t1);
    l["ARTTEXT2"] = xb::Value(t2);
    return l;
}

class EditorTest : public ::testing::Test {
protected:
    Installation inst;
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();
    fs::path driveF = inst.root() / "f";
    ActionTable savedActions = actionTable();
    std::vector<std::string> calls;

    void SetUp() override {
        resetEditorGlobals();
        resetAufmass();
        makeMasterSet(driveF);
        makeCatalogueTable(driveF / "STAMM", "FIKONST7", {{{"V702", xb::Value("N")}, {"V801", xb::Value("N")}}});
        makeCatalogueTable(driveF / "STAMM", "VORDAT",
                           {{{"VORGANG", xb::Value(1234.0, 0)}, {"PERSNR", xb::Value("17")},
                             {"PROJEKT", xb::Value("Neubau Halle")}, {"DATUM", xb::Value(xb::ctod("01.03.2024"))},
                             {"UPDATE", xb::Value(xb::ctod("02.03.2024"))}},
                            {{"VORGANG", xb::Value(99.0, 0)}, {"PERSNR", xb::Value("18")}}});
        makeCatalogueTable(driveF / "STAMM", "PERSDAT",
                           {{{"PERSNR", xb::Value("17")}, {"KURZNAME", xb::Value("MUELLER")},
                             {"TELEFON", xb::Value("  0711 123  ")}}});
        ASSERT_TRUE(datopen("S").ok);
        g<Folders>().angpfad = g<Session>().uverz = inst.driveFolder("ANG");
        g<Folders>().masspfad = inst.driveFolder("AUFMASS");
        g<DocumentContext>().vor = "A";
        g<Session>().nummerdf = 1234;
        g<Session>().persnrdf = 17;
        g<Network>().netdf = 2;
        g<Session>().arbdatum = xb::ctod("15.05.2024");
        g<DocumentContext>().text1 = "Angebot    ";
        g<DocumentContext>().wnr3 = "H1102";
        g<FirmSettings>().minschalter = "J";
        g<DocumentContext>().vwnr[9] = "H10-09";
        g<DocumentContext>().vwnr[10] = "H10-10";
        g<Workstation>().button1 = 12;
        g<Workstation>().button2 = 14;
        g<Workstation>().hv = 1;
        actionTable().clear();
    }
    void TearDown() override {
        actionTable() = savedActions;
        ws.closeAll();
    }

    // Commands of other subsystems that only record their call (and run `also`).
    void record(const std::vector<std::string>& names, std::function<void(const std::string&)> also = {}) {
        for (const auto& n : names)
            registerAction(n, [this, n, also] {
                calls.push_back(n);
                if (also) also(n);
            });
    }

    // The offer A1234 with these lines, open in work area 8 as the editor finds it.
    void offer(const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40)) {
        document("A", lines, std::move(s));
    }
    void document(const std::string& kind, const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40)) {
        const std::string name = kind + "1234";
        const fs::path dir = inst.folder("ANG");
        testsupport::makeTableByName(dir / (name + ".dbf"), s, lines, {{name + ".ntx", "APOS"}});
        g<DocumentContext>().vor = kind;
        // Opened as the document menus open it: job and customer positioned.
        vorerf1();
        ASSERT_FALSE(g<DialogState>().esca);
        ws.select(area::DOCUMENT);
    }
    dbf::WorkArea& doc() { return ws.area(area::DOCUMENT); }

    // The editor window as the script meets it.
    ui::headless::DialogExpectation& editor() { return script.dialog("Bearbeitung des gewünschten Auftrags"); }

    // The line numbers of the document's lines, deleted ones left out.
    std::vector<double> lineNumbers() {
        std::vector<double> out;
        dbf::WorkArea& d = doc();
        const auto here = d.recno();
        for (d.goTop(); !d.eof(); d.skip())
            if (!d.deleted()) out.push_back(d.fieldGet("APOS").number());
        d.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    std::string field(int area, const std::string& name) { return ws.area(area).fieldGet(name).text(); }
};

}  // namespace veq::test
