#pragma once
// Test support for the shared helpers: the test installation, small tables made by
// code, and the scripted front end that records every message window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/drivemap.h"
#include "os/launcher.h"
#include "os/path.h"
#include "support/files.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"

namespace veq::test {

namespace fs = std::filesystem;

using testsupport::makeTable;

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
