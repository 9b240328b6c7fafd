#include "maintenance/runjournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

#include "os/filetools.h"
#include "os/path.h"
#include "os/syncs.h"
#include "os/workfile.h"

namespace veq {

namespace {

// Line kinds of the file; a step name never holds a blank.
constexpr std::string_view kStart = "START ", kResume = "WEITER ", kDone = "FERTIG ", kStopped = "HALT ",
                           kNote = "NOTIZ ", kEnd = "ENDE";

bool startsWith(const std::string& line, std::string_view head) { return line.rfind(head, 0) == 0; }

}  // namespace

RunJournal::RunJournal(std::string folder) : path_(os::native(folder + "reorg.log")) {}

RunJournal::~RunJournal() {
    try {
        if (!parts_.empty()) write(parts_, false);
    } catch (const std::exception&) {
        // Lost lines only make a resumed run do those parts again.
    }
}

bool RunJournal::take(std::string& holder) {
    holder.clear();
    if (lock_.take(path_, 1)) return true;
    // Only a lock really held says that a run goes on: the file of one that ended
    // names its workstation too.
    if (lock_.refusal() != 0) return false;
    for (const std::string& line : lines()) {
        if (startsWith(line, kStart) || startsWith(line, kResume)) {
            // "START voll STATION" or "WEITER STATION"
            const std::size_t last = line.rfind(' ');
            holder = line.substr(last + 1);
        }
    }
    return false;
}

std::vector<std::string> RunJournal::lines() const {
    std::vector<std::string> out;
    std::istringstream in(os::readWholeFile(path_).value_or(""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

RunJournal::Previous RunJournal::previous() const {
    Previous p;
    for (const std::string& line : lines()) {
        if (startsWith(line, kStart)) {
            p = Previous{};
            p.exists = true;
            p.ended = false;
            const std::string rest = line.substr(kStart.size());
            p.kind = rest.substr(0, rest.find(' '));
        } else if (startsWith(line, kResume)) {
            p.ended = false;
            p.stoppedAt.clear();
        } else if (startsWith(line, kDone)) {
            p.done.insert(line.substr(kDone.size()));
        } else if (startsWith(line, kStopped)) {
            const std::string rest = line.substr(kStopped.size());
            p.stoppedAt = rest.substr(0, rest.find(' '));
        } else if (line == kEnd) {
            p.ended = true;
        }
    }
    return p;
}

void RunJournal::begin(const std::string& kind, const std::string& station) {
    // The lock lies on the file's descriptor, not its content: the file is cut, not
    // replaced. Like every write to it, never through a link planted at its name.
    const int fd = os::openSharedFile(path_, O_WRONLY | O_CLOEXEC);
    const bool cut = fd >= 0 && ::ftruncate(fd, 0) == 0;
    if (fd >= 0) ::close(fd);
    if (!cut) throw std::runtime_error(path_ + " kann nicht geschrieben werden");
    append(std::string(kStart) + kind + " " + station);
}

void RunJournal::resume(const std::string& station) { append(std::string(kResume) + station); }
void RunJournal::stepDone(const std::string& step) { append(std::string(kDone) + step); }
void RunJournal::partDone(const std::string& part) {
    parts_ += std::string(kDone) + part + "\n";
    if (++waiting_ < kPartBatch) return;
    write(parts_, false);
    parts_.clear();
    waiting_ = 0;
}
void RunJournal::stoppedAt(const std::string& step, const std::string& why) {
    append(std::string(kStopped) + step + " " + why);
}
void RunJournal::note(const std::string& line) { append(std::string(kNote) + line); }
void RunJournal::end() { append(std::string(kEnd)); }

// Each line of a step reaches the disk before the run goes on: a step counts as done
// only once its line is safe. The parts waiting go first, in the same write.
void RunJournal::append(const std::string& line, bool synced) {
    write(parts_ + line + "\n", synced);
    parts_.clear();
    waiting_ = 0;
}

void RunJournal::write(const std::string& text, bool synced) {
    const int fd = os::openSharedFile(path_, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(path_ + " kann nicht geschrieben werden");
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    (!synced || os::fsyncCounted(fd) == 0);
    ::close(fd);
    if (!ok) throw std::runtime_error(path_ + " kann nicht geschrieben werden");
}

}  // namespace veq
