#pragma once
// The work file a printout is written to before it takes its name beside it
// ("<name>.pdf.<computer>-<letters>.part", os::workNameBeside): two workstations printing
// the same document at once each write their own, and the name holds one whole printout
// at every moment. The names are predictable (the document's number), and the folder
// is one other users write too: the work file is made new by os::createWorkFile (a link
// planted at its name is removed, never written through) and renamed over the printout
// by os::replaceEntry, so that the printout's name then holds the file written, never a
// link someone placed there for the mail or the archive to hand on.
#include <string>

namespace report {

class WorkFile {
public:
    // Makes this program's work file of the kind `suffix` (".part") beside `target`
    // (native) for writing; throws report::Error with `failure` when it can't.
    WorkFile(std::string target, const std::string& suffix, std::string failure);
    // A work file not put in place is removed.
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const std::string& path() const { return work_; }
    // The descriptor, handed to the writer that closes it (-1 once handed).
    int release();
    // The work file, written and closed, renamed over the target; throws report::Error with
    // `failure` when it can't. It has the access rights of the file it replaces, given at
    // its making from the file opened at the target's name then
    // (os::takeAccessRightsOfReplaced).
    void putInPlace();

private:
    std::string target_, work_, failure_;
    int fd_ = -1;
    bool placed_ = false;
};

}  // namespace report
