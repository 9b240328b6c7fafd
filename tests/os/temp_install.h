#pragma once
// A throw-away installation folder for the os tests: a fresh drive map rooted in
// it, the current folder and drive map put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "os/drivemap.h"
#include "os/path.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

class TempInstall : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder_ = fs::current_path();
        savedMap_ = os::drives();
        os::setDrives(os::DriveMap(root()));
        os::forgetListings();
    }
    void TearDown() override {
        fs::current_path(savedFolder_);
        os::setDrives(savedMap_);
        os::forgetListings();
    }

    // Makes a file (and its folders) below the root; answers its path.
    std::string touch(const std::string& relative) {
        fs::path p = dir_.path() / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
        return p.string();
    }
    std::string folder(const std::string& relative) {
        fs::create_directories(dir_.path() / relative);
        return at(relative);
    }
    std::string at(const std::string& relative) const { return (dir_.path() / relative).string(); }
    std::string root() const { return dir_.path().string(); }

private:
    testsupport::TempDir dir_;
    fs::path savedFolder_;
    os::DriveMap savedMap_;
};
