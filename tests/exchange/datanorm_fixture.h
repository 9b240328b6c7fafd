#pragma once
// The DATANORM import on a new installation, driven through its dialogs: a file put into
// the installation's DATANORM folder, the dialogs up to the options for supplier "EI",
// the summary, and the stored rows read back by an independent opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "exchange/d4tein.h"
#include "exchange/datein.h"
#include "common/firmsettings.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "ui/headless/script.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq::test {

// The text the summary shows beside a label: the next item's text, trimmed.
inline std::string shownBeside(const std::string& dump, const std::string& label) {
    const std::size_t at = dump.find("\"" + label + "\"");
    if (at == std::string::npos) return "no " + label;
    const std::size_t open = dump.find('"', dump.find('\n', at));
    const std::size_t close = dump.find('"', open + 1);
    return xb::alltrim(dump.substr(open + 1, close - open - 1));
}

class DatanormImport : public ::testing::Test {
protected:
    FrameInstallation inst;
    ActionTable saved = actionTable();
    ui::headless::Script script;

    DatanormImport() {
        actionTable() = programActions();
        varinit();
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 5, 28);
        EXPECT_TRUE(datopen("S")) << script.transcript();
    }
    ~DatanormImport() override {
        forgetRecordHandlers();
        actionTable() = saved;
        g<FirmSettings>().v832 = "N";
        g<Network>().ispe2 = false;
    }

    // "Liefereinheiten Artikel teilbar" as saved: the second price unit follows it.
    static void secondPriceUnitSwitch(const std::string& v832) {
        g<FirmSettings>().v832 = v832;
        settleSecondPriceUnit();
    }

    static std::string put(const std::string& name, const std::string& bytes) {
        namespace fs = std::filesystem;
        const std::string file = os::native(g<Folders>().datanormpfad) + name;
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return name;
    }
    // The dialogs up to the options, answered for supplier EI and with `options`.
    void upToOptions(const std::string& name, const std::map<std::string, std::string>& options = {}) {
        script.message("H4000");
        script.dialog("H4001").type("cFileName", name).press("OK");
        script.dialog("H4003").press("OK");
        auto& chosen = script.dialog("H4005").type("lkz", "EI");
        for (const auto& [field, value] : options) chosen.type(field, value);
        chosen.press("OK");
    }
    void summaryAndEnd() {
        script.window();  // the progress of the reading
        endAtSummary();
    }
    ui::headless::DialogExpectation& endAtSummary() {
        auto& summary = script.dialog("H4009").type("antwort", "N").press("OK");
        if (std::filesystem::exists(os::native(g<Folders>().veqpfad + "artikel.wrt")))
            script.dialog("H4012").type("antwort", "N").press("OK");
        return summary;
    }
    // The rows of a table of the article data folder not marked deleted, each field
    // trimmed at the right, in the table's order.
    static std::vector<std::map<std::string, std::string>> rows(const std::string& table) {
        std::vector<std::map<std::string, std::string>> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        EXPECT_TRUE(a.open(os::native(netpath(table, g<Folders>().veqpfad) + ".DBF"), "T", dbf::OpenMode::ReadOnly));
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted()) continue;
            std::map<std::string, std::string>& row = out.emplace_back();
            for (int f = 1; f <= a.fieldCount(); ++f) {
                const xb::Value v = a.fieldGet(f);
                row[a.fieldName(f)] = v.isDate()     ? (v.date().empty() ? "" : xb::dtos(v.date()))
                                      : v.isNumber() ? xb::alltrim(xb::str(v.num()))
                                      : v.isLogical() ? (v.logical() ? "T" : "F")
                                                     : xb::rtrim(v.text());
            }
        }
        return out;
    }
    static std::vector<std::string> column(const std::string& table, const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : rows(table)) out.push_back(r.at(field));
        return out;
    }
    static std::vector<std::string> articles() { return column("ARTIKEL", "ARTSCH"); }
    // The row of a table whose `field` holds `value`.
    static std::map<std::string, std::string> row(const std::string& table, const std::string& field,
                                                  const std::string& value) {
        for (const auto& r : rows(table))
            if (r.at(field) == value) return r;
        ADD_FAILURE() << "no " << table << " row with " << field << " " << value;
        return {};
    }
    static int count(const std::string& table, const std::string& field, const std::string& value) {
        int n = 0;
        for (const auto& r : rows(table)) n += r.at(field) == value;
        return n;
    }
    // A record written into an area that datopen opened, as another part of the program writes it.
    static void add(int area, const std::map<std::string, xb::Value>& fields) {
        dbf::WorkArea& a = dbf::workspace().area(area);
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [name, v] : fields) a.fieldPut(testsupport::fieldPass(), name, v);
        a.commit();
        a.unlock();
    }
    // Reads the fixture through "~Datanorm einlesen" and answers the summary's text.
    std::string import(const std::string& name, const std::map<std::string, std::string>& options = {}) {
        upToOptions(put(name, fixture(name)), options);
        script.window();
        auto& summary = endAtSummary();
        d4tein2();
        script.verify();
        return summary.seen().dump;
    }
    // A file of tests/fixtures/datanorm.
    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/datanorm/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> protocolKeys() { return column("DATPROT", "VORBLOCK"); }
};

}  // namespace veq::test
