#pragma once
// A customer table KUNDEN in F:\DATEN\ of a fresh installation, scripted through the
// headless front end, for the structure change tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/workstation.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/files.h"
#include "tables/dateineu.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq::test {

class StrukturFixture : public ::testing::Test {
protected:
    Installation inst;
    std::filesystem::path daten = inst.folder("DATEN");
    std::unique_ptr<ui::headless::Script> script = std::make_unique<ui::headless::Script>();

    // KUNDEN with `count` records (the multiples of 10 marked deleted when asked),
    // optionally with a memo field NOTIZ.
    std::string makeKunden(int count, bool withMemo = false, bool deleteTenths = false) {
        dbf::Structure s = {{"KDNR", 'C', 6, 0}, {"NAME", 'C', 20, 0}, {"NAME2", 'C', 20, 0}, {"UMSATZ", 'N', 10, 2}};
        if (withMemo) s.push_back({"NOTIZ", 'M', 10, 0});
        const std::string path = (daten / "KUNDEN.DBF").string();
        dbf::Table::create(path, s);
        dbf::WorkArea& a = dbf::workspace().select(0);
        a.open(path, "MAKE", dbf::OpenMode::Exclusive);
        for (int n = 1; n <= count; ++n) {
            a.appendBlank();
            a.fieldPut("KDNR", xb::Value(std::to_string(100000 + n)));
            a.fieldPut("NAME", xb::Value("Kunde " + std::to_string(n)));
            a.fieldPut("UMSATZ", xb::Value(n * 1.5, 2));
            if (withMemo) a.fieldPut("NOTIZ", xb::Value("Notiz " + std::to_string(n) + std::string(600, 'x')));
            if (deleteTenths && n % 10 == 0) a.deleteRecord();
        }
        a.close();
        dbf::workspace().select(1);
        return path;
    }

    // A state as the field dialog leaves it.
    static DateineuState field(std::string name, std::string type, double width, double dec = 0,
                               std::string fill = {}) {
        DateineuState s;
        s.pfad1 = "F:\\DATEN\\KUNDEN";
        s.datei3 = xb::padr(s.pfad1 + ".DBF", 40);
        s.feld1 = std::move(name);
        s.ftype = std::move(type);
        s.flen = width;
        s.fdec = dec;
        s.feld2 = xb::padr(fill, 25);
        return s;
    }

    // The files of the folder, names only.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(daten)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Opens KUNDEN in area 1 (exclusive) and answers it.
    dbf::WorkArea& openKunden() {
        dbf::WorkArea& a = dbf::workspace().select(1);
        a.close();
        EXPECT_TRUE(a.open((daten / "KUNDEN.DBF").string(), "KUNDEN", dbf::OpenMode::Exclusive));
        return a;
    }

    // The message lines shown so far under a help id (without the id line).
    std::vector<std::string> shown(const std::string& helpId) const {
        for (const auto& s : script->record())
            if (s.kind == ui::headless::SeenKind::Message && s.helpId == helpId)
                return {s.lines.begin() + (s.lines.empty() ? 0 : 1), s.lines.end()};
        return {};
    }

    // A fresh script in place of the current one.
    void newScript() {
        script.reset();
        script = std::make_unique<ui::headless::Script>();
    }

    void TearDown() override {
        if (!script->done()) ADD_FAILURE() << "expected, never shown:\n" << script->transcript();
        script.reset();
    }
};

}  // namespace veq::test
