// The editor's totals, the flat surcharge and the position numbers over documents made
// by code.
#include "editor/pauschaufschlag.h"
#include "common/maskline.h"
#include "common/priceunit.h"
#include "editor/summzeige.h"
#include "editor/teilsumme.h"
#include "editor/titelsumme.h"
#include "print/walk.h"
#include "editor/totalsactions.h"
#include "editor/vornum.h"
#include "editor/zielsumme.h"
#include "editor/calls.h"
#include "editor_fixture.h"
#include "data/workstation.h"
#include "state/network.h"
#include "state/session.h"
#include "support/seekpass.h"
#include "support/titleshapes.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using test::ShapeLine, test::TitleShape, test::titleShapes;

// Builds a line that belongs to title number `teil`; quantity and price stay as line() sets them.
Line titled(double apos, const std::string& artsch, const std::string& teil, const std::string& ga = "N") {
    Line l = line(apos, artsch, " ", ga);
    l["TEIL"] = xb::Value(teil);
    return l;
}
Line priced(double apos, const std::string& artsch, double menge, double bpreis, const std::string& teil = "1") {
    Line l = titled(apos, artsch, teil);
    l["MENGE"] = xb::Value(menge, 2);
    l["BPREIS"] = xb::Value(bpreis, 2);
    return l;
}

class TotalsTest : public EditorTest {
protected:
    // Reads one field of every line in the document's current order, without trailing blanks, so a
    // blank number compares equal to "". The walk leaves the document at its end; a test that
    // needs a certain line afterwards has to go there itself.
    std::vector<std::string> column(const std::string& name) {
        std::vector<std::string> out;
        for (doc().goTop(); !doc().eof(); doc().skip()) out.push_back(xb::rtrim(field(area::DOCUMENT, name)));
        return out;
    }
};

TEST_F(TotalsTest, PositionNumbersFollowTitlesBlocksAndKeyWords) {
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::string> epos;
    };
    // Title numbers of one digit are filled up to two, and lines without a title count under 00.
    // The head and end lines of a title show its bare number and do not use up a position: after
    // "01" the first cable is 01-001. In the group case the head takes 004, its members marked J
    // or j stay blank, and the wage line marked L gets 005 of its own. A line with an empty
    // article key is numbered like any other.
    const std::vector<Case> cases = {
        {"title 1, then lines without title",
         {titled(10, "TITELANFANG", "1"), titled(20, "KABEL", "1"), titled(30, "DOSE", "1"),
          titled(34, "TITELENDE", "1"), titled(40, "KABEL", ""), titled(50, "DOSE", "")},
         {"01", "01-001", "01-002", "01", "00-001", "00-002"}},
        {"an overhead run takes one number",
         {titled(10, "KABEL", "1"), titled(20, "INSGEMEIN", "1"), titled(30, "INSGEMEIN", "1"),
          titled(40, "INSGEMEIN", "1"), titled(50, "DOSE", "1")},
         {"01-001", "01-002", "", "", "01-003"}},
        {"a group is one position, its wage member ends it",
         {titled(10, "A", "1"), titled(20, "B", "1"), titled(30, "C", "1"), titled(40, "GRUPPENARTIKEL", "1", "G"),
          titled(50, "M1", "1", "J"), titled(60, "M2", "1", "j"), titled(70, "M3", "1", "J"),
          titled(80, "LOHNART", "1", "L"), titled(90, "D", "1", "N")},
         {"01-001", "01-002", "01-003", "01-004", "", "", "", "01-005", "01-006"}},
        {"key words stay blank, E and ZULAGE are numbered",
         {titled(10, "TEXTZEILE", "2"), titled(20, "E", "2"), titled(30, "LOHN", "2"), titled(40, "ZULAGE", "2"),
          titled(50, "LEERZEILE", "2"), titled(60, "", "2")},
         {"", "02-001", "", "02-002", "", "02-003"}},
        {"a title numbered with letters keeps its number whole in its lines",
         {titled(10, "TITELANFANG", "A123"), titled(20, "KABEL", "A123"), titled(24, "TITELENDE", "A123"),
          titled(30, "KABEL", "A1")},
         {"A123", "A123-001", "A123", "A1-001"}},
        {"a title coming back starts again",
         {titled(10, "X", "1"), titled(20, "X", "2"), titled(30, "X", "1")}, {"01-001", "02-001", "01-001"}},
    };
    for (const Case& c : cases) {
        offer(c.lines);
        // The expected values show that the counter follows the change of title from one line to
        // the next. It keeps no memory of earlier titles, so title 1 coming back after title 2
        // yields 01-001 a second time.
        numberPositions(doc());
        EXPECT_EQ(column("EPOS"), c.epos) << c.what;
        doc().close();
    }
}

