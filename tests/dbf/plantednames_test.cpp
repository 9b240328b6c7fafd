// What a user outside the office's group plants at the name of a table's file in a
// folder everybody writes (1777): a fifo, or a second name of another table's file. A
// member's open of her own table is refused at once with the file's name and what
// stands there, never waits on the fifo and never reads the other table's file as a
// damaged journal; nothing is written anywhere. A save refused so stays refused: the
// change is not written later behind the member's back (at the close, an unlock, a move
// of the record pointer), and she saves it again once the plant is gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/workfile.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/scopedhook.h"
#include "support/tempdir.h"
#include "xb/text.h"

namespace {

namespace fs = std::filesystem;
using dbf::OpenMode;
using testsupport::kStranger;
using testsupport::kUserA;
using testsupport::runAs;

const dbf::Structure kOneName = {{"NAME", 'C', 20, 0}};

// A table of a few records made at `path`, with an index on NAME at `index` where given.
std::string tableMadeAt(const std::string& path, const std::string& index = {}) {
    dbf::Table::create(path, kOneName);
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    if (!a.open(path, "", OpenMode::Exclusive)) return "not opened";
    for (int k = 1; k <= 3; ++k) {
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("N" + std::to_string(k)));
    }
    a.commit();
    if (!index.empty()) a.createIndex(index, "NAME");
    return "made";
}

// A record written into the table at `path` as a workstation writes it: "written", or
// the engine's reason. A child that still waits after a while is ended: "no answer".
std::string recordWrittenTo(const std::string& path, const std::string& index = {}) {
    ::alarm(30);
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return "not opened";
        if (!index.empty()) a.addIndex(index);
        if (!a.appendBlank()) return "not appended";
        a.fieldPut("NAME", xb::Value("NEU"));
        a.commit();
        return "written";
    } catch (const dbf::Error& e) {
        return e.what();
    }
}

class PlantedNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = testsupport::whyNoOfficeUsers(dir_.path()); !why.empty()) GTEST_SKIP() << why;
        ::chmod(dir_.path().c_str(), 0711);
        fs::create_directories(folder_);
        ASSERT_EQ(::chown(folder_.c_str(), 0, testsupport::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
    }
    std::string at(const std::string& name) const { return (folder_ / name).string(); }
    testsupport::TempDir dir_;
    const fs::path folder_ = dir_.path() / "VEQ";
};

TEST_F(PlantedNames, AMembersOpenIsRefusedAtOnceNamingWhatStandsThere) {
    const struct {
        const char* what;
        const char* name;      // where the plant stands
        const char* expected;  // in the reason
        std::function<int(const std::string&)> plant;
        const testsupport::OfficeUser* planter = &kStranger;
        const char* index = "";  // the index the member's write keeps
    } cases[] = {
        {"a fifo at the journal's name", "T.JNL", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a fifo at the table's name", "T.DBF", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }},
        {"a second name of another table at the journal's name", "T.JNL", "is a second name of the file",
         [this](const std::string& name) { return ::link(at("U.DBF").c_str(), name.c_str()); }},
        {"a second name of another table at the table's name", "T.DBF", "has a second name",
         [this](const std::string& name) { return ::link(at("U.DBF").c_str(), name.c_str()); }},
        {"a second name of another table open to everybody at the table's name", "T.DBF", "has a second name",
         [this](const std::string& name) {
             return ::chmod(at("U.DBF").c_str(), 0666) | ::link(at("U.DBF").c_str(), name.c_str());
         }},
        {"a second name of another table's index at the index's name", "T.NTX", "has a second name",
         [this](const std::string& name) { return ::link(at("U.NTX").c_str(), name.c_str()); }, &kStranger,
         "T.NTX"},
        {"the member's table given a second name beside it", "T.DBF", "has a second name",
         [this](const std::string& name) { return ::link(name.c_str(), at("KOPIE.DBF").c_str()); }, &kUserA},
        {"the member's index given a second name beside it", "T.NTX", "has a second name",
         [this](const std::string& name) { return ::link(name.c_str(), at("KOPIE.NTX").c_str()); }, &kUserA,
         "T.NTX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.NTX", "T.JNL", "U.DBF", "U.NTX", "KOPIE.DBF", "KOPIE.NTX"})
            fs::remove(at(name));
        // The other table is the stranger's, which his hard link may name.
        ASSERT_EQ(runAs(kStranger, [&] { return tableMadeAt(at("U.DBF"), at("U.NTX")); }), "made");
        // The member's own table, where the plant does not take its place.
        const bool atOwnName = c.planter == &kUserA;
        if (std::string(c.name) == "T.NTX" || std::string(c.name) == "T.JNL" || atOwnName) {
            ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF"), atOwnName && *c.index ? at(c.index) : std::string()); }),
                      "made");
        }
        std::map<std::string, std::string> before;
        for (const char* name : {"T.DBF", "T.NTX", "U.DBF", "U.NTX"})
            if (fs::exists(at(name))) before[name] = testsupport::readFile(at(name));
        ASSERT_EQ(runAs(*c.planter, [&] { return std::to_string(c.plant(at(c.name))); }), "0");
        const std::string index = *c.index ? at(c.index) : std::string();
        const std::string reason = runAs(kUserA, [&] { return recordWrittenTo(at("T.DBF"), index); });
        EXPECT_NE(reason.find(c.name), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.expected), std::string::npos) << reason;
        EXPECT_EQ(reason.find("damaged"), std::string::npos) << reason;
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(testsupport::readFile(at(name)) == bytes) << name << " was written";
    }
}

