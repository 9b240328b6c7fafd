/*
 * Creates a uniquely named directory under the system's temp path on construction, builds names
 * inside it for the caller, and deletes the whole tree on destruction.
 */
#pragma once
// A temporary folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dbftest {

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the real name over the X's, so it needs this writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "dbf_test_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace dbftest