TEST_F(TotalsTest, PositionNumbersPastNineHundredNinetyNineTakeFourDigits) {
    std::vector<Line> lines;
    for (int i = 1; i <= 1001; ++i) lines.push_back(titled(i * 10, "KABEL", "1"));
    offer(lines);
    numberPositions(doc());
    const auto epos = column("EPOS");
    EXPECT_EQ(epos[998], "01-999");
    EXPECT_EQ(epos[999], "01-1000");
}

TEST_F(TotalsTest, UnattendedNumberingKeepsDocumentAndJobSilently) {
    offer({titled(10, "KABEL", "1"), titled(20, "DOSE", "1")});
    // In unattended mode nobody can answer a question, so no dialog or message is scripted. The
    // numbering must also leave the document open and the job number as it was, because the caller
    // goes on working with both.
    g<DocumentContext>().auto_ = true;
    g<DocumentContext>().num = false;
    registerTotalsActions(actionTable());
    ASSERT_TRUE(callAction("vornum"));
    EXPECT_TRUE(doc().used());
    EXPECT_EQ(g<Session>().nummerdf, 1234);
    EXPECT_EQ(column("EPOS"), (std::vector<std::string>{"01-001", "01-002"}));
    EXPECT_TRUE(script.done());
}

TEST_F(TotalsTest, WorkingTimeInHoursMinutesAndHundredths) {
    // 125 minutes are 2 hours and 5 minutes; 5/60 of an hour is 0.083, hence 8 hundredths.
    const WorkingTime t = workingTime(125);
    EXPECT_EQ(t.stunde, 2);
    EXPECT_EQ(t.minute1, 5);
    EXPECT_EQ(t.dezminute1, 8);
    // 50 and 45 minutes make 95, which carries over to 1 hour and 35 minutes; 35/60 is 0.583,
    // hence 58 hundredths.
    const WorkingTime sum = addTimes(workingTime(50), workingTime(0.75 * 60));
    EXPECT_EQ(sum.stunde, 1);
    EXPECT_EQ(sum.minute1, 35);
    EXPECT_EQ(sum.dezminute1, 58);
}

TEST_F(TotalsTest, FlatFactorPricesEveryPricedLineAndItsFactor) {
    auto net = [](double apos, const std::string& artsch, double npreis, double bpreis) {
        Line l = priced(apos, artsch, 1, bpreis);
        l["NPREIS"] = xb::Value(npreis, 2);
        return l;
    };
    // The net price is what gets multiplied; the old sales price plays no part: 100 gives 115.00
    // and 10.05 gives 11.5575, rounded to 11.56. The text line keeps its 7.00 despite a net price
    // of 50, and the wage line without a net price keeps its 3.00. A title head that carries a net
    // price is priced as well, 20 to 23.00.
    offer({net(10, "KABEL", 100, 1), net(20, "DOSE", 10.05, 1), net(30, "TEXTZEILE", 50, 7), net(40, "LOHN", 0, 3),
           net(50, "TITELANFANG", 20, 0)});
    applyFlatFactor(1.15);
    std::vector<double> prices;
    for (doc().goTop(); !doc().eof(); doc().skip()) prices.push_back(doc().fieldGet("BPREIS").number());
    EXPECT_EQ(prices, (std::vector<double>{115.00, 11.56, 7.00, 3.00, 23.00}));
    // The loop above ended behind the last line, so the first one is made current again before its
    // factor is read.
    doc().goTop();
    EXPECT_DOUBLE_EQ(doc().fieldGet("KF").number(), 1.15);
    EXPECT_EQ(doc().recno(), 1u);
}

