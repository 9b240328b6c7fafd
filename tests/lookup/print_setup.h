#pragma once
// The lookup's printouts for real: the shipped forms in the forms folder, the printer
// master with the PDF printer as printer 1, the firm's letterhead and record; the PDFs
// land in the PDF folder and are read back with pdftotext.
#include <cstdio>
#include <filesystem>
#include <string>

#include "lookup/lookup_fixture.h"
#include "state/folders.h"
#include "state/printoptions.h"

namespace veq::test {

class PrintoutTest : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
        g<Folders>().reportpfad = inst.driveFolder("REPORT");
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        g<Folders>().druckpfad = g<Folders>().stpfad;
        g<PrintOptions>().drucker1 = "PDF";
        g<PrintOptions>().vorschau1 = "N";
        g<PrintOptions>().kopiezahl = 1;
        table("STAMM", "FIKONST8",
              {{{"DRUCKER1", "PDF"}, {"SCHACHT", "N"}, {"VORSCHAU1", "N"}, {"KOPIEZAHL", num(1)}, {"DAUSWAHL", "N"},
                {"MELDUNG", num(0)}}});
        table("STAMM", "DRUCKTAB", {{{"DRUCKNAME", "PDF"}, {"EDR", "PDF"}, {"PDFMAIL", "N"}}});
        table("LISTEN", "PSFIRMA", {{{"LINK", "1"}, {"FIKOPF1", "Elektro Muster GmbH"}, {"FIKOPF2", "Am Markt 1, 70173 Stuttgart"}}});
        table("STAMM", "EFIRMA",
              {{{"FIRMA", "Elektro Muster GmbH"}, {"STRASSE", "Am Markt 1"}, {"PLZ", "70173"}, {"ORT", "Stuttgart"},
                {"MAIL", "info@muster.example"}, {"VDSGVO", "Erika Datenschutz"}}});
        for (const auto& f : std::filesystem::directory_iterator(std::string(VEQ_SOURCE_DIR) + "/reports"))
            std::filesystem::copy_file(f.path(), inst.folder("FORMS") / f.path().filename());
    }

    std::filesystem::path pdf(const std::string& name) { return inst.folder("PDF") / (name + ".PDF"); }

    // The text of a PDF of the PDF folder; empty when there is none.
    std::string pdfText(const std::string& name) {
        if (!std::filesystem::exists(pdf(name))) return {};
        std::string out;
        const std::string cmd = "pdftotext -layout -enc UTF-8 '" + pdf(name).string() + "' -";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
            pclose(p);
        }
        return out;
    }
};

// Each of `parts` occurs in `text`, in that order.
inline void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const auto& p : parts) {
        const std::size_t found = text.find(p, at);
        ASSERT_NE(found, std::string::npos) << "\"" << p << "\" missing after offset " << at << " in:\n" << text;
        at = found + p.size();
    }
}

}  // namespace veq::test
