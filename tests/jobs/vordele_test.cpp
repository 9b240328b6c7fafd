// Deleting the document files of chosen kinds for a range of jobs.
#include <gtest/gtest.h>

#include "data/workstation.h"
#include "job_fixture.h"
#include "jobs/vordele.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "support/seekpass.h"

namespace veq {
namespace {

using test::day;
using test::Job;

class Vordele : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        kindFolders();
        document("VORGANG", "V", 145);
        document("ANGEBOT", "A", 145);
        document("ANGEBOT", "A", 146);
        std::vector<Job> jobs = {
            {145, "00001", "MEIER", "", day(1, 2, 2024), "D", "N",
             {{"V", xb::Value("J")}, {"VNR", xb::Value("V1")}, {"ANR", xb::Value("A-9")}, {"ADAT", xb::Value(day(2, 2, 2024))}}},
            {146, "00001", "MEIER", "", day(1, 2, 2024), "J"},
            {147, "00001", "MEIER", "", day(1, 2, 2024), "N", "N", {{"LS", xb::Value("J")}}},
            {194, "00001", "MEIER", "", day(1, 2, 2024)},
            {196, "00001", "MEIER", "", day(1, 2, 2024)},
        };
        // The other workstation opens its document before this one opens anything.
        other = std::make_unique<test::OtherWorkstation>(
            test::OtherWorkstation::opens((angebot / "A146.DBF").string(), dbf::OpenMode::Shared));
        makeJobs(jobs);
    }
    ui::headless::DialogExpectation& mainDialog(const std::string& from, const std::string& to) {
        return script.dialog("H3200").type("vordf1", from).type("vordf2", to);
    }
    void answer(const char* help, const std::string& a) { script.dialog(help).type("antwort", a).key(ui::key::Enter); }
    bool file(const std::string& rel) { return std::filesystem::exists(inst.folder("") / rel); }
    std::unique_ptr<test::OtherWorkstation> other;
};

TEST_F(Vordele, ErasesTheTickedKindsAndOffersTheEmptiedJobs) {
    ASSERT_TRUE(other->held());
    mainDialog("145", "147").type("vkop", "J").type("akop", "J").press("OK");
    answer("H3202", "J");  // job 145 has nothing left
    answer("H3202", "N");  // job 147 had nothing
    auto& kept = script.message("H0726");
    answer("H3202", "N");  // no further deletion
    vordele();
    script.verify();
    EXPECT_FALSE(file("VORGANG/V145.DBF"));
    EXPECT_FALSE(file("ANGEBOT/A145.NTX"));
    EXPECT_TRUE(file("ANGEBOT/A146.DBF"));
    EXPECT_EQ(test::shownLines(kept).at(2), "F:\\ANGEBOT\\A146.DBF");
    jobs().setOrder(1);
    EXPECT_FALSE(jobs().seek(testsupport::seekPass(), xb::Value(145)));
    EXPECT_EQ(letter(146, "A"), "J");
    EXPECT_EQ(letter(147, "LS"), "J");
    EXPECT_TRUE(jobs().seek(testsupport::seekPass(), xb::Value(147)));
}

TEST_F(Vordele, ResetsNumberAndDateOfAChosenKind) {
    mainDialog("145", "145").type("akop", "J").press("OK");
    answer("H3202", "N");
    vordele();
    script.verify();
    EXPECT_EQ(letter(145, "A"), "N");
    EXPECT_EQ(xb::alltrim(letter(145, "ANR")), "");
    EXPECT_TRUE(jobs().fieldGet("ADAT").date().empty());
    EXPECT_EQ(letter(145, "V"), "J");  // not ticked
    EXPECT_TRUE(file("VORGANG/V145.DBF"));
}

TEST_F(Vordele, ALargeRangeIsQuestionedWhenItsEndIsLeft) {
    // 196 - 146 is 50: no question.
    mainDialog("146", "196").key(ui::key::Esc);
    vordele();
    // 196 - 145 is 51: the question; "N" makes OK end without deleting.
    auto& w = script.dialog("H3200").type("vordf1", "145").type("vordf2", "196").type("akop", "J");
    script.dialog("H3201").type("antwort", "N").key(ui::key::Enter);
    w.press("OK");
    vordele();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(file("ANGEBOT/A145.DBF"));
    script.verify();
}

}  // namespace
}  // namespace veq