// A line priced per 100 takes the factor on the net price of its 100 and bills its
// quantity at the new price of that unit, rounded once; a line of one unit as before.
TEST_F(TotalsTest, FlatFactorKeepsThePriceUnitOfALine) {
    struct Case {
        const char* what;
        double menge, pe2, npreis, npreis2;
        double bpreis, bpreis2, billed;
    };
    // 59.50 x 1.25 is 74.375 per 100 m. The price of one metre comes from that, 0.74375 shown as
    // 0.74, and not from the rounded net price, where 0.60 x 1.25 would give 0.75. 33 m bill 33 x
    // 0.74375 = 24.54; with the rounded 0.74 it would be 24.42. The sockets have no price unit
    // (PE2 is 0), so their price is rounded first: 12.56 x 3 = 37.68.
    const std::vector<Case> cases = {
        {"33 m of cable at 59,50 net per 100 m", 33, 100, 0.60, 59.50, 0.74, 74.375, 24.54},
        {"1000 m of the same", 1000, 100, 0.60, 59.50, 0.74, 74.375, 743.75},
        {"3 sockets at 10,05 net each", 3, 0, 10.05, 0, 12.56, 0, 37.68},
    };
    for (const Case& c : cases) {
        Line l = priced(10, "KABEL", c.menge, 0);
        l["NPREIS"] = xb::Value(c.npreis, 2);
        l["PE2"] = xb::Value(c.pe2, 2);
        l["NPREIS2"] = xb::Value(c.npreis2, 4);
        offer({l});
        applyFlatFactor(1.25);
        EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), c.bpreis) << c.what;
        EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS2").number(), c.bpreis2) << c.what;
        EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS").number(), c.npreis) << c.what;
        EXPECT_DOUBLE_EQ(doc().fieldGet("NPREIS2").number(), c.npreis2) << c.what;
        // ofOne() has to deliver the unrounded price of one unit. The quantity is multiplied
        // before the single rounding, otherwise the 1000 m would come to 740.00 instead of 743.75.
        EXPECT_DOUBLE_EQ(xb::round(c.menge * lineSalePrice(MaskLine(doc())).ofOne(), 2), c.billed) << c.what;
        doc().close();
    }
}

TEST_F(TotalsTest, PartialSumRangeByCursorLine) {
    // The article after the wage line carries the member mark J again but stands outside the
    // group, since the wage line has already ended it. The group's range therefore stops at 50.
    offer({priced(10, "TITELANFANG", 0, 0), priced(20, "KABEL", 1, 1), priced(24, "TITELENDE", 0, 0),
           titled(30, "GRUPPENARTIKEL", "1", "G"), titled(40, "M1", "1", "J"), titled(50, "M2", "1", "J"),
           titled(60, "LOHNART", "1", "L"), titled(70, "M3", "1", "J")});
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    struct Case {
        std::uint32_t cursor;
        double aposmax;
        std::uint32_t start;
        const char* heading;
    };
    // On a title head or a group head the range starts at that record and runs to the title's end
    // line or the last member. On any other line here, the title's end line included, the start is
    // 0 and the range runs up to the cursor's own line.
    for (const Case& c : std::vector<Case>{{1, 24, 1, "Titelsumme"}, {4, 50, 4, "Gruppenartikel"},
                                           {2, 20, 0, "Teilsumme"}, {3, 24, 0, "Teilsumme"}}) {
        doc().goTo(c.cursor);
        const PartialRange p = partialRange(v);
        EXPECT_EQ(p.range.aposmax, c.aposmax) << c.cursor;
        EXPECT_EQ(p.range.startRecord, c.start) << c.cursor;
        EXPECT_EQ(p.heading, c.heading) << c.cursor;
        // Finding the range means looking ahead through the document, so the cursor must be back
        // on its line afterwards.
        EXPECT_EQ(doc().recno(), c.cursor);
    }
    EXPECT_TRUE(hasTitles(v));
}

