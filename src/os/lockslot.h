#pragma once
// One slot of a lock file held by this running program. The lock belongs to the open
// file, so the operating system lets go of it when the program ends in any way: a slot
// that is held always stands for a program that runs.
#include <string>
#include <vector>

namespace os {

class LockSlot {
public:
    LockSlot() = default;
    ~LockSlot() { release(); }
    LockSlot(const LockSlot&) = delete;
    LockSlot& operator=(const LockSlot&) = delete;

    // Takes the first free one of `slots` slots of `file` (a native path, created when
    // missing with its folder's rights, never through a link: os::openSharedFile). False
    // when the file cannot be opened (refusal() tells why) or every slot is held. A slot
    // this object holds in the same file is kept; one in another file is let go first.
    bool take(const std::string& file, int slots);
    // Why the last take failed: 0 when it failed because every slot was held by other
    // programs, else the errno of the file's open (EACCES: a file of another user whose
    // rights leave this one out); 0 after a take that succeeded.
    int refusal() const { return refusal_; }
    // Lets go of the slot (nothing when none is held).
    void release();
    bool held() const { return no_ >= 0; }
    // The slot held, -1 when none.
    int no() const { return no_; }

    // How many slots of `file` other programs hold, this object's own left out, as
    // heldByOthers counts them.
    int othersHeld(const std::string& file, int slots) const;
    // The slots of `file` other programs hold, this object's own left out, ascending.
    // Only read: none where the file is missing or no regular file; one this user may
    // read but not write is asked too. None in another user's file with rights past the
    // folder rule, which a take refuses (os::openSharedFile): `refusal`, where given, is
    // then os::kPastFolderRule, else 0.
    std::vector<int> heldByOthers(const std::string& file, int slots, int* refusal = nullptr) const;

    // A short text (at most kNoteWidth bytes, one line) that tells who holds the slot,
    // written into the file's note of the slot held; false when none is held or the
    // write failed. A note stays when its holder ends: only the slot's lock says
    // whether it still stands.
    static constexpr int kNoteWidth = 120;
    bool note(const std::string& text);
    // The note of `slot` of `file`; empty when there is none, or the file is one a take
    // refuses for its rights (heldByOthers).
    static std::string noteOf(const std::string& file, int slot);

private:
    int fd_ = -1;
    int no_ = -1;
    int refusal_ = 0;
    std::string file_;
};

}  // namespace os
