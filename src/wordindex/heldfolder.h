#pragma once
// The folder of an index held open while the full-text library works in it. The library
// opens its files by the folder's path, following whatever stands at the name: a link
// planted at the index's name (to a colleague's folder) would have it read and write
// there. So the folder is opened first, without following a link at its name, and the
// library is given the path of the folder held (/proc/self/fd/N), which names that
// folder and no other, whatever is renamed to the index's name meanwhile.
#include <string>

namespace wordindex {

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The folder at `name` (native), held; false with errno where there is none or
    // anything else stands there (a link: ELOOP, a file: ENOTDIR).
    bool hold(const std::string& name);
    void release();
    bool held() const { return fd_ >= 0; }
    // The path the library is given: the held folder's, never its name's.
    const std::string& path() const { return path_; }
    // Whether `name` still names the held folder (no other was renamed to it since).
    bool standsAt(const std::string& name) const;

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace wordindex
