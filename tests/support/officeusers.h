#pragma once
// Two plain users of one group, as the workstations of an office share their folder:
// each is played by a forked child of a test that runs as root, which takes the user's
// and the group's ids and a umask (the usual 022 unless told), does its part and
// answers a text through a pipe. Without root they can't be played: the test says so
// and is skipped (whyNoOfficeUsers).
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Ids no account of a test machine has.
inline constexpr gid_t kOfficeGroup = 61230;
struct OfficeUser {
    uid_t uid;
    gid_t group = kOfficeGroup;
    // Where not 0: the user's own group, `group` one of his others besides (as most
    // systems give a user a group of his own).
    gid_t own = 0;
};
inline constexpr OfficeUser kUserA{61231}, kUserB{61232};
// A user of the machine outside the office's group, of a group of their own.
inline constexpr OfficeUser kStranger{61233, 61234};
// kUserA as a system that gives every user a group of his own has him: the office's
// group is one of his others.
inline constexpr OfficeUser kUserAOfOwnGroup{kUserA.uid, kOfficeGroup, 61235};

// The name the system gives the user `uid`: its login name, or its number where it has
// none.
inline std::string loginOf(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : std::to_string(uid);
}

// Why two users can't be played on the folder tree `root` (the test is then skipped:
// `./test.sh` passes as a plain user, who can't take their ids); empty where they can.
inline std::string whyNoOfficeUsers(const std::filesystem::path& root) {
    if (::geteuid() != 0) return "two users of one group are played by taking their ids, which needs root";
    // The way to the tree must let everybody through.
    for (std::filesystem::path p = root.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return p.string() + " lets no other user through to the test's folders";
    }
    return {};
}

// The folder tree `root` given to the office: every folder the group kOfficeGroup with
// `folderMode` (02770 unless told; 03770 where nobody may clear another's files), every
// file that group with 0660, as an administrator sets up the shared folder.
inline void shareWithOffice(const std::filesystem::path& root, mode_t folderMode = 02770) {
    auto give = [](const std::filesystem::path& p, mode_t mode) {
        (void)!::lchown(p.c_str(), static_cast<uid_t>(-1), kOfficeGroup);
        ::chmod(p.c_str(), mode);
    };
    give(root, folderMode);
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        if (it->is_symlink()) continue;
        give(it->path(), it->is_directory() ? folderMode : 0660);
    }
}

// One part of a test played by a user of the office (or kStranger) under a umask.
struct UserPart {
    OfficeUser user;
    std::function<std::string()> part;
    mode_t umask = 022;
};

// Runs every one of `parts` at the same time, each in a child process of its own as its
// user of their group (kOfficeGroup but for kStranger) under its umask: what each
// answered, in the order of `parts`; "no answer" for a child that ended without one.
inline std::vector<std::string> runTogetherAs(const std::vector<UserPart>& parts) {
    struct Child {
        pid_t pid = -1;
        int answer = -1;
    };
    std::vector<Child> children;
    for (const UserPart& p : parts) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Child& c : children) ::close(c.answer);
            const gid_t own = p.user.own != 0 ? p.user.own : p.user.group;
            const gid_t groups[] = {own, p.user.group};
            if (::setgroups(own == p.user.group ? 1 : 2, groups) != 0 || ::setgid(own) != 0 || ::setuid(p.user.uid) != 0)
                ::_exit(1);
            ::umask(p.umask);
            std::string answer;
            try {
                answer = p.part();
            } catch (const std::exception& e) {
                answer = std::string("exception: ") + e.what();
            }
            for (std::size_t at = 0; at < answer.size();) {
                const ssize_t n = ::write(fds[1], answer.data() + at, answer.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        children.push_back({pid, fds[0]});
    }
    std::vector<std::string> answers;
    for (const Child& c : children) {
        std::string answer;
        char buf[4096];
        for (ssize_t n; (n = ::read(c.answer, buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
        ::close(c.answer);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        answers.push_back(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "no answer");
    }
    answers.resize(parts.size(), "no answer");
    return answers;
}

// Runs `part` in a child process as `user` of their group (kOfficeGroup but for
// kStranger), under `umask` (the usual 022 unless told): what it answers; "no answer"
// when the child ended without one.
inline std::string runAs(const OfficeUser& user, const std::function<std::string()>& part, mode_t umask = 022) {
    return runTogetherAs({{user, part, umask}}).front();
}

}  // namespace testsupport
