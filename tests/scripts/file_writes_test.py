#!/usr/bin/env python3
"""The gates of scripts/gates.txt over the shared folders' files (file-written-by-name,
open-writes, open-planted, qfile-writes, file-read-by-name, file-rights and the rights
taken, folder-made, folder-entry, removal-by-name, shell, program-started,
file-tool-started, system-call, access-list-attribute) held against small translation
units of their own: each way of writing, making, cutting, reading or removing a file by
its name past the file tools, of changing rights past the folder rule, of starting a
shell, a file tool or a system call by its number is refused however the code reaches it
(a pointer, a reference, a template argument, a lambda, a macro, token pasting); the reads
and writes through a descriptor and the file tools' own calls pass, and so do an open
that can neither wait on a fifo nor follow a link and one that only reads."""
import concurrent.futures
import unittest

import planted

GATES = ("file-written-by-name", "open-writes", "open-planted", "qfile-writes", "file-read-by-name", "file-rights",
         "file-rights-taken", "file-rights-by-name", "folder-made", "folder-entry", "removal-by-name", "shell",
         "program-started", "file-tool-started", "system-call", "access-list-attribute")

HEAD = """#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <pugixml.hpp>
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/launcher.h"
#include "os/listing.h"
#include "os/workfile.h"
namespace fs = std::filesystem;
using namespace std;
"""
# Qt's classes as far as the cases use them (its headers are not on the cases' include path):
# their names, members and flags as Qt declares them.
QT = """template <typename Enum> class QFlags {
public:
    constexpr QFlags(Enum f) : i(int(f)) {}
    constexpr QFlags operator|(Enum f) const { return QFlags(Enum(i | int(f))); }
    int i;
};
class QString { public: QString(const char*); };
class QStringList { public: QStringList(std::initializer_list<QString>); };
class QIODeviceBase {
public:
    enum OpenModeFlag { NotOpen = 0, ReadOnly = 1, WriteOnly = 2, ReadWrite = 3, Append = 4, Truncate = 8, Text = 16 };
    using OpenMode = QFlags<OpenModeFlag>;
};
constexpr QFlags<QIODeviceBase::OpenModeFlag> operator|(QIODeviceBase::OpenModeFlag a, QIODeviceBase::OpenModeFlag b) {
    return QFlags<QIODeviceBase::OpenModeFlag>(QIODeviceBase::OpenModeFlag(int(a) | int(b)));
}
class QIODevice : public QIODeviceBase { public: virtual bool open(OpenMode mode); };
class QFileDevice : public QIODevice {
public:
    enum Permission { WriteOther = 2 };
    enum FileHandleFlag { AutoCloseHandle = 1 };
    bool open(OpenMode mode) override;
    virtual bool setPermissions(Permission p);
};
class QFile : public QFileDevice {
public:
    QFile();
    QFile(const QString& name);
    bool open(OpenMode mode) override;
    bool open(int fd, OpenMode mode, FileHandleFlag handle);
    bool remove();
    bool setPermissions(Permission p) override;
    static bool remove(const QString& name);
    static bool copy(const QString& from, const QString& to);
    static bool moveToTrash(const QString& name);
    static bool setPermissions(const QString& name, Permission p);
};
class QSaveFile : public QFileDevice { public: QSaveFile(const QString& name); };
class QTemporaryFile : public QFile { public: QTemporaryFile(const QString& name); };
class QDir {
public:
    QDir();
    QDir(const QString& path);
    bool mkdir(const QString& name) const;
    bool mkpath(const QString& name) const;
    bool remove(const QString& name);
    bool removeRecursively();
};
class QProcess {
public:
    QProcess();
    void start(const QString& program, const QStringList& args);
    static int execute(const QString& program, const QStringList& args);
    static bool startDetached(const QString& program, const QStringList& args);
};
namespace os { int takeAccessRights(int fd, const std::string& target); }
void say(const char* text);
"""
BODY = """int planted(std::string p, const char* path, const QString& name, const QString& folder, int fd, int dir,
            int flags, const char* nm, std::string from, std::string to, std::string work, std::string target,
            std::string viewer, std::string pdf, int uid, int gid, int group, std::vector<int> v, int x,
            const void* value, std::size_t n, const char* attribute, std::string tablePath, int entry, long number,
            const std::string& text, os::Entry seen, QFile& file, QFile* filep, pugi::xml_document& doc, QDir d,
            mode_t mode, void* acl, const std::string& folderPath) {
    struct stat st {};
"""
# A case's source that stands at the file's level, not in a function.
OUTSIDE = ("#define", "void mkdir", "template", "namespace", "struct", "auto drop = &::unlink", "int (*drop)")