TEST_F(TotalsTest, PartialSumInsideATitleCountsItsLines) {
    offer({priced(10, "TITELANFANG", 0, 0), priced(20, "KABEL", 2, 10), priced(30, "DOSE", 1, 5),
           priced(34, "TITELENDE", 0, 0)});
    TotalsRange whole;
    EXPECT_DOUBLE_EQ(analysisWalk(whole).netsumme, 25);
    // The limit 20 lies inside the title, before its end line: 2 x 10 counts, the socket at 30
    // does not, and the title left open by the cut still delivers its sum.
    TotalsRange partial;
    partial.aposmax = 20;
    EXPECT_DOUBLE_EQ(analysisWalk(partial).netsumme, 20);
    // A limit left behind in the document context would cut short later walks that read it there,
    // so it has to be 0 after a partial walk.
    EXPECT_EQ(g<DocumentContext>().aposmax, 0);
}

// F7 on a title's head sums the title to its own end line, its sub-titles within; a
// title left open runs to the document's end and is closed there, so neither the title
// nor the document sums to 0,00 while its lines carry more.
TEST_F(TotalsTest, TheTitleSumRunsToTheTitlesOwnEndAtEveryNesting) {
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    for (const TitleShape& shape : titleShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        for (const ShapeLine& l : shape.lines) {
            Line d = priced(l.apos, l.artsch, l.menge, l.bpreis, l.teil);
            d["GA"] = xb::Value(l.ga);
            d["LOHN"] = xb::Value(l.lohn, 2);
            lines.push_back(d);
        }
        // Nothing is open before the first shape; from the second one on, the previous document
        // has to be closed before the next is built.
        if (doc().used()) doc().close();
        offer(lines);
        // head is an index counted from 0, record numbers count from 1.
        doc().goTo(static_cast<std::uint32_t>(shape.head + 1));
        const PartialRange p = partialRange(v);
        EXPECT_EQ(p.heading, "Titelsumme");
        // A title without an end of its own has no headEnd, and aposmax 0 then means no limit.
        EXPECT_EQ(p.range.aposmax, shape.headEnd ? shape.lines[*shape.headEnd].apos : 0);
        const PassVars title = analysisWalk(p.range);
        // The walk's two sums and the sum composed from the titles must agree, for the single
        // title and below for the whole document. A sub-title counted twice or an end line missed
        // would set them apart.
        EXPECT_DOUBLE_EQ(title.summe, shape.headNet);
        EXPECT_DOUBLE_EQ(title.netsumme, shape.headNet);
        EXPECT_DOUBLE_EQ(composeTitles(title, 1).gruppsummen, shape.headNet) << "the window's titles";
        const PassVars whole = analysisWalk(TotalsRange{});
        EXPECT_DOUBLE_EQ(whole.summe, shape.net);
        EXPECT_DOUBLE_EQ(whole.netsumme, shape.net);
        EXPECT_DOUBLE_EQ(composeTitles(whole, 1).gruppsummen, shape.net) << "the window's titles";
    }
}

TEST_F(TotalsTest, TitleCompositionListsAlternativesWithoutAddingThem) {
    PassVars walk;
    walk.faktor2 = 1.5;
    walk.artohne = 10;
    walk.artohnelohn = 4;
    TitleEntry a;
    a.tl = "1  ";
    a.gruppsumme = 100;
    a.gruppmin = 60;
    a.grupplohn = 10.40;
    // The alternative is a full copy with the same amounts, so adding it by mistake would show as
    // 200 instead of 100.
    TitleEntry alt = a;
    alt.tl = "2  ";
    alt.alternative = true;
    walk.titles = {a, alt};
    // The title's 60 minutes at 10.90 an hour cost 10.90 against a grupplohn of 10.40; this gap of
    // 0.50 still leaves ldiff false. At 11.05 an hour the gap is 0.65 and ldiff is set, so the
    // tolerance lies between the two.
    const TitleComposition same = composeTitles(walk, 10.90 / 60);
    EXPECT_FALSE(same.ldiff);
    EXPECT_DOUBLE_EQ(same.gruppsummen, 100);
    // faktor2 applies to the wage part alone: 10 + 4 x 1.5 = 16.
    EXPECT_DOUBLE_EQ(same.outside, 16);
    EXPECT_TRUE(composeTitles(walk, 11.05 / 60).ldiff);
}