// A member at her workstation: a child process as `user` that holds one work area over
// the steps it is told, one at a time (step(n) runs steps[n] and answers its text), so
// that others may act between them.
class Workstation {
public:
    Workstation(const testsupport::OfficeUser& user, std::vector<std::function<std::string(dbf::WorkArea&)>> steps) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            if (::setgroups(1, &user.group) != 0 || ::setgid(user.group) != 0 || ::setuid(user.uid) != 0) ::_exit(1);
            ::umask(022);
            dbf::Workspace ws;
            dbf::WorkArea& area = ws.select(1);
            for (unsigned char n = 0; ::read(down[0], &n, 1) == 1 && n < steps.size();) {
                ::alarm(30);
                std::string answer;
                try {
                    answer = steps[n](area);
                } catch (const std::exception& e) {
                    answer = std::string("refused: ") + e.what();
                }
                const std::uint32_t size = std::uint32_t(answer.size());
                if (::write(up[1], &size, sizeof size) != sizeof size ||
                    ::write(up[1], answer.data(), size) != ssize_t(size))
                    break;
            }
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
    }
    ~Workstation() {
        ::close(toChild_);
        ::close(fromChild_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;
    std::string step(unsigned char n) {
        start(n);
        return answer();
    }
    // Step `n` begun, its answer read later: two workstations act at once.
    void start(unsigned char n) { started_ = ::write(toChild_, &n, 1) == 1; }
    std::string answer() {
        std::uint32_t size = 0;
        if (!started_ || ::read(fromChild_, &size, sizeof size) != sizeof size) return "no answer";
        std::string answer(size, '\0');
        for (std::size_t at = 0; at < size;) {
            const ssize_t got = ::read(fromChild_, answer.data() + at, size - at);
            if (got <= 0) return "no answer";
            at += std::size_t(got);
        }
        return answer;
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool started_ = false;
};

// The name of the first record as another workstation of the member reads it now.
std::string firstNameAt(const std::string& path) {
    return runAs(kUserA, [&] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return std::string("not opened");
        a.goTo(1);
        return xb::alltrim(a.fieldGet("NAME").text());
    });
}

TEST_F(PlantedNames, ASaveRefusedAtAPlantIsNeverWrittenLaterAndIsSavedAgainOnceItIsGone) {
    const struct {
        const char* what;
        const char* expected;  // in the reason
        std::function<int(const std::string&)> plant;
        // How the member leaves the record she was told is not saved.
        std::function<void(dbf::WorkArea&)> leave;
        OpenMode mode = OpenMode::Shared;
    } cases[] = {
        {"a fifo, the area closed", "is a fifo", [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); },
         [](dbf::WorkArea& a) { a.close(); }},
        {"a link, the area unlocked", "is a symbolic link", [this](const std::string& name) {
             return ::symlink(at("U.DBF").c_str(), name.c_str());
         },
         [](dbf::WorkArea& a) { a.unlock(); }},
        {"a fifo, the pointer moved", "is a fifo", [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); },
         [](dbf::WorkArea& a) { a.goTo(2); }},
        {"a link, the area closed with the plant still there", "is a symbolic link", [this](const std::string& name) {
             return ::symlink(at("U.DBF").c_str(), name.c_str());
         },
         [](dbf::WorkArea& a) { a.close(); }},
        {"a fifo, the table held alone, the area closed", "is a fifo",
         [](const std::string& name) { return ::mkfifo(name.c_str(), 0644); }, [](dbf::WorkArea& a) { a.close(); },
         OpenMode::Exclusive},
        {"a link, the table held alone, the area closed with the plant still there", "is a symbolic link",
         [this](const std::string& name) { return ::symlink(at("U.DBF").c_str(), name.c_str()); },
         [](dbf::WorkArea& a) { a.close(); }, OpenMode::Exclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF"}) fs::remove(at(name));
        ASSERT_EQ(runAs(kStranger, [&] { return tableMadeAt(at("U.DBF")); }), "made");
        ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
        const std::string other = testsupport::readFile(at("U.DBF"));
        const bool plantStays = std::string(c.what).find("still there") != std::string::npos;
        Workstation member(kUserA, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at("T.DBF"), "", c.mode)) return std::string("not opened");
                a.goTo(1);
                if (!a.lockRecord()) return std::string("not locked");
                a.fieldPut("NAME", xb::Value("GEAENDERT"));
                return std::string("changed");
            },
            [&](dbf::WorkArea& a) {
                a.commit();
                return std::string("saved");
            },
            [&](dbf::WorkArea& a) {
                c.leave(a);
                return std::string("left");
            },
            [&](dbf::WorkArea& a) {
                // She enters it again and saves.
                if (!a.used() && !a.open(at("T.DBF"), "", c.mode)) return std::string("not opened");
                a.goTo(1);
                if (!a.lockRecord()) return std::string("not locked");
                a.fieldPut("NAME", xb::Value("NOCHMALS"));
                a.commit();
                a.close();
                return std::string("saved");
            },
        });
        ASSERT_EQ(member.step(0), "changed");
        ASSERT_EQ(runAs(kStranger, [&] { return std::to_string(c.plant(at("T.JNL"))); }), "0");
        const std::string refused = member.step(1);
        EXPECT_NE(refused.find("refused: "), std::string::npos) << refused;
        EXPECT_NE(refused.find("T.JNL"), std::string::npos) << refused;
        EXPECT_NE(refused.find(c.expected), std::string::npos) << refused;
        const auto plantTakenAway = [&] {
            return runAs(kStranger, [&] { return std::to_string(::unlink(at("T.JNL").c_str())); });
        };
        if (!plantStays) {
            ASSERT_EQ(plantTakenAway(), "0");
        }
        EXPECT_EQ(member.step(2), "left");
        if (plantStays) {
            ASSERT_EQ(plantTakenAway(), "0");
        }
        EXPECT_EQ(firstNameAt(at("T.DBF")), "N1") << "the change she was told is not saved was written";
        EXPECT_EQ(member.step(3), "saved");
        EXPECT_EQ(firstNameAt(at("T.DBF")), "NOCHMALS");
        EXPECT_TRUE(testsupport::readFile(at("U.DBF")) == other) << "the other table was written";
    }
}

