// Browses over an array and over a work area: navigation at the ends, the cells as
// shown, choosing a row in a dialog, editing a cell, and a work-area browse that reads
// only the rows it shows.
#include <gtest/gtest.h>

#include "tablefile.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"

#include "dbf/numberseek.h"

namespace {

std::shared_ptr<ui::ArraySource> towns() {
    auto src = std::make_shared<ui::ArraySource>(std::vector<xb::Array>{
        {xb::Value("80331"), xb::Value("München"), xb::Value(1.5, 2)},
        {xb::Value("20095"), xb::Value("Hamburg"), xb::Value(2.25, 2)},
        {xb::Value("50667"), xb::Value("Köln"), xb::Value(10.0, 2)},
    });
    src->addColumn("PLZ", 1, 5);
    src->addColumn("Ort", 2, 8);
    src->addColumn("Betrag", 3, 6, "@E 999.99");
    return src;
}

TEST(ArrayBrowse, MovesWithinItsRowsAndShowsCellsUnderPictures) {
    auto src = towns();
    EXPECT_EQ(src->skip(-1), 0);
    EXPECT_EQ(src->skip(5), 2);
    EXPECT_EQ(src->pos(), 3);
    src->goTop();
    EXPECT_EQ(src->row(), (std::vector<std::string>{"80331", "München ", "  1,50"}));
    const auto rows = src->rows(5);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][1], "Köln    ");
    EXPECT_EQ(src->pos(), 1);  // showing rows leaves the cursor where it was
    EXPECT_EQ(src->lastPos(), 3);
    src->goBottom();
    EXPECT_EQ(src->phyPos(), 3);
}

// A column narrower than its values cuts a text but never a number: a table's number
// sheds the blanks of its format first, then shows whole past the column's width.
TEST(ArrayBrowse, NarrowColumnsCutTextsButNoNumber) {
    ui::ArraySource src({{xb::Value(xb::Number{12.5, 2, 12}), xb::Value(xb::Number{1234.5, 2, 10}),
                          xb::Value("Installationsmaterial")}});
    src.addColumn("Preis", 1, 7);
    src.addColumn("Lohn", 2, 5);
    src.addColumn("Text", 3, 8);
    EXPECT_EQ(src.row(), (std::vector<std::string>{"  12.50", "1234.50", "Installa"}));
    EXPECT_EQ(src.row(true), (std::vector<std::string>{"       12.50", "   1234.50", "Installationsmaterial"}));
}

TEST(ArrayBrowse, EmptySourceHasNoRow) {
    ui::ArraySource src({});
    EXPECT_TRUE(src.atEnd());
    EXPECT_EQ(src.skip(1), 0);
    EXPECT_TRUE(src.rows(3).empty());
}

TEST(ArrayBrowse, ChoosingAndEditingInADialog) {
    ui::headless::Script s;
    auto src = towns();
    ui::GetList gl;
    gl.browse(1, 1, 40, 10, src).withId("ORTE");
    gl.button(12, 0, "OK", ui::ends(ui::Confirmed));
    s.dialog("Orte").chooseRow("ORTE", 2).key(ui::key::Down).editCell("ORTE", 2, xb::Value("Cologne")).press("OK");
    ui::ReadOptions o;
    EXPECT_TRUE(ui::read(gl, "Orte", o));
    EXPECT_EQ(src->pos(), 3);
    EXPECT_EQ(src->cell(2).text(), "Cologne");
    EXPECT_NE(s.record().front().dump.find("record 1: | 80331 | München  |   1,50"), std::string::npos);
}

TEST(ArrayBrowse, ItsOwnKeyHandlerComesAfterTheDialogs) {
    ui::headless::Script s;
    auto src = towns();
    std::vector<int> seen;
    ui::GetList gl;
    gl.browse(1, 1, 40, 10, src).withId("ORTE").withKeys([&](int key, ui::Dialog&) {
        seen.push_back(key);
        return key == ui::key::Enter ? ui::Confirmed : ui::Default;
    });
    ui::ReadOptions o;
    o.handler = [](const ui::Event& e, ui::Dialog&, ui::Item*) { return e.mp1 == 'x' ? ui::Swallow : ui::Default; };
    s.dialog("Orte").key('x').key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(ui::read(gl, "Orte", o));
    EXPECT_EQ(seen, (std::vector<int>{ui::key::Down, ui::key::Enter}));
    EXPECT_EQ(src->pos(), 2);
}

// Counts how often the browse moved the record pointer.
struct MoveCounter : dbf::Observer {
    int moves = 0;
    void notify(dbf::WorkArea&, dbf::Notice n) override {
        if (n == dbf::Notice::Moved || n == dbf::Notice::MovedTop || n == dbf::Notice::MovedBottom) ++moves;
    }
};