// A sub-title's sum stands in its title's: the composition of a walked document adds the
// sub-title once, through its title, as the printed summary does.
TEST_F(TotalsTest, TitleCompositionAddsASubTitleOnceThroughItsTitle) {
    // This local helper hides the fixture's line(): it builds a line in memory for walkDocument,
    // so this test needs no table or work area.
    auto line = [](double apos, const char* artsch, double menge, double bpreis, const char* teil) {
        DocLine l;
        l.APOS = apos, l.ARTSCH = artsch, l.GA = "N", l.MENGE = menge, l.BPREIS = bpreis, l.TEIL = teil;
        return l;
    };
    Document d;
    // The title holds 10 x 12.5 = 125 and the sub-title 5 x 2 = 10, together 135. Adding the
    // sub-title once more beside its title would give 145.
    d.lines = {line(1, "TITELANFANG", 0, 0, "01"), line(2, "KABEL1", 10, 12.5, "01"),
               line(3, "TITELANFANG", 0, 0, "01.1"), line(4, "DOSE1", 5, 2, "01.1"),
               line(5, "TITELENDE", 0, 0, "01.1"), line(6, "TITELENDE", 0, 0, "01")};
    PassVars walk;
    walkDocument(walk, d);
    EXPECT_DOUBLE_EQ(walk.summe, 135);
    EXPECT_DOUBLE_EQ(composeTitles(walk, 0).gruppsummen, 135);
}

// The composition asks the title model which title is an alternative, not the title's
// number: a normal title numbered "A1" is added, an alternative one numbered "2" is not.
TEST_F(TotalsTest, TitleCompositionAddsATitleNumberedLikeAnAlternative) {
    auto line = [](double apos, const char* artsch, double bpreis, const char* teil, const char* ga = "N") {
        DocLine l;
        // The quantity is 1 just for lines with a price, so the heads and ends of the titles
        // contribute nothing.
        l.APOS = apos, l.ARTSCH = artsch, l.GA = ga, l.MENGE = bpreis != 0 ? 1 : 0, l.BPREIS = bpreis, l.TEIL = teil;
        return l;
    };
    Document d;
    // The GA value A on the end line is what makes title 2 an alternative; its head carries the
    // ordinary N. The title's status is therefore known only once its end has been read. Its 7
    // must be missing from both sums, which would otherwise be 27.
    d.lines = {line(1, "TITELANFANG", 0, "A1"), line(2, "KABEL1", 20, "A1"), line(3, "TITELENDE", 0, "A1"),
               line(4, "TITELANFANG", 0, "2"),  line(5, "DOSE1", 7, "2"),    line(6, "TITELENDE", 0, "2", "A")};
    PassVars walk;
    walkDocument(walk, d);
    EXPECT_DOUBLE_EQ(walk.summe, 20);
    EXPECT_DOUBLE_EQ(composeTitles(walk, 0).gruppsummen, 20);
}

TEST(TargetSum, JobFactorsFromHalfToThreeBothIncluded) {
    for (const auto& [f, in] : std::vector<std::pair<double, bool>>{
             {0.49, false}, {0.5, true}, {1, true}, {3, true}, {3.01, false}, {0, false}})
        EXPECT_EQ(jobFactorInRange(f), in) << f;
}

// A desired sum sets both factors back to 1; without one the factors stay as typed.
TEST(TargetSum, ADesiredSumSetsTheFactorsBackToOne) {
    // Any sum other than 0 counts as desired, a negative one too: -50 resets the factors just as
    // 1000 does.
    const struct {
        double fdf1, fdf2, sumsatz, f1, f2;
    } cases[] = {{1.5, 2, 1000, 1, 1}, {1.5, 2, 0, 1.5, 2}, {0.8, 1, -50, 1, 1}, {1, 1, 1000, 1, 1}};
    for (const auto& c : cases) {
        TargetSum t{c.fdf1, c.fdf2, c.sumsatz, 800};
        EXPECT_TRUE(aufsummkalk1(t));
        EXPECT_DOUBLE_EQ(t.fdf1, c.f1) << c.sumsatz;
        EXPECT_DOUBLE_EQ(t.fdf2, c.f2) << c.sumsatz;
        // Both sums must come through unchanged, as the call touches nothing but the factors.
        EXPECT_DOUBLE_EQ(t.sumsatz, c.sumsatz);
        EXPECT_DOUBLE_EQ(t.umsatz, 800);
    }
}