// `count` records "<prefix><n>" saved one after another into the table open in `a`: the
// numbers whose save reported done, and the first refusal after them ("|" between).
std::string recordsSavedIn(dbf::WorkArea& a, const std::string& prefix, int count) {
    std::string saved;
    for (int n = 1; n <= count; ++n) {
        try {
            if (!a.appendBlank()) return saved + "|not appended";
            a.fieldPut("NAME", xb::Value(prefix + std::to_string(n)));
            a.commit();
            saved += " " + prefix + std::to_string(n);
        } catch (const dbf::Error& e) {
            return saved + "|" + e.what();
        }
    }
    return saved + "|";
}

// The same into the table at `path`, opened for them as a workstation opens it.
std::string recordsSavedInto(const std::string& path, const std::string& prefix, int count) {
    ::alarm(60);
    try {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return "|not opened";
        return recordsSavedIn(a, prefix, count);
    } catch (const dbf::Error& e) {
        return std::string("|") + e.what();
    }
}

// The names of every record of the table at `path` as the member reads it now, each
// after a blank: a record of NUL bytes reads as one without a name.
std::string namesIn(const std::string& path) {
    return runAs(kUserA, [&] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, "", OpenMode::Shared)) return std::string("not opened");
        std::string names;
        for (std::uint32_t r = 1; r <= a.recCount(); ++r) {
            a.goTo(r);
            const std::string name = xb::alltrim(a.fieldGet("NAME").text());
            names += " " + (name.empty() ? std::string("(none)") : name);
        }
        return names;
    });
}

