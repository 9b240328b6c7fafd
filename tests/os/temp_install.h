#pragma once
// A throw-away installation folder for the os tests: a fresh drive map rooted in
// it, the current folder and drive map put back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os/drivemap.h"
#include "os/path.h"

namespace fs = std::filesystem;

class TempInstall : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() / ("veq-os-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root_);
        savedFolder_ = fs::current_path();
        savedMap_ = os::drives();
        os::setDrives(os::DriveMap(root_.string()));
        os::forgetListings();
    }
    void TearDown() override {
        fs::current_path(savedFolder_);
        os::setDrives(savedMap_);
        os::forgetListings();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Makes a file (and its folders) below the root; answers its path.
    std::string touch(const std::string& relative) {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
        return p.string();
    }
    std::string folder(const std::string& relative) {
        fs::create_directories(root_ / relative);
        return (root_ / relative).string();
    }
    std::string at(const std::string& relative) const { return (root_ / relative).string(); }
    std::string root() const { return root_.string(); }

private:
    fs::path root_;
    fs::path savedFolder_;
    os::DriveMap savedMap_;
};
