#pragma once
// The files of an index as the full-text library is let see them: in a folder of this
// process's own (os::makeOwnFolder, which nobody else may enter), each
// file of the index a link to that file as this process opened it (/proc/self/fd/N),
// opened without following a link and without blocking, and checked a regular file of
// one name. The library opens its files by their names in the folder it is given,
// following links and blocking on a fifo; given this view it never looks up a name in the
// index's folder, which every user of the office's group writes: nothing a colleague puts
// there at any moment of a change is opened or written through. What the library makes
// anew in the view (the new version file of a change, a table it begins) is a file of
// the view's, put in the index's folder by a rename once the change is committed
// (publish), the version file last: a reader sees the old revision or the new one.
//
// Changes of one index are made one at a time: each holds a lock over the whole of the
// library's lock file in the index's folder while it works (ChangeLock), the lock the
// library itself takes there.
#include <cstdint>
#include <string>
#include <vector>

#include "wordindex/heldfolder.h"

namespace wordindex {

class IndexView {
public:
    IndexView() = default;
    ~IndexView();
    IndexView(IndexView&& other) noexcept;
    IndexView& operator=(IndexView&& other) noexcept;
    IndexView(const IndexView&) = delete;
    IndexView& operator=(const IndexView&) = delete;

    // The view of the index folder `index` holds, made beside `beside` (native): beside
    // the index for a change, whose new files are renamed into it.
    // The library's lock file is left out: the library makes its own in the view. 0, else
    // the errno of the failure.
    int make(const HeldFolder& index, const std::string& beside);
    bool made() const { return folder_.held(); }
    // The path the library is given.
    const std::string& path() const { return folder_.path(); }
    // Whether the version file in `index` is still the one this view shows: no change was
    // committed since.
    bool current(const HeldFolder& index) const;
    // What the library made in the view given the rights of the folder `rightsOf`
    // (native) and renamed into `index`, the version file last. 0, else the errno of the
    // first failure.
    int publish(const HeldFolder& index, const std::string& rightsOf) const;
    // The view's entries and folder removed (never a file of the index), its files let go.
    void release();

private:
    HeldFolder folder_;
    std::string name_;
    std::vector<int> files_;  // the index's files as opened
    std::uint64_t versionInode_ = 0;
};

// The lock over the whole of the library's lock file in the index folder held: taken
// (take) or not. Let go as it ends.
class ChangeLock {
public:
    ChangeLock() = default;
    ~ChangeLock();
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;
    // 0 when held; EAGAIN while another program holds it; else the errno of the failure
    // (ELOOP where anything but a regular file of one name stands at its name).
    int take(const HeldFolder& index);

private:
    int fd_ = -1;
};

}  // namespace wordindex