// A member gives a journal's name a second name of another file while nobody holds that
// table: another table's live journal (`ln U.JNL T.JNL`), or the journal of a table one
// workstation holds given a name of its own beside it. A journal is its own table's:
// the open at that name is refused at once whatever the file holds, naming both names,
// never taken as the table's own, so that nobody's change is rolled back by an opener of
// the other table. Saves into both tables at once: every save reported done is there,
// and no record of NUL bytes.
TEST_F(PlantedNames, ASecondNameAtAJournalsNameIsRefusedNamingBothAndNoSavedRecordIsLost) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    const struct {
        const char* what;
        const char* from;  // the file given a second name
        const char* to;    // its second name
    } cases[] = {
        {"another table's live journal linked at the table's journal", "U.JNL", "T.JNL"},
        {"the live journal of a table given a second name beside it", "T.JNL", "KOPIE.JNL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF", "U.JNL", "KOPIE.DBF", "KOPIE.JNL"}) fs::remove(at(name));
        for (const char* name : {"T.DBF", "U.DBF", "KOPIE.DBF"})
            ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at(name)); }), "made");
        // A workstation holds the journal's table open after a save: its journal stands.
        const std::string held = std::string(c.from) == "U.JNL" ? "U.DBF" : "T.DBF";
        Workstation holder(testsupport::kUserB, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at(held), "", OpenMode::Shared) || !a.appendBlank()) return std::string("not appended");
                a.fieldPut("NAME", xb::Value("GEHALTEN"));
                a.commit();
                return std::string("saved");
            },
            [&](dbf::WorkArea& a) { return recordsSavedIn(a, "B", 30); },
        });
        ASSERT_EQ(holder.step(0), "saved");
        ASSERT_TRUE(fs::exists(at(c.from)));
        ASSERT_EQ(runAs(testsupport::kUserB,
                        [&] { return std::to_string(::link(at(c.from).c_str(), at(c.to).c_str())); }),
                  "0");
        // The opener that meets the second name: of T where it was planted at T's journal,
        // of KOPIE where T's journal was given it.
        const std::string refusedTable = std::string(c.to) == "T.JNL" ? "T.DBF" : "KOPIE.DBF";
        Workstation writer(kUserA, {[&](dbf::WorkArea& a) {
            if (!a.open(at(refusedTable), "", OpenMode::Shared)) return std::string("|not opened");
            return recordsSavedIn(a, "A", 30);
        }});
        writer.start(0);
        holder.start(1);
        const std::string answers[] = {writer.answer(), holder.answer()};
        // What was saved before "|" (nothing where the open itself was refused).
        const auto savedOf = [](const std::string& answer) {
            const std::size_t bar = answer.find('|');
            return bar == std::string::npos ? std::string() : answer.substr(0, bar);
        };
        const std::string refusal = answers[0];
        EXPECT_EQ(savedOf(answers[0]), "") << "a save through the second name: " << answers[0];
        EXPECT_NE(refusal.find(at(c.to)), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(at(c.from)), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("is a second name of"), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find("damaged"), std::string::npos) << refusal;
        EXPECT_EQ(answers[1].substr(answers[1].find('|')), "|") << "the holder's saves: " << answers[1];
        // Which of the two names is the plant no file tells: a new opener at the other is
        // refused too, naming both, until the second name is gone; then every record
        // saved is read.
        const std::string other = runAs(kUserA, [&] { return recordsSavedInto(at(held), "C", 1); });
        EXPECT_NE(other.find("is a second name of"), std::string::npos) << other;
        ASSERT_EQ(runAs(testsupport::kUserB, [&] { return std::to_string(::unlink(at(c.to).c_str())); }), "0");
        const std::string names[] = {namesIn(at(refusedTable)), namesIn(at(held))};
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(names[k].find("(none)"), std::string::npos) << "a record of NUL bytes: " << names[k];
            std::istringstream saved(savedOf(answers[k]));
            for (std::string name; saved >> name;)
                EXPECT_NE((names[k] + " ").find(" " + name + " "), std::string::npos)
                    << name << " was saved and is lost";
        }
        EXPECT_EQ(runAs(kUserA, [&] { return recordsSavedInto(at(held), "C", 1); }), " C1|") << "once it is gone";
    }
}

