#pragma once
// The copy into a document: job 1234's offer A1234 as the target, source documents of
// job 1234 (job list V1234) and job 99 made by code, the local folder, and the dialogs of
// a pass as the user answers them.
#include <fstream>
#include <iterator>

#include "editor/editor_fixture.h"
#include "editor/editoractions.h"
#include "jobtools/jobtoolsactions.h"
#include "jobtools/vorcopy.h"
#include "lookup/registration.h"
#include "state/firm.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {

// A line with the fields a test names beyond number and article.
inline Line with(Line l, std::initializer_list<std::pair<const char*, xb::Value>> more) {
    for (const auto& [f, v] : more) l[f] = v;
    return l;
}
inline Line surchargeLine(double apos, double first, double last) {
    return with(line(apos, "ZULAGE"), {{"BPREIS", xb::Value(first, 2)}, {"LOHN", xb::Value(last, 2)}});
}

class CopyTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        registerEditorActions(actionTable());
        registerJobtoolsActions(actionTable());
        registerLookupActions(actionTable());  // the line browses' key handler
        g<Folders>().vorpfad = inst.driveFolder("VOR");
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        g<FirmSettings>().xlwdf = "F";
        g<FirmSettings>().markzeichen = "X";
        g<DocumentContext>().wnr1 = "H1081";
        g<DocumentContext>().wnr3 = "H1083";
        g<DocumentContext>().wnr4 = "H1084";
        g<DocumentContext>().vor = "A";
        g<Session>().nummerdf = 555;  // the program's job entry, which the run leaves alone
    }

    // A document of job `job` of kind `kind` with these lines, in its kind's folder.
    fs::path source(const std::string& kind, double job, const std::vector<Line>& lines,
                    dbf::Structure s = SATZAUF(40)) {
        const std::string name = kind + std::to_string(static_cast<long long>(job));
        const fs::path dir = inst.folder(kind == "V" ? "VOR" : "ANG");
        testsupport::makeTableByName(dir / (name + ".dbf"), s, lines, {{name + ".ntx", "APOS"}});
        return dir / (name + ".dbf");
    }
    void target(const std::vector<Line>& lines) {
        ws.closeAll();
        source("A", 1234, lines);
    }

    // The dialogs up to the reading mode: the target job, the start line and step, the
    // source job of kind `art`.
    void upToSource(const std::string& start, const std::string& step, const std::string& art, const std::string& job) {
        script.dialog("H1080").type("nummerdf", "1234").press("OK");
        script.dialog("H1081").type("aposneu", start).type("stepdf", step).type("lwziel", "F").press("OK");
        script.dialog("H1090").type("art", art).type("nummer2df", job).press("OK");
    }
    ui::headless::DialogExpectation& modeDialog(const std::string& mode) {
        return script.dialog("H1090").type("antwort2", mode);
    }
    // "Noch einen Auftrag einlesen": no, and the editor closed at once.
    void finish() {
        script.dialog("H1085").type("antwort", "N").key(ui::key::Enter);
        editor().key(ui::key::Esc);
    }

    // The target's lines as they stand on disk: number, article, first and last line of a
    // surcharge.
    struct Row {
        double apos;
        std::string artsch;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> targetRows() {
        ws.closeAll();
        dbf::WorkArea& a = ws.area(50);
        EXPECT_TRUE(a.open((inst.folder("ANG") / "a1234.dbf").string(), "T", dbf::OpenMode::ReadOnly));
        std::vector<Row> out;
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back({a.fieldGet("APOS").number(), xb::rtrim(a.fieldGet("ARTSCH").text())});
        return out;
    }
    // A field of the target's line with that number, read from disk (the area stays open).
    xb::Value targetField(double apos, const char* field) {
        dbf::WorkArea& a = ws.area(50);
        if (!a.used()) targetRows();
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted() && a.fieldGet("APOS").number() == apos) return a.fieldGet(field);
        ADD_FAILURE() << "no line " << apos;
        return {};
    }

    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string said(const ui::headless::MessageExpectation& m) {
        std::string all;
        for (const auto& l : m.lines()) all += xb::alltrim(l) + "|";
        return all;
    }
};

}  // namespace veq::test
