#!/usr/bin/env python3
"""scripts/check-file-writes.sh held against small sources of its own: each way of writing
a file by its name that its header says it refuses is refused, and the reads and the
writes through a descriptor it says it lets pass pass; an open that would wait on a fifo or
follow a link planted at its name is refused, one that can do neither passes; a removal by
the name is refused, one through the file tools passes; and the program's own tree passes."""
import unittest

import planted

CHECK = planted.script("check-file-writes.sh")

FCNTL = "#include <fcntl.h>\n"

# what, source, refused
CASES = [
    ("an output stream", "std::ofstream out(path);\n", True),
    ("a read-write stream", "std::fstream f(path);\n", True),
    ("a file buffer opened by name", "std::filebuf b;\nb.open(path, std::ios::out);\n", True),
    ("a basic file buffer", "std::basic_filebuf<char> b;\n", True),
    ("fopen", "FILE* f = fopen(path, \"w\");\n", True),
    ("freopen", "freopen(path, \"w\", stdout);\n", True),
    ("open(2) writing", "int fd = ::open(p, O_WRONLY | O_CREAT, 0644);\n", True),
    ("open(2) with its flags in a variable", "int fd = ::open(p, flags, 0644);\n", True),
    ("a bare open(2) with its flags in a variable", FCNTL + "int fd = open(p, flags, 0644);\n", True),
    ("a bare open(2) whose flags are on the next line", FCNTL + "int fd = open(p,\n    O_RDONLY);\n", True),
    ("openat(2) writing", "int fd = openat(dir, p, O_RDWR);\n", True),
    ("open64", "int fd = ::open64(p, O_RDONLY | O_APPEND);\n", True),
    ("creat(2)", "int fd = ::creat(p, 0644);\n", True),
    ("a system call opening a path", "long fd = syscall(SYS_openat, dir, p, O_RDONLY);\n", True),
    ("a system call of open", "long fd = syscall(SYS_open, p, flags);\n", True),
    ("truncate(2) of a path", "::truncate(p, 0);\n", True),
    ("a bare truncate(2) answered", "return truncate(p.c_str(), 0);\n", True),
    ("a file cut by its name", "std::filesystem::resize_file(p, 0);\n", True),
    ("a file copied by its name", "std::filesystem::copy_file(from, to);\n", True),
    ("a file copied through the short namespace", "fs::copy(from, to);\n", True),
    ("a QFile opened by its name for writing", "QFile f(name);\nf.open(QIODevice::WriteOnly);\n", True),
    ("a QFile opened by its name to append", "file->open(QFile::Append | QFile::Text);\n", True),
    ("a QSaveFile", "QSaveFile f(name);\n", True),
    ("pugixml's save_file", "doc.save_file(path);\n", True),
    ("the bare folder change", "int fd = os::createEntry(p, flags, 0644);\n", True),
    ("a descriptor's rights changed", "::fchmod(fd, 0666);\n", True),
    ("a path's rights changed", "chmod(p.c_str(), 0777);\n", True),
    ("rights changed beside a folder", "fchmodat(dir, name, 0640, 0);\n", True),
    ("rights read off another file and given", "os::giveRights(fd, st.st_mode & 0777, st.st_gid);\n", True),
    ("rights read by the name of the file replaced", "os::takeAccessRights(fd, target);\n", True),
    ("rights taken from the descriptor of the file replaced",
     "os::takeAccessRightsOfReplaced(fd, os::ReplacedFile::openedAt(target), target);\n", False),
    ("the umask cleared", "::umask(0);\n", True),
    ("rights changed through the standard library", "std::filesystem::permissions(p, fs::perms::all);\n", True),
    ("rights changed through the short namespace", "fs::permissions(p, fs::perms(0777));\n", True),
    ("a QFile's rights changed", "file.setPermissions(QFileDevice::WriteOther);\n", True),
    ("a path's rights changed through QFile", "QFile::setPermissions(name, QFileDevice::WriteOther);\n", True),
    ("a file made by mknod(2)", "::mknod(p, S_IFREG | 0666, 0);\n", True),
    ("a fifo made by its name", "::mkfifo(p, 0666);\n", True),
    ("a file copied by Qt by its name", "QFile::copy(from, to);\n", True),
    ("a QTemporaryFile made by its name", "QTemporaryFile t(name);\n", True),
    ("a folder made by mkdir(2)", "::mkdir(path.c_str(), 0777);\n", True),
    ("a folder made by a bare mkdir(2)", "if (mkdir(p.c_str(), 0755) != 0) return;\n", True),
    ("a folder made beside one", "mkdirat(dir, name, 0700);\n", True),
    ("a folder made by a bare mkdir(2) of a path deep in parentheses", "if (mkdir(path(a(b)).c_str(), 0755) != 0) return;\n", True),
    ("a group given by fchown", "::fchown(fd, -1, group);\n", True),
    ("an owner given by chown", "chown(p.c_str(), uid, gid);\n", True),
    ("an owner given beside a folder", "fchownat(dir, name, uid, gid, 0);\n", True),
    ("an access list given", "acl_set_fd(fd, acl);\n", True),
    ("an access list written as an attribute", "fsetxattr(fd, \"system.posix_acl_access\", v, n, 0);\n", True),
    ("an attribute of the program's own", "fsetxattr(fd, attribute, v, n, 0);\n", False),
    ("a folder made through the standard library", "std::filesystem::create_directories(p);\n", True),
    ("a folder made by Qt", "QDir().mkpath(name);\n", True),
    ("a folder made by a QDir", "dir.mkdir(name);\n", True),
    ("the bare folder change", "os::makeFolderEntry(p, 0777);\n", True),
    ("a folder made by the one maker", "os::makeFolderPath(p);\n", False),
    ("the program's own command of that name", "void mkdir(std::string_view x = {});\n", False),
    ("a file's rights read", "const auto p = fs::status(f).permissions();\n", False),
    ("an input stream", "std::ifstream in(path);\n", True),
    ("an input stream without its namespace", "ifstream in(path, ios::binary);\n", True),
    ("a basic input stream", "std::basic_ifstream<char> in(path);\n", True),
    ("a wide input stream", "std::wifstream in(path);\n", True),
    ("an input stream made empty and opened later", "std::ifstream in;\n", True),
    ("fopen reading", "FILE* f = fopen(path, \"r\");\n", True),
    ("fopen64 reading", "FILE* f = fopen64(path, \"rb\");\n", True),
    ("an input string stream", "std::istringstream in(text);\n", False),
    ("the whole file read by the helper", "const auto text = os::readWholeFile(path);\n", False),
    ("open(2) reading", "int fd = ::open(p, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);\n", False),
    ("a bare open(2) reading", FCNTL + "int fd = open(p, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);\n", False),
    ("openat(2) reading", "int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n", False),
    ("a folder opened", "int fd = ::open(p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);\n", False),
    ("a name opened as a path", "int fd = ::open(p, O_RDONLY | O_PATH | O_NOFOLLOW | O_CLOEXEC);\n", False),
    ("a descriptor reopened to read", "int fd = ::open((\"/proc/self/fd/\" + std::to_string(entry)).c_str(), O_RDONLY);\n", False),
    ("open(2) reading through a link", "int fd = ::open(p, O_RDONLY | O_NONBLOCK | O_CLOEXEC);\n", True),
    ("open(2) reading that waits on a fifo", "int fd = ::open(p, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);\n", True),
    ("a bare open(2) reading through a link", "int fd = open(p, O_RDONLY);\n", True),
    ("openat(2) reading that waits on a fifo", "int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW);\n", True),
    ("open64 reading", "int fd = ::open64(p, O_RDONLY);\n", True),
    ("openat64 reading", "int fd = ::openat64(dir, name, O_RDONLY | O_NONBLOCK);\n", True),
    ("open(2) reading whose flags are on the next line", "int fd = ::open(p,\n    O_RDONLY | O_NOFOLLOW | O_NONBLOCK);\n", True),
    ("a name opened as a path through a link", "int fd = ::open(p, O_PATH | O_CLOEXEC);\n", True),
    ("a function of the program's own named open", "if (!open(area, \"PFADE\")) return;\n", False),
    ("a work area's open", "a.open(path, \"X\", dbf::OpenMode::Exclusive);\n", False),
    ("a descriptor cut", "::ftruncate(fd, 0);\n", False),
    ("a handle's cut", "fd_.truncate(0, path_);\n", False),
    ("a cut declared", "void truncate(std::uint64_t size) const;\n", False),
    ("a QFile opened on a descriptor", "file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);\n", False),
    ("a QFile opened by its name to read", "f.open(QIODevice::ReadOnly);\n", False),
    ("a work file of the file tools", "int fd = os::createWorkFile(p, O_WRONLY | O_CLOEXEC);\n", False),
    ("a stream header", "#include <fstream>\n", False),
    ("a comment", "// std::ofstream would follow a link\n", False),
    ("an algorithm's copy", "std::copy(a.begin(), a.end(), out);\n", False),
    ("a file removed through the standard library", "std::filesystem::remove(p);\n", True),
    ("a file removed through the short namespace", "fs::remove(p, ec);\n", True),
    ("a folder removed with all it holds", "std::filesystem::remove_all(p, ec);\n", True),
    ("unlink(2)", "::unlink(p.c_str());\n", True),
    ("a bare unlink(2)", "if (unlink(p.c_str()) != 0) return;\n", True),
    ("unlinkat(2)", "unlinkat(dir, name, 0);\n", True),
    ("the C library's remove", "::remove(p.c_str());\n", True),
    ("the C library's remove in the standard namespace", "std::remove(p.c_str());\n", True),
    ("a file removed by Qt by its name", "QFile::remove(name);\n", True),
    ("a folder removed by Qt", "QDir(name).removeRecursively();\n", True),
    ("a system call of unlink", "syscall(SYS_unlinkat, dir, name, 0);\n", True),
    ("the bare folder change of a removal", "os::removeEntry(work);\n", True),
    ("the algorithm remove", "v.erase(std::remove(v.begin(), v.end(), x), v.end());\n", False),
    ("the entry looked at removed", "os::removeSeen(p, seen);\n", False),
    ("a file held open removed", "os::removeOpened(fd, p);\n", False),
    ("a work file of its own removed", "os::removeOwnWork(work);\n", False),
    ("a method of the program's own named remove", "m.index.remove(key, recno);\n", False),
    ("the C library's remove called bare", "#include <cstdio>\nif (remove(p.c_str()) != 0) return;\n", True),
    ("a file removed through a namespace alias", "namespace stdfs = std::filesystem;\nstdfs::remove(p);\n", True),
    ("a QFile removed by its own name", "#include <QFile>\nQFile f(name);\nf.remove();\n", True),
    ("a member remove() where no Qt file class is included", "filter.remove();\n", False),
    ("a QFile made of a name and removed", "QFile(name).remove();\n", True),
    ("a file removed by Qt through its folder", "QDir(folder).remove(name);\n", True),
    ("a file moved to the trash by Qt", "QFile::moveToTrash(name);\n", True),
    ("a system call of unlink by its number", "syscall(__NR_unlink, p);\n", True),
    ("a system call changing a path's rights", "syscall(SYS_chmod, p, 0644);\n", True),
    ("a system call changing rights beside a folder", "syscall(SYS_fchmodat, dir, name, 0644, 0);\n", True),
    ("a system call changing a descriptor's rights", "syscall(SYS_fchmod, fd, 0666);\n", True),
    ("a system call changing a path's owner", "syscall(SYS_chown, p, -1, gid);\n", True),
    # The spellings a file tool or the kernel reads alike.
    ("a wide output stream", "std::wofstream out(path);\n", True),
    ("a wide read-write stream", "std::wfstream f(path);\n", True),
    ("a wide file buffer", "std::wfilebuf b;\n", True),
    ("a file removed by a shell", 'std::system(("rm -f " + path).c_str());\n', True),
    ("a shell started bare", 'if (system("rm -rf /tmp/x") != 0) return;\n', True),
    ("a shell's output read", 'FILE* p = popen("ls", "r");\n', True),
    ("a file removed by QProcess", 'QProcess::execute("rm", {name});\n', True),
    ("a file removed by its tool's full path", 'QProcess::startDetached("/bin/rm", QStringList{name});\n', True),
    ("rights widened by a tool", 'execlp("chmod", "chmod", "0777", p, nullptr);\n', True),
    ("a file moved by a tool", 'proc.start("mv", {from, to});\n', True),
    ("unlink taken into a pointer", "int (*drop)(const char*) = unlink;\ndrop(p.c_str());\n", True),
    ("unlink taken by its address", "auto drop = &::unlink;\n", True),
    ("unlink held in a std::function", "std::function<int(const char*)> drop = unlink;\n", True),
    ("the C library's remove taken as a value", "auto drop = ::remove;\n", True),
    ("the standard library's remove taken by its address",
     "bool (*drop)(const fs::path&) = &std::filesystem::remove;\n", True),
    ("rights widened by fchmod's number", "syscall(91, fd, 0777);\n", True),
    ("a system call by a number held", "syscall(n, fd, 0777);\n", True),
    ("a removal inside a macro", "#define DROP(p) ::unlink(p)\n", True),
    ("a removal after a text holding //", 'log("http://x"); ::unlink(p.c_str());\n', True),
    ("a removal after a text holding /*", 'const char* glob = "*/*"; ::unlink(p.c_str());\n', True),
    ("an outside program started with its argument list", "os::launcher().start(viewer, {pdf});\n", False),
    ("a text naming a tool", 'say("rm ist kein Programm dieses Hauses");\n', False),
    ("a system call named", "syscall(SYS_gettid);\n", False),
    ("a shell in a comment", '// std::system("rm -f x") would follow a link\n', False),
]


def check(source):
    """The check's exit code and complaint over one source file holding `source`."""
    return planted.outcome_over(CHECK, {"snippet.cpp": source})


class FileWrites(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_tree(self):
        code, told = planted.outcome(CHECK)
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