// A table erased or renamed while its journal's name is a second name of another table's
// live journal, or that journal itself moved there (`mv U.JNL T.JNL`): the settling of the
// journal decides by what it opened. Nothing is written into the other journal (no done
// mark, no rollback); an erase takes only a second name away and leaves the other
// table's journal moved there standing (it has no other name), a rename (which keeps the
// table, and would roll back what its journal holds) is refused naming both names.
TEST_F(PlantedNames, ATableErasedOrRenamedBesideASecondNameOfAnotherJournalLeavesThatJournalAlone) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    const struct {
        const char* what;
        std::function<void()> settle;
        bool moved;           // U's journal moved to T's journal name, not linked there
        const char* refused;  // in the refusal, empty where none is told
        bool tableStays;
    } cases[] = {
        {"erased", [this] { dbf::eraseFile(at("T.DBF")); }, false, "", false},
        {"renamed", [this] { dbf::renameFile(at("T.DBF"), at("V.DBF")); }, false, "is a second name of the file", true},
        {"erased, the journal moved", [this] { dbf::eraseFile(at("T.DBF")); }, true, "", false},
        {"renamed, the journal moved", [this] { dbf::renameFile(at("T.DBF"), at("V.DBF")); }, true,
         "is the journal of the table", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF", "U.JNL", "V.DBF"}) fs::remove(at(name));
        for (const char* name : {"T.DBF", "U.DBF"}) {
            ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at(name)); }), "made");
        }
        Workstation holder(testsupport::kUserB, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at("U.DBF"), "", OpenMode::Shared) || !a.appendBlank()) return std::string("not appended");
                a.fieldPut("NAME", xb::Value("GEHALTEN"));
                a.commit();
                return std::string("saved");
            },
            [&](dbf::WorkArea& a) { return recordsSavedIn(a, "B", 3); },
        });
        ASSERT_EQ(holder.step(0), "saved");
        ASSERT_EQ(runAs(testsupport::kUserB,
                        [&] {
                            const int done = c.moved ? ::rename(at("U.JNL").c_str(), at("T.JNL").c_str())
                                                     : ::link(at("U.JNL").c_str(), at("T.JNL").c_str());
                            return std::to_string(done);
                        }),
                  "0");
        const std::string others = at(c.moved ? "T.JNL" : "U.JNL");  // the other table's journal
        const std::string journal = testsupport::readFile(others);
        const std::string told = runAs(kUserA, [&] {
            try {
                c.settle();
                return std::string();
            } catch (const dbf::Error& e) {
                return std::string(e.what());
            }
        });
        if (*c.refused) {
            EXPECT_NE(told.find(c.refused), std::string::npos) << told;
            EXPECT_NE(told.find(at(c.moved ? "U.DBF" : "U.JNL")), std::string::npos) << told;
            EXPECT_NE(told.find(at("T.JNL")), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
            EXPECT_EQ(fs::exists(at("T.JNL")), c.moved) << "a second name stayed, or the moved journal went";
        }
        EXPECT_EQ(fs::exists(at("T.DBF")), c.tableStays);
        EXPECT_TRUE(testsupport::readFile(others) == journal) << "the other table's journal was written";
        EXPECT_EQ(holder.step(1), " B1 B2 B3|");
        fs::remove(at("T.JNL"));
        EXPECT_EQ(namesIn(at("U.DBF")), " N1 N2 N3 GEHALTEN B1 B2 B3");
    }
}

