#pragma once
// What a reorganisation run did, table by table: records before and after, what each
// repair changed, the indexes built, and what was skipped and why. Shown at the end of
// the run and kept in its journal.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace veq {

struct TableReport {
    std::string table;  // as shown: the file name, upper case
    std::uint32_t before = 0, after = 0;
    int indexes = 0;
    // What each repair did, with its count ("Sätze ohne Nummer gelöscht", 3).
    std::vector<std::pair<std::string, long>> repairs;
    // Below the repairs: what they name one by one (the keys of records a repair kept).
    std::vector<std::string> listed;
    std::string skipped;  // why the table was left as it was; empty when treated
    bool leftToUser = false;  // what the listed lines name is for the user to mend
};

class RunReport {
public:
    TableReport& add(std::string table);
    void stopped(std::string why) { stopped_ = std::move(why); }
    // A line that belongs to no one table (the job number counter, a declined repair).
    void note(std::string line) { notes_.push_back(std::move(line)); }
    // A line of something left undone that belongs to no table (a held document, a
    // search file not written): the run does not report everything done.
    void partly(std::string line) {
        notes_.push_back(std::move(line));
        partly_ = true;
    }

    const std::vector<TableReport>& tables() const { return tables_; }
    const std::string& stoppedWhy() const { return stopped_; }
    bool nothingSkipped() const;
    // The lines of the summary window: one per table, its repairs indented below it.
    std::vector<std::string> lines() const;
    static std::string line(const TableReport& t);

private:
    std::vector<TableReport> tables_;
    std::vector<std::string> notes_;
    std::string stopped_;
    bool partly_ = false;
};

}  // namespace veq
