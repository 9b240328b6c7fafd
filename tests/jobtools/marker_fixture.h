#pragma once
// An offer open in the editor's work area, with wording articles in the article master
// and the firm's surcharge factor, overhead percentage and VAT rate.
#include <memory>

#include "dbf/workspace.h"
#include "editor/editor_fixture.h"
#include "editor/editoractions.h"
#include "jobtools/jobtoolsactions.h"
#include "state/firm.h"
#include "xb/text.h"

namespace veq::test {

class MarkerTest : public EditorTest {
protected:
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;

    void SetUp() override {
        EditorTest::SetUp();
        registerEditorActions(actionTable());
        registerJobtoolsActions(actionTable());
        g<FirmSettings>().zufiko = 1;
        g<FirmSettings>().insdf = 8;
        g<FirmSettings>().ustzdf = 19;
        for (std::size_t n = 0; n < g<DocumentContext>().vwnr.size(); ++n)
            g<DocumentContext>().vwnr[n] = "H10-" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    }

    void TearDown() override {
        scope.reset();
        EditorTest::TearDown();
    }
    // The offer with these lines open in the editor, the cursor on its first line.
    void open(const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40)) {
        offer(lines, std::move(s));
        scope = std::make_unique<EditorScope>(v);
        ws.select(area::DOCUMENT);
    }
    // A letter command of the editor, as its key runs it.
    void letter(const char* command) { ASSERT_TRUE(callAction(command)) << command; }

    // The lines of a message window, joined.
    static std::string said(const ui::headless::MessageExpectation& m) {
        std::string all;
        for (const auto& l : m.lines()) all += xb::alltrim(l) + "|";
        return all;
    }
    // The entry of a field of the running dialog, trimmed.
    static std::string shownIn(ui::Dialog& d, const std::string& field) {
        const ui::Item* it = ui::headless::findItem(d, field);
        return it ? xb::alltrim(it->buffer) : "<no field " + field + ">";
    }

    // An article of the master whose texts serve as a wording.
    void wording(const std::string& artsch, const std::string& t1, const std::string& t2) {
        dbf::WorkArea& a = ws.area(area::ARTIKEL);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("LIEFERER", xb::Value("EI"));
        a.fieldPut("ARTTEXT1", xb::Value(t1));
        a.fieldPut("ARTTEXT2", xb::Value(t2));
        a.commit();
        a.unlock();
        ws.select(area::DOCUMENT);
    }

    struct Row {
        double apos;
        std::string artsch, teil, text1, text2;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() {
        std::vector<Row> out;
        const auto here = doc().recno();
        doc().setOrder(1);
        for (doc().goTop(); !doc().eof(); doc().skip())
            out.push_back({doc().fieldGet("APOS").number(), xb::rtrim(field(area::DOCUMENT, "ARTSCH")),
                           xb::rtrim(field(area::DOCUMENT, "TEIL")), xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")),
                           xb::rtrim(field(area::DOCUMENT, "ARTTEXT2"))});
        doc().goTo(static_cast<std::uint32_t>(here));
        return out;
    }
    // The line of that number (the first of them) made current.
    void at(double apos) {
        doc().setOrder(1);
        ASSERT_TRUE(doc().seek(xb::Value(apos, 0))) << apos;
    }
    double number(double apos, const char* f) {
        at(apos);
        return doc().fieldGet(f).number();
    }
    std::string text(double apos, const char* f) {
        at(apos);
        return xb::rtrim(field(area::DOCUMENT, f));
    }
};

}  // namespace veq::test