// A table erased whose journal, left by a program that ended, is put aside by a colleague
// and another file put at its name, or at the table's, in the moment between the look and
// the removal: the file that came there stays; only what was looked at goes, and where
// that was the table, the erase says so.
TEST_F(PlantedNames, AFileReplacedBetweenTheLookAndTheRemovalStays) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    const struct {
        const char* at;    // where the other file comes
        const char* told;  // in the erase's refusal, empty where it erases
    } cases[] = {
        {"T.JNL", ""},
        {"T.DBF", "another file came to its name meanwhile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        for (const char* name : {"T.DBF", "T.JNL", "ANDERE"}) fs::remove(at(name));
        ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
        const std::string planted(100, 'X');
        const std::string told = runAs(kUserA, [&] {
            testsupport::writeFile(at("T.JNL"), std::string(64 * 1024, '\0'));
            testsupport::writeFile(at("ANDERE"), planted);
            static std::string from, to;
            from = at("ANDERE");
            to = at(c.at);
            const testsupport::ScopedHook swap(dbf::testing::beforeWrite, [] {
                if (!from.empty()) ::rename(from.c_str(), to.c_str());
                from.clear();
            });
            try {
                dbf::eraseFile(at("T.DBF"));
                return std::string();
            } catch (const dbf::Error& e) {
                return std::string(e.what());
            }
        });
        if (*c.told) {
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
            EXPECT_FALSE(fs::exists(at("T.DBF")));
        }
        ASSERT_TRUE(fs::exists(at(c.at))) << "the file put at the name was removed";
        EXPECT_EQ(testsupport::readFile(at(c.at)), planted);
    }
}

// A table in a folder the member may not enter (a tree another member made of his own
// group, where everybody writes): its open says that folder stands in the way, not that
// the table is missing.
TEST_F(PlantedNames, ATableInAFolderTheMemberMayNotEnterIsToldAsThatFolder) {
    const fs::path own = folder_ / "EIGEN";
    fs::create_directories(own);
    ASSERT_EQ(::chown(own.c_str(), testsupport::kUserAOfOwnGroup.uid, testsupport::kUserAOfOwnGroup.own), 0);
    ASSERT_EQ(::chmod(own.c_str(), 02770), 0);
    const std::string table = (own / "T.DBF").string();
    ASSERT_EQ(runAs(testsupport::kUserAOfOwnGroup, [&] { return tableMadeAt(table); }), "made");
    const std::string told = runAs(testsupport::kUserB, [&] { return recordWrittenTo(table); });
    EXPECT_NE(told.find("the folder " + own.string() + " may not be entered"), std::string::npos) << told;
    EXPECT_EQ(told.find("not found"), std::string::npos) << told;
}

// A workstation reads a table through its index while another's change died half way,
// and a colleague has given the table a second name meanwhile: the rollback the read
// must make first is refused for that second name, told as such, never as a want of
// write access the member has. (The writer dies before each of its writes in turn.)
TEST_F(PlantedNames, ARollbackRefusedForASecondNameAtTheTableIsToldAsThat) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    int told = 0;
    for (int dieAt = 1; dieAt <= 40; ++dieAt) {
        SCOPED_TRACE("the writer dies before its write " + std::to_string(dieAt));
        for (const char* name : {"T.DBF", "T.NTX", "T.JNL", "KOPIE.DBF"}) fs::remove(at(name));
        ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF"), at("T.NTX")); }), "made");
        Workstation reader(kUserA, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at("T.DBF"), "", OpenMode::Shared)) return std::string("not opened");
                a.addIndex(at("T.NTX"));
                a.goTop();
                return xb::alltrim(a.fieldGet("NAME").text());
            },
            [&](dbf::WorkArea& a) {
                a.goTop();
                return std::string("read");
            },
        });
        ASSERT_EQ(reader.step(0), "N1");
        const std::string died = runAs(kUserA, [&] {
            static int left;
            left = dieAt;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::_exit(0);
            };
            return recordWrittenTo(at("T.DBF"), at("T.NTX"));
        });
        if (died == "written") break;  // past its last write: it finished
        ASSERT_EQ(::link(at("T.DBF").c_str(), at("KOPIE.DBF").c_str()), 0);
        const std::string answer = reader.step(1);
        EXPECT_EQ(answer.find("needs write access"), std::string::npos) << answer;
        if (answer.find("has a second name") != std::string::npos) ++told;
    }
    EXPECT_GT(told, 0) << "no read met a change to roll back";
}

