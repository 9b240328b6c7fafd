#pragma once
// A fresh installation made by the installation tool, with the program's functions
// registered, and the few helpers the reorganisation's tests share: records written by
// code, a full run answered through the headless front end, and the run's journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/ntx_walker.h"
#include "tables/catalogue.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq::test {

class ReorgTest : public ::testing::Test {
protected:
    FrameInstallation inst;
    ActionTable saved = actionTable();
    ui::headless::Script script;

    ReorgTest() {
        actionTable() = programActions();
        varinit();
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        dbf::workspace().setHideDeleted(true);
        dbf::workspace().closeAll();
    }
    ~ReorgTest() override { actionTable() = saved; }

    static std::string folder(const std::string& var) { return folderOf(var); }
    // With no folder variable `name` is the table's path in the system's form.
    static std::string tablePath(const std::string& name, const std::string& var) {
        if (var.empty()) return os::native(name + ".dbf");
        return os::native(netpath(name, folderOf(var)) + ".dbf");
    }

    // The table opened exclusive in area 0, with its catalogue's indexes open so that they
    // follow what a test writes; the area is left closed where the table doesn't open.
    static dbf::WorkArea& openForWrite(const std::string& name, const std::string& var) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        if (!a.open(tablePath(name, var), name, dbf::OpenMode::Exclusive)) return a;
        if (const TableDef* def = findTable(name, var))
            for (const std::string& file : openIndexFiles(*def, name)) {
                const std::string path = os::native(netpath(file, folderOf(var)) + ".ntx");
                if (dbf::fileExists(path)) a.addIndex(path);
            }
        return a;
    }
    // Appends records to a table (opened exclusive for the purpose, then closed);
    // `deleted` rows are marked deleted.
    using Row = std::map<std::string, xb::Value>;
    static void append(const std::string& name, const std::string& var, const std::vector<Row>& rows,
                       const std::vector<bool>& deleted = {}) {
        dbf::WorkArea& a = openForWrite(name, var);
        ASSERT_TRUE(a.used()) << name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(a.appendBlank());
            for (const auto& [field, value] : rows[i]) a.fieldPut(testsupport::fieldPass(), field, value);
            if (i < deleted.size() && deleted[i]) a.deleteRecord();
            a.unlock();
        }
        a.close();
    }
    // Every record, deleted ones included, as trimmed field texts in record order.
    static std::vector<std::map<std::string, std::string>> records(const std::string& name, const std::string& var) {
        std::vector<std::map<std::string, std::string>> out;
        auto t = dbf::Table::tryOpen(tablePath(name, var), dbf::OpenMode::ReadOnly);
        std::vector<char> buf(t->recordLength());
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            t->readRecord(r, buf.data());
            std::map<std::string, std::string> row;
            for (int f = 0; f < t->fieldCount(); ++f) {
                const xb::Value v = t->getField(buf.data(), f);
                row[t->fields()[f].def.name] = v.isNumber() ? xb::alltrim(xb::str(v.number(), 12, 4))
                                                            : xb::alltrim(v.isDate() ? xb::dtos(v.date()) : v.text());
            }
            row["*"] = dbf::Table::isDeleted(buf.data()) ? "*" : "";
            out.push_back(row);
        }
        return out;
    }

    // Every catalogue index of the table is present, sound, on its catalogue key, and
    // names each record of the table once.
    // `keyChecked` false: the date orders of the job master may still be on the key the
    // installation built them with (a table the run did not reach).
    static void expectIndexesAgree(const std::string& name, const std::string& var, KeyOptions options = {},
                                   bool keyChecked = true) {
        const TableDef* def = findTable(name, var);
        ASSERT_NE(def, nullptr) << name;
        auto t = dbf::Table::tryOpen(tablePath(name, var), dbf::OpenMode::ReadOnly);
        for (const IndexDef& ix : def->indexes) {
            if (!ix.opened) continue;
            const std::string file =
                os::native(netpath(indexFileName(ix, numberPart(*def, name)), folderOf(var)) + ".ntx");
            const std::string found = dbf::findFile(file);
            ASSERT_TRUE(dbf::fileExists(found)) << file;
            const ntxtest::Walk w = ntxtest::walk(found, true);
            EXPECT_TRUE(w.problems.empty()) << file << ": " << w.problems.front();
            if (keyChecked || ix.rule != KeyRule::JobDate) {
                EXPECT_EQ(xb::upper(w.keyExpr), xb::upper(std::string(indexKey(ix, options)))) << file;
            }
            EXPECT_EQ(w.descend, ix.descending) << file;
            std::vector<std::uint32_t> recnos;
            for (const auto& e : w.entries) recnos.push_back(e.second);
            std::sort(recnos.begin(), recnos.end());
            std::vector<std::uint32_t> all;
            for (std::uint32_t r = 1; r <= t->recCount(); ++r) all.push_back(r);
            EXPECT_EQ(recnos, all) << file;
        }
    }
    // The record numbers of an index in its order.
    static std::vector<std::uint32_t> indexOrder(const std::string& file, const std::string& var) {
        std::vector<std::uint32_t> out;
        const ntxtest::Walk w = ntxtest::walk(dbf::findFile(os::native(netpath(file, folderOf(var)) + ".ntx")), true);
        for (const auto& e : w.entries) out.push_back(e.second);
        return out;
    }

    // The answers of a full run: the questions, then the destructive repairs in the
    // order they come (each "J" or "N"), the summary window and the closing message.
    void expectRun(const std::vector<std::string>& repairAnswers = {}, bool completes = true) {
        script.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
        script.window();
        for (const std::string& a : repairAnswers) script.dialog("H3007").type("antwort", a).press("OK");
        script.dialog("H3005").press("OK");
        if (completes) script.message("H3002");
    }
    void run(bool isnorm = false) { callAction(isnorm ? "reorg(.T.)" : "reorg(.F.)"); }
    // The last summary window shown.
    std::string summary() const {
        const auto& seen = script.record();
        for (auto s = seen.rbegin(); s != seen.rend(); ++s)
            if (s->kind == ui::headless::SeenKind::Dialog && s->dump.find("bericht") != std::string::npos)
                return s->finalDump;
        return {};
    }
    std::string journalText() const {
        std::ifstream in(os::native(g<Folders>().stpfad + "reorg.log"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace veq::test
