#pragma once
// Suppliers, long texts and text blocks of a test installation, the master actions
// registered, and readers of what the long-text and block tables hold.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lookup/picker_fixture.h"
#include "lookup/registration.h"
#include "masters/mastersactions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "xb/number.h"

namespace veq::test {

struct Line {
    std::string lieferer, ltnr, znr, ltext;
};

class TextsTest : public PickerTest {
protected:
    fs::path veq = inst.folder("VEQ");

    void SetUp() override {
        PickerTest::SetUp();
        registerLookupActions(actionTable());
        registerMastersActions(actionTable());
        g<Folders>().veqpfad = inst.driveFolder("VEQ");
        g<Folders>().flpfad = inst.driveFolder("VEQ");
        g<Folders>().alpfad = inst.driveFolder("LISTEN");
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        auto supplier = [](const char* li, const char* kurz, const char* nr) {
            return Row{{"LI", xb::Value(li)}, {"KURZNAME", xb::Value(kurz)}, {"PERSNR", xb::Value(nr)}};
        };
        openCatalogueTable(stamm, "LIEFDAT", {supplier("SO", "SONEPAR", "00001"), supplier("HA", "HAGEMEYER", "00002")});
    }

    // LANGTEXT with `lines`, open in area 11 as the master set opens it.
    dbf::WorkArea& longTexts(const std::vector<Line>& lines) {
        std::vector<Row> rows;
        for (const Line& l : lines)
            rows.push_back({{"LIEFERER", xb::Value(l.lieferer)}, {"LTNR", xb::Value(l.ltnr)}, {"ZNR", xb::Value(l.znr)},
                            {"LTEXT", xb::Value(l.ltext)}, {"DATUM", xb::Value(xb::Date::fromYmd(2020, 1, 2))}});
        return openCatalogueTable(veq, "LANGTEXT", rows);
    }
    // The table as it is, opened again in area 11.
    dbf::WorkArea& reopenLongTexts() {
        dbf::WorkArea& a = ws.select(area::LANGTEXT);
        a.close();
        a.open((veq / "langtext.dbf").string(), "LANGTEXT");
        a.addIndex((veq / "langtext.ntx").string());
        a.setOrder(1);
        a.setFilter(".not. dele()");
        return a;
    }
    // Lines of `n` numbered "01" ... of one text.
    static std::vector<Line> numbered(const std::string& lieferer, const std::string& ltnr, int n) {
        std::vector<Line> out;
        for (int k = 1; k <= n; ++k)
            out.push_back({lieferer, ltnr, xb::strzero(k, 2), "Zeile " + std::to_string(k)});
        return out;
    }

    // The undeleted lines in index order, each "LI LTNR ZNR|text".
    std::vector<std::string> stored() {
        dbf::WorkArea& lt = ws.area(area::LANGTEXT);
        lt.setOrder(1);
        std::vector<std::string> out;
        for (lt.goTop(); !lt.eof(); lt.skip(1))
            out.push_back(field(area::LANGTEXT, "LIEFERER") + " " + field(area::LANGTEXT, "LTNR") + " " +
                          field(area::LANGTEXT, "ZNR") + "|" + field(area::LANGTEXT, "LTEXT"));
        return out;
    }
    // Records marked deleted.
    std::size_t deletedCount() {
        dbf::WorkArea& lt = ws.area(area::LANGTEXT);
        const std::string filter = lt.filterText();
        lt.clearFilter();
        std::size_t n = 0;
        for (lt.setOrder(0), lt.goTop(); !lt.eof(); lt.skip(1)) n += lt.deleted();
        lt.setFilter(filter);
        lt.setOrder(1);
        return n;
    }
    std::vector<std::string> text(const std::string& key) {
        std::vector<std::string> out;
        for (const std::string& s : stored())
            if (s.rfind(key, 0) == 0) out.push_back(s);
        return out;
    }
};

}  // namespace veq::test