// A colleague of the office's group swaps at the table's name, again and again, a fifo
// the member may not open with a copy of the table she may: her open is refused only for
// what it looked at (a fifo, or files that kept replacing each other), named as such,
// never with a bare "cannot open" that the start would take for a damaged table, and
// never because a fifo stood there a moment before.
TEST_F(PlantedNames, AFifoSwappedForTheTableInTheMomentOfAnOpenIsNamedOrOpened) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
    const std::string bytes = testsupport::readFile(at("T.DBF"));
    auto* swapsLeft = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(swapsLeft), MAP_FAILED);
    new (swapsLeft) std::atomic<int>(4000);
    const std::string fifo = at("T.DBF.fifo"), copy = at("T.DBF.copy");
    const std::vector<std::string> answers = testsupport::runTogetherAs({
        {testsupport::kUserB,
         [&] {
             for (; swapsLeft->load() > 0; --*swapsLeft) {
                 ::mkfifo(fifo.c_str(), 0600);
                 ::rename(fifo.c_str(), at("T.DBF").c_str());
                 const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
                 if (fd >= 0) {
                     const bool whole = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
                     ::fchmod(fd, 0660);
                     ::close(fd);
                     if (whole) ::rename(copy.c_str(), at("T.DBF").c_str());
                 }
             }
             return std::string("done");
         },
         077},
        {kUserA,
         [&] {
             std::string untold;
             while (swapsLeft->load() > 0) {
                 try {
                     dbf::Table::tryOpen(at("T.DBF"), OpenMode::ReadOnly);
                 } catch (const dbf::Error& e) {
                     if (!dbf::refusedForWhatStandsThere(e)) untold = e.what();
                 }
             }
             return untold;
         },
         077},
    });
    EXPECT_EQ(answers[0], "done");
    EXPECT_EQ(answers[1], "") << "an open refused for what no longer stood at the name";
    ::munmap(swapsLeft, sizeof(std::atomic<int>));
}

// Another program replaces the table's file at its name between each look and the
// count of its names: the open is refused for that after its tries, named so, never as a
// table that is not there; replaced once, the file standing there then is opened.
TEST_F(PlantedNames, AFileReplacedAtEachTryIsRefusedAsSuchAndReplacedOnceIsOpened) {
    ASSERT_EQ(tableMadeAt(at("T.DBF")), "made");
    const std::string bytes = testsupport::readFile(at("T.DBF"));
    int replaced = 0, toReplace = 0;
    const testsupport::ScopedHook counted(
        os::testing::beforeNamesCounted, std::function<void(const std::string&)>([&](const std::string& path) {
            if (path != at("T.DBF") || replaced == toReplace) return;
            ++replaced;
            testsupport::writeFile(at("T.DBF.copy"), bytes);
            ASSERT_EQ(::rename(at("T.DBF.copy").c_str(), at("T.DBF").c_str()), 0);
        }));
    toReplace = 1;
    EXPECT_NO_THROW(dbf::Table::tryOpen(at("T.DBF"), OpenMode::ReadOnly));
    EXPECT_EQ(replaced, 1);
    toReplace = 1000;
    try {
        dbf::Table::tryOpen(at("T.DBF"), OpenMode::ReadOnly);
        ADD_FAILURE() << "opened although each file looked at went from the name";
    } catch (const dbf::Error& e) {
        EXPECT_TRUE(dbf::refusedForWhatStandsThere(e)) << e.what();
        EXPECT_NE(std::string(e.what()).find("was replaced by another file"), std::string::npos) << e.what();
    }
}

