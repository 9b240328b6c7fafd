#pragma once
// A job's document table made anew without the old one being lost on the way.
#include <string>

namespace veq {

// Builds the document table `stem` of the folder `folder` (system form) beside the one
// that may stand there: a table of the document layout, filled with every line of the
// table `source` (a path in system form without extension; fields taken by name, so an
// older layout is taken over too) or left empty when `source` is empty. Only the
// complete table takes the place of the old one; it is then opened exclusive in work
// area 8 with its index on APOS, on its first line, and area 8 is selected. When that
// fails (the old table held by another workstation, a full disk ...) the old table
// stays as it was, the message window says so under `helpId`, and the answer is false.
bool buildDocument(const std::string& folder, const std::string& stem, const std::string& source,
                   const std::string& helpId);

// The lock of the job's record in VORDAT (work area 7, where it stands) for a write: a
// refusal gives the write up after the user's answer, the program goes on. Released at
// scope end.
class JobLock {
public:
    JobLock();
    ~JobLock();
    JobLock(const JobLock&) = delete;
    JobLock& operator=(const JobLock&) = delete;
    bool held() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace veq
