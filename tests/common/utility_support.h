#pragma once
// Test support for the shared helpers: a throw-away installation (drive F: in a
// temporary folder, fresh globals and work areas), small tables made by code, and the
// scripted front end that records every message window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "os/drivemap.h"
#include "os/launcher.h"
#include "os/path.h"
#include "ui/headless/script.h"

namespace veq::test {

namespace fs = std::filesystem;

class UtilityInstallation {
public:
    UtilityInstallation() : cwd_(fs::current_path()) {
        std::string tmpl = (fs::temp_directory_path() / "veq-common-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
        root_ = tmpl;
        fs::create_directories(root_ / "f");
        os::DriveMap map(root_.string());
        map.mapDrive('F', (root_ / "f").string());
        map.setCurrentDrive('F');
        os::setDrives(map);
        os::forgetListings();
        resetGlobals();
        g().plwdf = "F";
        dbf::workspace().closeAll();
        dbf::workspace().select(1);
    }
    ~UtilityInstallation() {
        dbf::workspace().closeAll();
        dbf::workspace().select(1);
        fs::current_path(cwd_);
        resetGlobals();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    UtilityInstallation(const UtilityInstallation&) = delete;
    UtilityInstallation& operator=(const UtilityInstallation&) = delete;

    // The native folder of a folder of drive F: ("VEQ\LOCAL"), made.
    fs::path folder(const std::string& sub) const {
        fs::path p = root_ / "f";
        std::string rel = sub;
        for (auto& c : rel) if (c == '\\') c = '/';
        p /= rel;
        fs::create_directories(p);
        return p;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path cwd_;
    fs::path root_;
};

// Creates a table and appends the rows (values in field order) in one exclusive open.
inline void makeTable(const fs::path& file, const dbf::Structure& s, const std::vector<std::vector<xb::Value>>& rows,
                      const std::vector<std::pair<std::string, std::string>>& indexes = {}) {
    dbf::Table::create(file.string(), s);
    dbf::WorkArea& a = dbf::workspace().area(250);
    a.open(file.string(), {}, dbf::OpenMode::Exclusive);
    for (const auto& row : rows) {
        a.appendBlank();
        for (std::size_t i = 0; i < row.size(); ++i) a.fieldPut(static_cast<int>(i + 1), row[i]);
    }
    for (const auto& [ntx, key] : indexes) a.createIndex((file.parent_path() / ntx).string(), key);
    a.close();
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text lines of the message windows shown so far (the id line left out), with
// their help ids.
struct Shown {
    std::string helpId;
    std::vector<std::string> lines;
};
inline std::vector<Shown> messages(const ui::headless::Script& s) {
    std::vector<Shown> out;
    for (const auto& seen : s.record()) {
        if (seen.kind != ui::headless::SeenKind::Message) continue;
        out.push_back({seen.helpId, std::vector<std::string>(seen.lines.begin() + 1, seen.lines.end())});
    }
    return out;
}

}  // namespace veq::test