// A colleague of the office's group puts a fifo the member may not open at the journal's
// name and takes it away again, over and over, while she saves: each save is saved or
// refused naming the fifo, never with a bare "cannot open the journal" for a fifo no
// longer there.
TEST_F(PlantedNames, AFifoComingAndGoingAtTheJournalsNameIsNamedOrSavedPast) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at("T.DBF")); }), "made");
    auto* plantsLeft = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(static_cast<void*>(plantsLeft), MAP_FAILED);
    new (plantsLeft) std::atomic<int>(3000);
    const std::string journal = at("T.JNL");
    const std::vector<std::string> answers = testsupport::runTogetherAs({
        {testsupport::kUserB,
         [&] {
             for (; plantsLeft->load() > 0; --*plantsLeft) {
                 if (::mkfifo(journal.c_str(), 0600) != 0) continue;
                 ::sched_yield();
                 // Only the fifo planted goes: nobody but its planter takes it away.
                 ::unlink(journal.c_str());
             }
             return std::string("done");
         },
         077},
        {kUserA,
         [&] {
             std::string untold;
             int saved = 0;
             while (plantsLeft->load() > 0) {
                 const std::string answer = recordWrittenTo(at("T.DBF"));
                 if (answer == "written") ++saved;
                 else if (answer.find("is a fifo") == std::string::npos) untold = answer;
             }
             return untold.empty() ? std::string("told") : untold;
         },
         077},
    });
    EXPECT_EQ(answers[0], "done");
    EXPECT_EQ(answers[1], "told") << "a save refused for what no longer stood at the journal's name";
    ::munmap(plantsLeft, sizeof(std::atomic<int>));
}

// Another table's live journal moved to a table's journal name (`mv U.JNL T.JNL`, as a
// member may in the office's folder) while a workstation holds U open: no second name
// stands, yet the file is U's. Saves into both tables at once: every save reported done
// is there, and no record of NUL bytes, or the open of T is refused.
TEST_F(PlantedNames, AnotherTablesLiveJournalMovedToTheJournalsNameIsNeverTakenAsItsOwn) {
    ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    std::string lost;
    for (int round = 0; round < 4 && lost.empty(); ++round) {
        for (const char* name : {"T.DBF", "T.JNL", "U.DBF", "U.JNL"}) fs::remove(at(name));
        for (const char* name : {"T.DBF", "U.DBF"}) ASSERT_EQ(runAs(kUserA, [&] { return tableMadeAt(at(name)); }), "made");
        Workstation holder(testsupport::kUserB, {
            [&](dbf::WorkArea& a) {
                if (!a.open(at("U.DBF"), "", OpenMode::Shared) || !a.appendBlank()) return std::string("not appended");
                a.fieldPut("NAME", xb::Value("GEHALTEN"));
                a.commit();
                return std::string("saved");
            },
            [&](dbf::WorkArea& a) { return recordsSavedIn(a, "B", 150); },
        });
        ASSERT_EQ(holder.step(0), "saved");
        ASSERT_TRUE(fs::exists(at("U.JNL")));
        ASSERT_EQ(runAs(testsupport::kUserB,
                        [&] { return std::to_string(::rename(at("U.JNL").c_str(), at("T.JNL").c_str())); }),
                  "0");
        // An open refused is told after "|", as a save refused is: nothing was saved.
        Workstation writer(kUserA, {[&](dbf::WorkArea& a) {
            try {
                if (!a.open(at("T.DBF"), "", OpenMode::Shared)) return std::string("|not opened");
            } catch (const dbf::Error& e) {
                return "|" + std::string(e.what());
            }
            return recordsSavedIn(a, "A", 150);
        }});
        writer.start(0);
        holder.start(1);
        const std::string answers[] = {writer.answer(), holder.answer()};
        if (answers[0].starts_with("|") && answers[0] != "|")
            for (const char* name : {"T.JNL", "U.DBF"})
                if (answers[0].find(at(name)) == std::string::npos)
                    lost += "the refusal does not name " + std::string(name) + ": " + answers[0] + "; ";
        const std::string tables[] = {"T.DBF", "U.DBF"};
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string names = namesIn(at(tables[k]));
            if (names.find("(none)") != std::string::npos) lost += tables[k] + ": a record of NUL bytes; ";
            std::istringstream saved(answers[k].substr(0, answers[k].find('|')));
            for (std::string name; saved >> name;)
                if ((names + " ").find(" " + name + " ") == std::string::npos)
                    lost += tables[k] + ": " + name + " saved and lost; ";
        }
    }
    EXPECT_EQ(lost, "");
}

}  // namespace