TEST_F(TotalsTest, TargetSumWritesFactorsVolumeAndSum) {
    struct Case {
        double sumsatz, umsatz, oumsatz, f1, f2;
        double SUMSATZ;
    };
    // The capital SUMSATZ is the value expected in the job's record. With a desired sum it is that
    // sum, 1000; when none was entered the volume takes its place, so 0 is stored as 800.
    for (const Case& c : std::vector<Case>{{1000, 800, 640.25, 1.10, 1.25, 1000}, {0, 800, 800, 1, 1, 800}}) {
        // TargetSum takes the factors first and the sums after them, while the table above lists
        // the sums first.
        TargetSum t{c.f1, c.f2, c.sumsatz, c.umsatz, c.oumsatz};
        ASSERT_TRUE(writeTargetSum(t));
        dbf::WorkArea& job = ws.area(area::VORDAT);
        EXPECT_DOUBLE_EQ(job.fieldGet("FAKTOR1").number(), c.f1);
        EXPECT_DOUBLE_EQ(job.fieldGet("FAKTOR2").number(), c.f2);
        EXPECT_DOUBLE_EQ(job.fieldGet("UMSATZ").number(), c.umsatz);
        EXPECT_DOUBLE_EQ(job.fieldGet("SUMSATZ").number(), c.SUMSATZ);
        EXPECT_DOUBLE_EQ(job.fieldGet("OUMSATZ").number(), c.oumsatz) << "the volume at the factors 1";
        EXPECT_EQ(job.fieldGet("UPDATE").date(), xb::ctod("02.03.2024"));
    }
}

// The job's record held by another workstation: nothing is written, and the message
// says so instead of the take-over passing for done.
TEST_F(TotalsTest, ARefusedJobLockIsReportedAndWritesNothing) {
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    ASSERT_TRUE(job.seek(testsupport::seekPass(), xb::Value(g<Session>().nummerdf, 0)));
    const double before = job.fieldGet("FAKTOR1").number();
    // The other workstation locks exactly the record found by the seek, so the job has to be
    // current before its number is read here.
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(job.path(), static_cast<std::uint32_t>(job.recno())));
    ASSERT_TRUE(other.held());
    g<Network>().netz = true;
    g<Network>().abbart = "H";
    // The script follows the order on the screen: the question about the locked record is answered
    // with N, the message H9010 comes next, and the report of the take-over itself is last.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    // The reference is kept because the text of this message can be checked only after the call
    // has shown it.
    auto& refused = script.message("");
    EXPECT_FALSE(writeTargetSum(TargetSum{1.5, 1, 1000, 800}));
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(refused.lines().at(1).substr(0, 38), "Faktoren und Zielsumme wurden nicht in");
    other.release();
    EXPECT_DOUBLE_EQ(job.fieldGet("FAKTOR1").number(), before);
}

// F8's job factors lie from 0.5 to 3: a factor outside keeps the field, and the dialog
// left without confirming writes nothing.
TEST_F(TotalsTest, TheTargetSumFactorsStayWithinTheirRange) {
    offer({priced(10, "KABEL", 2, 10, ""), priced(20, "DOSE", 1, 5, "")});
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    const EditorScope scope(v);
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    ASSERT_TRUE(job.seek(testsupport::seekPass(), xb::Value(g<Session>().nummerdf, 0)));
    ASSERT_TRUE(job.lockRecord());
    // Both factors start at 1, so the values typed below are the only source of a change. The
    // record is locked for the writing and released before the dialog runs, which has to lock it
    // again itself.
    job.fieldPut("FAKTOR1", xb::Value(1.0, 2));
    job.fieldPut("FAKTOR2", xb::Value(1.0, 4));
    job.unlock();
    const double before = job.fieldGet("FAKTOR1").number();
    script.dialog("Ermittlung Zielauftragssumme")
        .focus("fdf1").type("fdf1", "3.01").key(ui::key::Tab).expectFocus("fdf1")
        .type("fdf1", "0.49").key(ui::key::Tab).expectFocus("fdf1")
        .type("fdf1", "3.00").key(ui::key::Tab).expectFocus("fdf2")
        .type("fdf2", "0.50").key(ui::key::Tab).expectFocus("sumsatz")
        .key(ui::key::Esc);
    // Leaving with Esc still returns true, so the result does not tell whether anything was
    // written; the stored factor has to be compared.
    EXPECT_TRUE(vzielsumme1(v));
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_DOUBLE_EQ(job.fieldGet("FAKTOR1").number(), before);
}

