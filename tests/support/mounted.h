#pragma once
// A tmpfs over a folder (root only, as the system's tests run in their container), for
// tests of a full disk or a folder turned read-only: mounted for the object's life, with
// the rights, owner and group of the folder it covers (a tmpfs is everybody's, 1777,
// where nothing else is asked), so that only the room on it differs.
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class Mounted {
public:
    Mounted(const std::string& folder, const std::string& options) : folder_(folder) {
        std::filesystem::create_directories(folder);
        std::string asked = options;
        struct stat covered {};
        if (options.find("mode=") == std::string::npos && ::stat(folder.c_str(), &covered) == 0) {
            char rights[64];
            std::snprintf(rights, sizeof rights, "mode=%o,uid=%u,gid=%u", unsigned(covered.st_mode & 07777),
                          unsigned(covered.st_uid), unsigned(covered.st_gid));
            asked += (asked.empty() ? "" : ",") + std::string(rights);
        }
        ok_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, asked.c_str()) == 0;
    }
    ~Mounted() {
        if (ok_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;

    bool ok() const { return ok_; }
    bool readOnly() { return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Fills what space is left with a file of its own, so the next write finds the disk full.
    void fill() const {
        std::ofstream out(folder_ + "/.fill", std::ios::binary);
        const std::string block(4096, '\0');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        out.close();
        // The last partial block: byte by byte into what remains.
        std::ofstream rest(folder_ + "/.fill2", std::ios::binary);
        while (rest.put('\0') && rest.flush()) {
        }
    }

private:
    std::string folder_;
    bool ok_ = false;
};

}  // namespace testsupport