# what, source, the gate that refuses it (None: it passes)
CASES = [
    ("an output stream", "std::ofstream out(path);\n", "file-written-by-name"),
    ("a read-write stream", "std::fstream f(path);\n", "file-written-by-name"),
    ("a file buffer opened by name", "std::filebuf b;\nb.open(path, std::ios::out);\n", "file-written-by-name"),
    ("a basic file buffer", "std::basic_filebuf<char> b;\n", "file-written-by-name"),
    ("fopen", "FILE* f = fopen(path, \"w\");\n", "file-read-by-name"),
    ("freopen", "freopen(path, \"w\", stdout);\n", "file-written-by-name"),
    ("open(2) writing", "int w = ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0644);\n",
     "open-writes"),
    ("open(2) with its flags in a variable", "int w = ::open(path, flags, 0644);\n", "open-writes"),
    ("a bare open(2) with its flags in a variable", "int w = open(path, flags, 0644);\n", "open-writes"),
    ("a bare open(2) whose flags are on the next line", "int w = open(path,\n    O_RDWR | O_NOFOLLOW | O_NONBLOCK);\n",
     "open-writes"),
    ("openat(2) writing", "int w = openat(dir, path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);\n", "open-writes"),
    ("open64", "int w = ::open64(path, O_RDONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK);\n", "open-writes"),
    ("creat(2)", "int w = ::creat(path, 0644);\n", "file-written-by-name"),
    ("a system call opening a path", "long w = syscall(SYS_openat, dir, path, O_RDONLY);\n", "system-call"),
    ("a system call of open", "long w = syscall(SYS_open, path, flags);\n", "system-call"),
    ("truncate(2) of a path", "::truncate(path, 0);\n", "file-written-by-name"),
    ("a bare truncate(2) answered", "return truncate(p.c_str(), 0);\n", "file-written-by-name"),
    ("a file cut by its name", "std::filesystem::resize_file(p, 0);\n", "file-written-by-name"),
    ("a file copied by its name", "std::filesystem::copy_file(from, to);\n", "file-written-by-name"),
    ("a file copied through the short namespace", "fs::copy(from, to);\n", "file-written-by-name"),
    ("a QFile opened by its name for writing", "QFile f(name);\nf.open(QIODevice::WriteOnly);\n", "qfile-writes"),
    ("a QFile opened by its name to append", "filep->open(QFile::Append | QFile::Text);\n", "qfile-writes"),
    ("a QFile opened by its name to read and write", "file.open(QIODevice::ReadWrite);\n", "qfile-writes"),
    ("a QFile opened through its device to write", "QIODevice* dev = &file;\ndev->open(QIODevice::Truncate);\n",
     "qfile-writes"),
    ("a QFile opened with a mode the parse can't read",
     "QIODevice::OpenMode m = QIODevice::ReadOnly;\nfile.open(m);\n", "qfile-writes"),
    ("a QSaveFile", "QSaveFile f(name);\n", "file-written-by-name"),
    ("pugixml's save_file", "doc.save_file(path);\n", "file-written-by-name"),
    ("the bare folder change", "int w = os::createEntry(p, flags, 0644);\n", "file-written-by-name"),
    ("a descriptor's rights changed", "::fchmod(fd, 0666);\n", "file-rights"),
    ("a path's rights changed", "chmod(p.c_str(), 0777);\n", "file-rights"),
    ("rights changed beside a folder", "fchmodat(dir, nm, 0640, 0);\n", "file-rights"),
    ("rights read off another file and given", "os::giveRights(fd, st.st_mode & 0777, st.st_gid);\n",
     "file-rights-taken"),
    ("rights read by the name of the file replaced", "os::takeAccessRights(fd, target);\n", "file-rights-by-name"),
    ("rights taken from the descriptor of the file replaced",
     "os::takeAccessRightsOfReplaced(fd, os::ReplacedFile::openedAt(target), target);\n", None),
    ("the umask cleared", "::umask(0);\n", "file-rights"),
    ("rights changed through the standard library", "std::filesystem::permissions(p, fs::perms::all);\n",
     "file-rights"),
    ("rights changed through the short namespace", "fs::permissions(p, fs::perms(0777));\n", "file-rights"),
    ("a QFile's rights changed", "file.setPermissions(QFileDevice::WriteOther);\n", "file-rights"),
    ("a path's rights changed through QFile", "QFile::setPermissions(name, QFileDevice::WriteOther);\n",
     "file-rights"),
    ("a file made by mknod(2)", "::mknod(path, S_IFREG | 0666, 0);\n", "file-written-by-name"),
    ("a fifo made by its name", "::mkfifo(path, 0666);\n", "file-written-by-name"),
    ("a file copied by Qt by its name", "QFile::copy(name, folder);\n", "file-written-by-name"),
    ("a QTemporaryFile made by its name", "QTemporaryFile t(name);\n", "file-written-by-name"),
    ("a folder made by mkdir(2)", "::mkdir(p.c_str(), 0777);\n", "folder-made"),
    ("a folder made by a bare mkdir(2)", "if (mkdir(p.c_str(), 0755) != 0) return 0;\n", "folder-made"),
    ("a folder made beside one", "mkdirat(dir, nm, 0700);\n", "folder-made"),
    ("a folder made by a bare mkdir(2) of a path deep in parentheses",
     "if (mkdir((((p))).c_str(), 0755) != 0) return 0;\n", "folder-made"),
    ("a group given by fchown", "::fchown(fd, -1, group);\n", "file-rights"),
    ("an owner given by chown", "chown(p.c_str(), uid, gid);\n", "file-rights"),
    ("an owner given beside a folder", "fchownat(dir, nm, uid, gid, 0);\n", "file-rights"),
    ("an access list written as an attribute", "fsetxattr(fd, \"system.posix_acl_access\", value, n, 0);\n",
     "access-list-attribute"),
    ("an attribute of the program's own", "fsetxattr(fd, attribute, value, n, 0);\n", None),
    ("a folder made through the standard library", "std::filesystem::create_directories(p);\n", "folder-made"),
    ("a folder made by Qt", "QDir().mkpath(name);\n", "folder-made"),
    ("a folder made by a QDir", "d.mkdir(name);\n", "folder-made"),
    ("the bare folder change of a folder", "os::makeFolderEntry(p, 0777);\n", "folder-entry"),
    ("a folder made by the one maker", "os::makeFolderPath(p);\n", None),
    ("the program's own command of that name", "void mkdir(std::string_view x = {});\n", None),
    ("a file's rights read", "const auto r = fs::status(p).permissions();\n", None),
    ("an input stream", "std::ifstream in(path);\n", "file-read-by-name"),
    ("an input stream without its namespace", "ifstream in(path, ios::binary);\n", "file-read-by-name"),
    ("a basic input stream", "std::basic_ifstream<char> in(path);\n", "file-read-by-name"),
    ("a wide input stream", "std::wifstream in(path);\n", "file-read-by-name"),
    ("an input stream made empty and opened later", "std::ifstream in;\n", "file-read-by-name"),
    ("fopen reading", "FILE* f = fopen(path, \"r\");\n", "file-read-by-name"),
    ("fopen64 reading", "FILE* f = fopen64(path, \"rb\");\n", "file-read-by-name"),
    ("an input string stream", "std::istringstream in(text);\n", None),
    ("the whole file read by the helper", "const auto whole = os::readWholeFile(p);\n", None),
    ("open(2) reading", "int r = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);\n", None),
    ("a bare open(2) reading", "int r = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);\n", None),
    ("openat(2) reading", "int r = ::openat(dir, nm, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n", None),
    ("a folder opened", "int r = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);\n", None),
    ("a name opened as a path", "int r = ::open(path, O_RDONLY | O_PATH | O_NOFOLLOW | O_CLOEXEC);\n", None),
    ("a descriptor reopened to read",
     "int r = ::open((\"/proc/self/fd/\" + std::to_string(entry)).c_str(), O_RDONLY);\n", None),
    ("open(2) reading through a link", "int r = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);\n", "open-planted"),
    ("open(2) reading that waits on a fifo", "int r = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);\n",
     "open-planted"),
    ("a bare open(2) reading through a link", "int r = open(path, O_RDONLY);\n", "open-planted"),
    ("openat(2) reading that waits on a fifo", "int r = openat(dir, nm, O_RDONLY | O_NOFOLLOW);\n", "open-planted"),
    ("open64 reading", "int r = ::open64(path, O_RDONLY);\n", "open-planted"),
    ("openat64 reading", "int r = ::openat64(dir, nm, O_RDONLY | O_NONBLOCK);\n", "open-planted"),
    ("a name opened as a path through a link", "int r = ::open(path, O_PATH | O_CLOEXEC);\n", "open-planted"),
    ("a function of the program's own named open",
     "struct Area {};\nbool open(Area& a, const char* name);\nbool use(Area& a) { return open(a, \"PFADE\"); }\n",
     None),
    ("a descriptor cut", "::ftruncate(fd, 0);\n", None),
    ("a handle's cut", "struct Handle {\n    void truncate(long size, const std::string& path) const;\n};\n"
                       "void cut(const Handle& fd_, const std::string& path_) { fd_.truncate(0, path_); }\n", None),
    ("a work area's open", "struct Area {\n    bool open(const std::string& path, const char* alias, int mode);\n};\n"
                           "bool opened(Area& a, const std::string& path) { return a.open(path, \"X\", 1); }\n", None),
    ("a cut declared", "struct Handle {\n    void truncate(std::uint64_t size) const;\n};\n", None),
    ("a QFile opened on a descriptor", "file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);\n", None),
    ("a QFile opened by its name to read", "file.open(QIODevice::ReadOnly | QIODevice::Text);\n", None),
    ("a work file of the file tools", "int w = os::createWorkFile(p, O_WRONLY | O_CLOEXEC);\n", None),
    ("a comment", "// std::ofstream would follow a link\n", None),
    ("an algorithm's copy", "std::vector<int> out;\nstd::copy(v.begin(), v.end(), std::back_inserter(out));\n", None),
    ("a file removed through the standard library", "std::filesystem::remove(p);\n", "removal-by-name"),
    ("a file removed through the short namespace", "std::error_code ec;\nfs::remove(p, ec);\n", "removal-by-name"),
    ("a folder removed with all it holds", "std::error_code ec;\nstd::filesystem::remove_all(p, ec);\n",
     "removal-by-name"),
    ("unlink(2)", "::unlink(p.c_str());\n", "removal-by-name"),
    ("a bare unlink(2)", "if (unlink(p.c_str()) != 0) return 0;\n", "removal-by-name"),
    ("unlinkat(2)", "unlinkat(dir, nm, 0);\n", "removal-by-name"),
    ("the C library's remove", "::remove(p.c_str());\n", "removal-by-name"),
    ("the C library's remove in the standard namespace", "std::remove(p.c_str());\n", "removal-by-name"),
    ("a file removed by Qt by its name", "QFile::remove(name);\n", "removal-by-name"),
    ("a folder removed by Qt", "QDir(name).removeRecursively();\n", "removal-by-name"),
    ("a system call of unlink", "syscall(SYS_unlinkat, dir, nm, 0);\n", "system-call"),
    ("the bare folder change of a removal", "os::removeEntry(work);\n", "removal-by-name"),
    ("the algorithm remove", "v.erase(std::remove(v.begin(), v.end(), x), v.end());\n", None),
    ("the entry looked at removed", "os::removeSeen(p, seen);\n", None),
    ("a file held open removed", "os::removeOpened(fd, p);\n", None),
    ("a work file of its own removed", "os::removeOwnWork(work);\n", None),
    ("a method of the program's own named remove",
     "struct Index {\n    void remove(int key, long recno);\n};\nvoid drop(Index& i) { i.remove(1, 2); }\n", None),
    ("the C library's remove called bare", "if (remove(p.c_str()) != 0) return 0;\n", "removal-by-name"),
    ("a file removed through a namespace alias",
     "namespace stdfs = std::filesystem;\nvoid drop(const std::string& p) { stdfs::remove(p); }\n",
     "removal-by-name"),
    ("a QFile removed by its own name", "QFile f(name);\nf.remove();\n", "removal-by-name"),
    ("a member remove() of the program's own",
     "struct Filter {\n    void remove();\n};\nvoid drop(Filter& filter) { filter.remove(); }\n", None),
    ("a QFile made of a name and removed", "QFile(name).remove();\n", "removal-by-name"),
    ("a file removed by Qt through its folder", "QDir(folder).remove(name);\n", "removal-by-name"),
    ("a file moved to the trash by Qt", "QFile::moveToTrash(name);\n", "removal-by-name"),
    ("a system call of unlink by its number", "syscall(__NR_unlink, path);\n", "system-call"),
    ("a system call changing a path's rights", "syscall(SYS_chmod, path, 0644);\n", "system-call"),
    ("a system call changing rights beside a folder", "syscall(SYS_fchmodat, dir, nm, 0644, 0);\n", "system-call"),
    ("a system call changing a descriptor's rights", "syscall(SYS_fchmod, fd, 0666);\n", "system-call"),
    ("a system call changing a path's owner", "syscall(SYS_chown, path, -1, gid);\n", "system-call"),
    ("a wide output stream", "std::wofstream out(path);\n", "file-written-by-name"),
    ("a wide read-write stream", "std::wfstream f(path);\n", "file-written-by-name"),
    ("a wide file buffer", "std::wfilebuf b;\n", "file-written-by-name"),
    ("a file removed by a shell", 'std::system(("rm -f " + p).c_str());\n', "shell"),
    ("a shell started bare", 'if (system("rm -rf /tmp/x") != 0) return 0;\n', "shell"),
    ("a shell's output read", 'FILE* s = popen("ls", "r");\n', "shell"),
    ("a file removed by QProcess", 'QProcess::execute("rm", {name});\n', "program-started"),
    ("a file removed by its tool's full path", 'QProcess::startDetached("/bin/rm", QStringList{name});\n',
     "program-started"),
    ("rights widened by a tool", 'execlp("chmod", "chmod", "0777", path, nullptr);\n', "program-started"),
    ("a file moved by a tool", 'QProcess proc;\nproc.start("mv", {name, folder});\n', "program-started"),
    ("a file removed by the launcher", 'os::launcher().start("/bin/rm", {p});\n', "file-tool-started"),
    ("a file moved by the launcher, its name built", 'os::launcher().start(std::string("m") + "v", {from, to});\n',
     "file-tool-started"),
    ("unlink taken into a pointer", "int (*drop)(const char*) = unlink;\n", "removal-by-name"),
    ("unlink taken by its address", "auto drop = &::unlink;\n", "removal-by-name"),
    ("unlink held in a std::function", "std::function<int(const char*)> drop = unlink;\n", "removal-by-name"),
    ("the C library's remove taken as a value", "auto drop = ::remove;\n", "removal-by-name"),
    ("the standard library's remove taken by its address",
     "bool (*drop)(const fs::path&) = &std::filesystem::remove;\n", "removal-by-name"),
    ("rights widened by fchmod's number", "syscall(91, fd, 0777);\n", "system-call"),
    ("a system call by a number held", "syscall(number, fd, 0777);\n", "system-call"),
    ("a removal inside a macro", "#define DROP(p) ::unlink(p)\n", "removal-by-name"),
    ("a removal after a text holding //", 'say("http://x"); ::unlink(p.c_str());\n', "removal-by-name"),
    ("a removal after a text holding /*", 'const char* glob = "*/*"; ::unlink(p.c_str());\n', "removal-by-name"),
    ("an outside program started with its argument list", "os::launcher().start(viewer, {pdf});\n", None),
    ("an outside program started by its name", 'os::launcher().start("xdg-open", {pdf});\n', None),
    ("a text naming a tool", 'say("rm ist kein Programm dieses Hauses");\n', None),
    ("a shell in a comment", '// std::system("rm -f x") would follow a link\n', None),
    # The spellings the compiler sees and a text check missed.
    ("a descriptor's rights changed through a pointer", "int (*give)(int, mode_t) = ::fchmod;\ngive(fd, 0777);\n",
     "file-rights"),
    ("a path's rights changed through a reference", "int (&give)(const char*, mode_t) = chmod;\ngive(path, 0777);\n",
     "file-rights"),
    ("rights changed through a template argument",
     "template <int (*F)(int, mode_t)>\n"
     "int give(int fd) { return F(fd, 0777); }\n"
     "int wide(int fd) { return give<&::fchmod>(fd); }\n",
     "file-rights"),
    ("rights changed in a lambda", "auto give = [&] { return ::fchmodat(dir, nm, 0777, 0); };\ngive();\n",
     "file-rights"),
    ("rights changed through a macro's pasted name",
     "#define CALL(a, b) ::a##b\n"
     "int wide(int fd) { return CALL(fch, mod)(fd, 0777); }\n",
     "file-rights"),
    ("rights changed through std::filesystem taken as a value",
     "void (*give)(const fs::path&, fs::perms, fs::perm_options) = &std::filesystem::permissions;\n", "file-rights"),
    ("a folder made through a pointer", "int (*make)(const char*, mode_t) = ::mkdir;\nmake(path, 0777);\n",
     "folder-made"),
    ("a folder made through a template argument",
     "template <typename F>\n"
     "int make(F f, const char* p) { return f(p, 0777); }\n"
     "int made(const char* p) { return make(&::mkdir, p); }\n",
     "folder-made"),
    ("a folder made through a macro's pasted name",
     "#define MAKE(a, b) a##b\n"
     "int made(int d) { return MAKE(mkdir, at)(d, \"x\", 0777); }\n",
     "folder-made"),
    ("a folder made by a raw system call", "syscall(SYS_mkdirat, dir, path, 0777);\n", "system-call"),
    ("folders made through std::filesystem in a lambda",
     "auto make = [](const fs::path& f) { return std::filesystem::create_directory(f); };\nmake(p);\n", "folder-made"),
    ("a fifo made through a pointer", "auto make = &::mkfifo;\nmake(path, 0666);\n", "file-written-by-name"),
    ("a fifo made beside a folder through a macro",
     "#define FIFO(a, b) ::a##b\n"
     "int made(int d) { return FIFO(mkfifo, at)(d, \"x\", 0666); }\n",
     "file-written-by-name"),
    ("a device made through a reference", "int (&make)(const char*, mode_t, dev_t) = ::mknod;\n",
     "file-written-by-name"),
    ("a shell started through a pointer", "int (*run)(const char*) = std::system;\nrun(\"rm -rf x\");\n", "shell"),
    ("a shell started through a template argument",
     "template <FILE* (*F)(const char*, const char*)>\n"
     "FILE* run() { return F(\"ls\", \"r\"); }\n"
     "FILE* listed() { return run<&::popen>(); }\n",
     "shell"),
    ("a shell started in a lambda", "auto run = [] { return std::system(\"ls\"); };\nrun();\n", "shell"),
    ("a shell started through a macro's pasted name",
     "#define RUN(a, b) a##b\nint ran() { return RUN(sys, tem)(\"ls\"); }\n",
     "shell"),
    ("a program started through a pointer",
     "int (*run)(const char*, char* const*) = ::execv;\nchar* args[] = {nullptr};\nrun(path, args);\n",
     "program-started"),
    ("a program spawned past the launcher",
     "pid_t pid;\nchar* args[] = {nullptr};\nposix_spawnp(&pid, \"rm\", nullptr, nullptr, args, nullptr);\n",
     "program-started"),
    ("a system call through a pointer", "long (*call)(long, ...) = ::syscall;\ncall(SYS_mkdir, path, 0777);\n",
     "system-call"),
    ("a system call named harmless", "syscall(SYS_gettid);\n", "system-call"),
    ("an output stream through an alias", "using Out = std::ofstream;\nOut* out = nullptr;\n", "file-written-by-name"),
    ("an output stream as a template argument", "std::vector<std::ofstream> outs;\n", "file-written-by-name"),
    ("an output stream made in a lambda", "auto make = [&] { return std::ofstream(path); };\n", "file-written-by-name"),
    ("an output stream by its template", "std::basic_ofstream<wchar_t> out(path);\n", "file-written-by-name"),
    ("an output stream pasted in a macro",
     "#define STREAM(a, b) std::a##b\n"
     "void made(const char* p) { STREAM(of, stream) out(p); }\n",
     "file-written-by-name"),
    ("open(2) writing through a pointer", "auto o = &::open;\nint w = o(path, O_WRONLY);\n", "open-writes"),
    ("open(2) taken into a std::function",
     "std::function<int(const char*, int)> o = [](const char* a, int b) { return ::open(a, b); };\n",
     "open-writes"),
    ("open(2) whose flags are a constant that writes",
     "constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK;\nint w = ::open(path, kFlags);\n", "open-writes"),
    ("open(2) whose flags a macro pastes",
     "#define FLAG(a, b) a##b\n"
     "int written(const char* p) { return ::open(p, FLAG(O_WR, ONLY) | O_NOFOLLOW | O_NONBLOCK); }\n",
     "open-writes"),
    ("open(2) whose flags are a constant that only reads",
     "constexpr int kRead = O_RDONLY | O_NOFOLLOW | O_NONBLOCK;\nint r = ::open(path, kRead);\n", None),
    ("open(2) whose flags are a literal that only reads", "int r = ::open(path, 0 | O_NOFOLLOW | O_NONBLOCK);\n", None),
    ("open(2) of a folder following a link by a choice",
     "bool follow = flags != 0;\n"
     "int r = ::open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));\n",
     None),
    ("open(2) that may write by a choice",
     "bool write = flags != 0;\nint w = ::open(path, O_NOFOLLOW | O_NONBLOCK | (write ? O_RDWR : O_RDONLY));\n",
     "open-writes"),
    ("open(2) keeping a caller's flags and adding its own",
     "int r = ::open(path, (flags & O_CLOEXEC) | O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n", None),
    ("open(2) following a link where its caller asks",
     "int r = ::open(path, O_RDONLY | O_NONBLOCK | (flags & O_NOFOLLOW));\n",
     "open-planted"),
    ("open(2) following a link in one branch of a choice",
     "bool b = flags != 0;\nint r = ::open(path, b ? O_RDONLY | O_NOFOLLOW | O_NONBLOCK : O_RDONLY);\n",
     "open-planted"),
    ("open(2) writing in one branch of a choice",
     "bool b = flags != 0;\n"
     "int w = ::open(path, b ? O_WRONLY | O_NOFOLLOW | O_NONBLOCK : O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n",
     "open-writes"),
    ("open(2) holding the needed flags in both branches of a choice",
     "bool b = flags != 0;\nint r = ::open(path, b ? O_RDONLY | O_NOFOLLOW | O_NONBLOCK : O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);\n",
     None),
]
# A choice's flags (c ? a : b) as the refusal names them: what both branches hold surely,
# what either holds maybe. What, source, what the complaint says.
CHOICES = [
    ("a needed flag in one branch only", "bool b = flags != 0;\n"
     "int r = ::open(path, b ? O_RDONLY | O_NOFOLLOW | O_NONBLOCK : O_RDONLY | O_NONBLOCK);\n",
     "::open lacking O_NOFOLLOW [open-planted]"),
    ("a write flag in one branch only", "bool b = flags != 0;\n"
     "int w = ::open(path, b ? O_RDWR | O_NOFOLLOW | O_NONBLOCK : O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n",
     "::open that may hold O_RDWR [open-writes]"),
    ("a write flag in both branches", "bool b = flags != 0;\n"
     "int w = ::open(path, b ? O_RDWR | O_NOFOLLOW | O_NONBLOCK : O_RDWR | O_NOFOLLOW);\n",
     "::open holding O_RDWR [open-writes]"),
]


