#pragma once
// A job with its customer, the firm options and a document in work area 8, over the
// print installation: what a document printout finds when it starts its print walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "print/printkit.h"
#include "print_fixture.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"

namespace veq::test {

class DocumentPrintout : public PrintInstallation {
protected:
    void SetUp() override {
        PrintInstallation::SetUp();
        setPrinters("HP1", "HP2", "HP3");
        recordRuns();
        g<PrintOptions>().vorschau1 = g<PrintOptions>().vorschau2 = "N";
        g<Folders>().veqpfad = inst_.driveFolder("VEQ");
        g<Folders>().recpfad = inst_.driveFolder("RECH");
        g<FirmSettings>().valutadf = "EUR";
        g<PrintOptions>().vvar = "ANA";
        g<Session>().nummerdf = 42;
        g<DocumentContext>().vor = "R";
        table("FIKONST7", "STAMM", {{{"V844", "   "}}});
        table("VORDAT", "STAMM",
              {{{"VORGANG", xb::Value(42)}, {"PERSNR", "100"}, {"FAKTOR1", xb::Value(1.0, 2)},
                {"FAKTOR2", xb::Value(1.0, 4)}, {"UMSATZ", xb::Value(5.0, 2)}, {"MITBILD", "N"}}});
        table("PERSDAT", "STAMM",
              {{{"PERSNR", "100"}, {"ANREDE", "Firma"}, {"ADR1", "Muster GmbH"}, {"ADR2", ""},
                {"ADR3", "Hauptstr. 1"}, {"PLZ", "12345"}, {"ORT", "Musterstadt"}, {"IKZ", "D"}}});
        open(area::VORDAT, "VORDAT", g<Folders>().stpfad, {"VORDAT"});
        open(area::PERSDAT, "PERSDAT", g<Folders>().stpfad, {});
        dbf::workspace().area(area::PERSDAT).goTop();
        dbf::workspace().area(area::VORDAT).goTop();
        forms.druckformular = forms.druckformular0 = forms.druckformular1 = forms.druckformular2 = "rech";
        forms.druckformular5 = forms.druckformular6 = forms.druckformular7 = forms.druckformular8 = "rech";
        forms.annummer = "R-17";
    }

    static void open(int no, const char* name, const std::string& folder, const std::vector<std::string>& ix) {
        dbf::workspace().select(no);
        ASSERT_TRUE(netopen(name, "S", static_cast<int>(ix.size()), 0, folder, ix));
    }

    // The document R42 with these lines, open in work area 8.
    void document(const std::vector<Row>& lines) {
        dbf::workspace().select(area::DOCUMENT).close();
        const std::filesystem::path file = inst_.folder("RECH") / "r42.dbf";
        testsupport::makeTableByName(file, SATZAUF(40), lines);
        ASSERT_TRUE(netopen("R42", "E", 0, 0, g<Folders>().recpfad));
    }

    static Row position(int apos, double menge, double bpreis, const char* ga = "N", const char* artsch = "4711") {
        return {{"APOS", xb::Value(apos)}, {"EPOS", std::to_string(apos)}, {"ARTSCH", artsch}, {"GA", ga},
                {"MENGE", xb::Value(menge, 2)}, {"BPREIS", xb::Value(bpreis, 2)}, {"ME", "Stk"},
                {"ARTTEXT1", "Artikel " + std::to_string(apos)}};
    }
    static Row keyLine(int apos, const char* word, double menge = 0, double bpreis = 0, double lohn = 0) {
        return {{"APOS", xb::Value(apos)}, {"ARTSCH", word}, {"GA", "N"}, {"MENGE", xb::Value(menge, 2)},
                {"BPREIS", xb::Value(bpreis, 2)}, {"LOHN", xb::Value(lohn, 2)}, {"ARTTEXT1", "Text"}};
    }

    // The printout's inputs: invoice options over the state.
    PassVars printPass() {
        PassVars c = walkInput();
        c.vvar = "DR";
        c.kurz = "E";
        c.ustzdf = 19;
        return c;
    }

    static std::vector<xb::Value> column(int no, const char* field) {
        dbf::WorkArea& a = dbf::workspace().area(no);
        std::vector<xb::Value> out;
        for (a.goTop(); !a.eof(); a.skip()) out.push_back(a.fieldGet(field));
        return out;
    }

    // A field of the one record of a list-folder table, read from the file.
    xb::Value listValue(const char* table, const char* field) {
        dbf::WorkArea& a = dbf::workspace().area(240);
        a.close();
        a.open((inst_.folder("LISTEN") / table).string() + ".DBF", "", dbf::OpenMode::Shared);
        a.goTop();
        xb::Value v = a.fieldGet(field);
        a.close();
        return v;
    }

    double jobTurnover() {
        dbf::WorkArea& v = dbf::workspace().area(area::VORDAT);
        v.goTop();
        return v.fieldGet("UMSATZ").number();
    }

    PrintPass forms;
};

}  // namespace veq::test