// The take-over writes the volume of a walk at the factors confirmed, where each unit's
// price is rounded at the factor: 100 units at 0.33 with F1 1.13 are 100 x 0.37 = 37.00,
// not the 37.29 of the stored volume scaled by the factor.
TEST_F(TotalsTest, TheTakeOverWritesTheVolumeOfAWalkAtTheFactorsConfirmed) {
    offer({priced(10, "KABEL", 100, 0.33, "")});
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    const EditorScope scope(v);
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    ASSERT_TRUE(job.seek(testsupport::seekPass(), xb::Value(g<Session>().nummerdf, 0)));
    ASSERT_TRUE(job.lockRecord());
    job.fieldPut("FAKTOR1", xb::Value(1.0, 2));
    job.fieldPut("FAKTOR2", xb::Value(1.0, 4));
    job.unlock();
    g<DocumentContext>().f8ok = true;
    // Two dialogs with the same title follow each other: the first takes the factor and is closed
    // with OK, the second asks in f1sich for a confirmation, given with J.
    script.dialog("Ermittlung Zielauftragssumme").type("fdf1", "1.13").press("OK");
    script.dialog("Ermittlung Zielauftragssumme").type("f1sich", "J").key(ui::key::Enter);
    EXPECT_TRUE(vzielsumme1(v));
    EXPECT_TRUE(script.done()) << script.transcript();
    // The job is looked up again so that the checks do not depend on where the take-over left the
    // area.
    job.seek(testsupport::seekPass(), xb::Value(g<Session>().nummerdf, 0));
    EXPECT_DOUBLE_EQ(job.fieldGet("FAKTOR1").number(), 1.13);
    EXPECT_DOUBLE_EQ(job.fieldGet("UMSATZ").number(), 37.00);
}

TEST_F(TotalsTest, KeysReachTheirWindows) {
    registerTotalsActions(actionTable());
    offer({priced(10, "KABEL", 2, 10, ""), priced(20, "DOSE", 1, 5, "")});
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    const EditorScope scope(v);
    g<FirmSettings>().lohnmit = "J";
    std::string shown;
    // The caption is copied while the window is open, for the check after it has closed. The sum
    // is 2 x 10 + 1 x 5 = 25.00; the comparison stops after five characters, so whatever follows
    // the amount does not matter.
    script.dialog("Auftragssumme mit Lohn").check([&](ui::Dialog& d) { shown = d.item("xsumme")->caption; }).key(ui::key::Enter);
    v.summen.lzabfrage = true;
    v.summen.summtext = "Auftragssumme";
    ASSERT_TRUE(callAction(cmd::summzeige));
    EXPECT_EQ(xb::alltrim(shown).substr(0, 5), "25.00");
    doc().goTop();
    script.dialog("Pauschalter Aufschlagsfaktor").type("paufschlag", "2").key(ui::key::Enter);
    ASSERT_TRUE(callAction(cmd::pauschaufschlag));
    EXPECT_TRUE(script.done());
    // These names are checked for being registered and are not run, so no window has to be
    // scripted for them.
    for (const char* name : {cmd::vteilsumme1, cmd::vzielsumme1, cmd::vorkop, cmd::vorver, cmd::actaltU,
                             "vornum", "grvorein", "VORGRUPP"})
        EXPECT_TRUE(available(name)) << name;
}

}  // namespace
}  // namespace veq::test