TEST(WorkAreaBrowse, OpensOverAHundredThousandRecordsReadingOnlyWhatItShows) {
    uitest::TempDir dir;
    uitest::writeNumbered(dir.file("gross.dbf"), 100000);
    dbf::WorkArea& area = uitest::openIn(1, dir.file("gross.dbf"));
    MoveCounter counter;
    area.addObserver(&counter);

    auto src = std::make_shared<ui::WorkAreaSource>(area);
    src->addField("Nr", "NR");
    src->addField("Name", "NAME");
    EXPECT_EQ(counter.moves, 0);  // making the source reads nothing

    ui::headless::Script s;
    ui::GetList gl;
    gl.browse(1, 1, 40, 10, src).withId("B");
    gl.button(12, 0, "OK", ui::ends(ui::Confirmed));
    s.dialog("Gross")
        .check([&](ui::Dialog&) { EXPECT_EQ(src->rows(10).size(), 10u); })
        .key(ui::key::PgDn)
        .key(ui::key::Down)
        .press("OK");
    EXPECT_TRUE(ui::read(gl, "Gross", {}));
    EXPECT_EQ(area.recno(), 11);
    EXPECT_LT(counter.moves, 60);
    src->goBottom();
    EXPECT_EQ(area.recno(), 100000);
    EXPECT_EQ(src->skip(1), 0);
    area.removeObserver(&counter);
}

void boundedRows();

// The rule of the guarded case below: every order of the table is a number order.
bool everyOrderGuarded(std::string_view, std::string_view) { return true; }

// The same bounds over an order the engine guards as a master's number order: the scope
// positions the browse (each row compared with its bounds), which the engine lets pass.
TEST(WorkAreaBrowse, ScopeAndFilterBoundTheRows) {
    for (const bool guarded : {false, true}) {
        SCOPED_TRACE(guarded ? "guarded order" : "plain order");
        const dbf::NumberOrderRule before = dbf::numberOrderRule();
        if (guarded) dbf::setNumberOrderRule(&everyOrderGuarded);
        boundedRows();
        dbf::setNumberOrderRule(before);
    }
}

void boundedRows() {
    uitest::TempDir dir;
    uitest::writeNumbered(dir.file("kl.dbf"), 40);
    dbf::WorkArea& area = uitest::openIn(1, dir.file("kl.dbf"));
    area.createIndex(dir.file("klnr.ntx"), "NR");

    struct Case {
        const char* name;
        ui::WorkAreaScope scope;
        const char* filter;
        std::vector<long> firstRows;  // NR of the first rows from the top
        long last;                    // NR at the bottom
    };
    const std::vector<Case> cases = {
        {"whole", {}, "", {1, 2, 3}, 40},
        {"scope", {xb::Value(10), xb::Value(14)}, "", {10, 11, 12}, 14},
        {"filter", {}, "NR % 10 = 0", {10, 20, 30}, 40},
        {"both", {xb::Value(15), xb::Value(35)}, "NR % 10 = 0", {20, 30}, 30},
        {"empty", {xb::Value(50), {}}, "", {}, 0},
    };
    for (const auto& c : cases) {
        ui::WorkAreaSource src(area, 1, c.scope, c.filter);
        src.addField("Nr", "NR");
        src.goTop();
        std::vector<long> got;
        if (!src.atEnd()) {
            do got.push_back(static_cast<long>(area.fieldGet("NR").number()));
            while (got.size() < c.firstRows.size() && src.skip(1) == 1);
        }
        EXPECT_EQ(got, c.firstRows) << c.name;
        src.goBottom();
        EXPECT_EQ(src.atEnd() ? 0 : static_cast<long>(area.fieldGet("NR").number()), c.last) << c.name;
        if (!src.atEnd()) {
            EXPECT_EQ(src.skip(1), 0) << c.name;
        }
    }
}

TEST(WorkAreaBrowse, EditsACellInPlace) {
    uitest::TempDir dir;
    uitest::writeNumbered(dir.file("kl.dbf"), 3);
    dbf::WorkArea& area = uitest::openIn(1, dir.file("kl.dbf"));
    ui::WorkAreaSource src(area);
    src.addField("Name", "NAME", 10, {}, true);
    src.goTop();
    src.skip(1);
    src.columns[0].put(xb::Value("Zwei      "));
    area.goTo(1);
    area.goTo(2);
    EXPECT_EQ(area.fieldGet("NAME").text(), "Zwei      ");
}

}  // namespace