def unit(source):
    """A case's source as a unit: its includes and Qt's classes, and a statement inside a function."""
    if source.startswith(OUTSIDE):
        return HEAD + QT + source
    return HEAD + QT + BODY + source + "return 0;\n}\n"


def outcomes(sources):
    """The checker's outcome of each source as a unit of its own, four checked at once."""
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return list(pool.map(lambda source: planted.gates_outcome("src/sales/planted.cpp", unit(source), gates=GATES),
                             sources))


class FileWrites(unittest.TestCase):
    def test_cases(self):
        for (what, source, gate), (code, told) in zip(CASES, outcomes([c[1] for c in CASES])):
            with self.subTest(what):
                self.assertEqual(code, 1 if gate else 0, told)
                if gate:
                    self.assertIn("src/sales/planted.cpp:", told)
                    self.assertIn(f"[{gate}]", told)

    def test_a_choice_surely_holds_what_both_branches_hold(self):
        for (what, source, said), (code, told) in zip(CHOICES, outcomes([c[1] for c in CHOICES])):
            with self.subTest(what):
                self.assertEqual(code, 1, told)
                self.assertIn(said, told)

    def test_the_file_tools_own_files_pass(self):
        for where, source in [("src/os/workfile.cpp", "int w = ::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK);\n"),
                              ("src/os/folderrights.cpp", "::fchmod(fd, 0660);\n"),
                              ("src/os/listing.cpp", "::mkdir(path, 0770);\n"),
                              ("src/os/launcher.cpp", "pid_t pid;\nchar* args[] = {nullptr};\n"
                                                      "::posix_spawn(&pid, path, nullptr, nullptr, args, nullptr);\n"),
                              ("src/dbf/filelock.cpp",
                               "int r = ::open((\"/proc/self/fd/\" + std::to_string(fd)).c_str(), flags | O_CLOEXEC);\n")]:
            with self.subTest(where):
                code, told = planted.gates_outcome(where, unit(source), gates=GATES)
                self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
