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
#include "exchange/datein.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/headless/script.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {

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
    }

    static std::string put(const std::string& name, const std::string& bytes) {
        namespace fs = std::filesystem;
        const std::string file = os::native(g<Folders>().datanormpfad) + name;
        fs::create_directories(fs::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return name;
    }
    // The dialogs up to the options, answered for supplier EI.
    void upToOptions(const std::string& name) {
        script.message("H4000");
        script.dialog("H4001").type("cFileName", name).press("OK");
        script.dialog("H4003").press("OK");
        script.dialog("H4005").type("lkz", "EI").press("OK");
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
    static std::vector<std::string> protocolKeys() { return column("DATPROT", "VORBLOCK"); }
};

}  // namespace veq::test
