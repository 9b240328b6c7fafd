#!/usr/bin/env bash
# Fails on a file opened for writing by its path outside the file tools. The program's
# folders are shared with other users, who may plant a link at any name it writes; the
# file tools (src/os/workfile.h) are the one way to make a file there: a work file made
# new and renamed into place, a lock file or journal opened only where it is a regular
# file. A stream or open(2) of a path elsewhere would follow the link, so each of these
# is refused in src/ and app/ (or in the files and folders given as arguments):
#   - std::ofstream, std::fstream (a read-write stream writes too), std::filebuf and
#     std::basic_filebuf (whose open takes a path and any mode), and their wide forms
#     (std::wofstream, std::wfstream, std::wfilebuf)
#   - fopen, freopen
#   - open(2), openat(2), creat(2) (and their 64 forms) of a path, unless it only reads:
#     a call with O_RDONLY and none of O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND on
#     its line. A call whose flags are not on its line (flags in a variable, or on the
#     next line) counts as writing. A call is the global ::open( anywhere, and a bare
#     open( in a file that includes <fcntl.h> or names an O_ flag on the line (elsewhere a
#     bare open( is one of the program's own functions: a work area's, a dialog's)
#   - syscall(SYS_open…), syscall(SYS_openat…), syscall(SYS_creat…), syscall(SYS_truncate…)
#   - truncate(2) of a path (ftruncate of a descriptor is fine), std::filesystem's
#     resize_file, copy_file and copy (each writes the target by its name)
#   - a QFile opened by its name for writing: open( given only a mode that writes
#     (WriteOnly, ReadWrite, Append, Truncate); QFile::open of a descriptor is fine;
#     QSaveFile, which makes its own work file by name
#   - a file or fifo made by its name (mknod, mkfifo), a copy by Qt (QFile::copy), a
#     QTemporaryFile, which makes its file by a name of its own
#   - pugixml's save_file
#   - os::createEntry, the bare folder change the file tools make their files with
# and, since what one user makes there must never be wider than the folder rule gives
# (src/os/folderrights.h: the group's rights the folder's, everybody else's never past
# the maker's umask, a folder made in a sticky folder sticky too), every way past it:
#   - a change of rights: chmod, fchmod, fchmodat, lchmod, umask, a change of owner or
#     group (chown, fchown, lchown, fchownat), an access list (acl_set_fd, acl_set_file,
#     a setxattr of a posix_acl attribute), std::filesystem's permissions, QFile's
#     setPermissions, a system call of any of them (syscall(SYS_chmod…), or __NR_),
#     anywhere but the folder rule itself (src/os/folderrights.cpp)
#   - rights taken from another file: os::giveRights (a mode and group read off a file)
#     anywhere but the folder rule and the one rule that reads them from the descriptor
#     this program opened of the file (src/os/workfile.cpp: os::takeAccessRightsOfReplaced,
#     os::takeAccessRightsOfSource); a mode read by a name (stat, lstat) is a colleague's to
#     change between the look and the change. And os::takeAccessRights, the form that read
#     them by the name of the file replaced, anywhere: it is gone
#   - a folder made by its own means: mkdir(2) (::mkdir, or a bare mkdir given a mode,
#     its path however deep in parentheses),
#     mkdirat(2), std::filesystem's create_directory and create_directories, QDir's
#     mkdir and mkpath, anywhere but the folder changes (src/os/listing.cpp)
#   - os::makeFolderEntry, the bare folder change, anywhere but the one maker
#     (src/os/filetools.cpp, which gives the folder its rights at once) and the private
#     folder (src/os/ownfolder.cpp, 0700 whatever the folder: never wider)
# and, since a colleague may plant a fifo, a device or a link at any name of the folder:
#   - an open(2) or openat(2) (::open, ::openat, a bare one that names an O_ flag on its
#     line, and their 64 forms) whose line does not name both O_NONBLOCK (a fifo nobody
#     writes would hold it for ever) and O_NOFOLLOW (it would open what a link points
#     at), anywhere but the openers below. A folder's open (O_DIRECTORY) neither waits nor
#     opens a file, and one of a name only (O_PATH) never waits: they need neither, resp.
#     only O_NOFOLLOW. Nor does the reopening of a descriptor through /proc/self/fd/N,
#     which opens the file the descriptor holds, whatever stands at its name (a link by
#     its nature: O_NOFOLLOW would refuse it). What was opened is then looked at by its
#     descriptor (fstat).
#   The openers that decide those flags themselves, each with why:
#     src/dbf/filelock.cpp  the engine's handle on a table, memo or index file: every
#                           open is O_NONBLOCK and looked at (refusePlanted), a writing
#                           one O_NOFOLLOW (a read follows a link as other tools reading
#                           the folder do), the flags in a variable; and its reopening
#                           through /proc/self/fd, which is a link by its nature
#     src/os/listing.cpp    createEntry, O_CREAT with O_EXCL: it makes the file new and
#                           never opens what stands at the name
#     src/os/filetools.cpp  the source of a copy, O_NONBLOCK and looked at, follows a
#                           link as reading does; the copy is made new by the file tools
#     src/os/mappedfile.cpp the file a user chose to read in (an import), wherever it
#                           is and a link of his own included; O_NONBLOCK and looked at
# and, since a reader of a name there must not wait on a fifo planted at it either:
#   - an input file stream (std::ifstream, ifstream, std::basic_ifstream, wifstream) and
#     fopen, fopen64 to read, anywhere (the allow-list above included): they open without
#     O_NONBLOCK and read whatever stands at the name. A file is read through
#     os::readWholeFile or os::readFileStart, or opened by os::openRegularToRead where it
#     is read piece by piece (src/os/filetools.h): a regular file only, never waited on.
#     That holds for a file the user chose to read in as well (an import): reading it is
#     the job, hanging on it is not.
# and, since a colleague may put another file at any name of the folder between the
# program's look at it and its removal (a rename of his own file there):
#   - a removal by its name: std::filesystem's remove and remove_all, unlink(2),
#     unlinkat(2), the C library's ::remove and std::remove of a path (std::remove over a
#     range of iterators is the algorithm), QFile::remove, QDir's removeRecursively, a
#     syscall(SYS_unlink…) (or __NR_), a removal through any alias of std::filesystem
#     (stdfs::remove), QFile(name).remove(), QDir's remove of a name, QFile::moveToTrash,
#     and os::removeEntry, the bare folder change, anywhere but the
#     files below; unlink and unlinkat named at all (taken into a function pointer, an
#     std::function), and the C library's remove or std::filesystem's taken as a value
#     (&std::filesystem::remove, = ::remove; a bare remove is too many other things). A file goes through the file tools (src/os/workfile.h): removeOpened (a
#     file the program holds open), removeOwnWork (a work file it made), removeSeen (the
#     entry it looked at, by its device and inode), and wordindex::removeIndex for the
#     folder of a word index.
#   The files that remove by name, each with why:
#     src/os/workfile.cpp        the file tools themselves (removeSeen and its callers),
#                                and a file their own exclusive create has just made
#     src/os/listing.cpp, .h     removeEntry, the bare folder change the tools make
#     src/wordindex/placing.cpp  removeIndex, which moves the index looked at into a folder
#                                of this process's own (os::makeOwnFolder: nobody else
#                                enters it) and removes it there, as putInPlace does the
#                                index it replaced
#     src/wordindex/heldfolder.cpp  empty(): the folder of a build or of a view, made by
#                                os::makeOwnFolder, entered by nobody else
#   Not covered: a rename of a shared file and a second name given it (link(2)), and
#   the removal of an empty folder (rmdir(2), os::removeFolderEntry), which holds nothing.
# and, since an outside program changes the folder past every rule above (and a shell
# reads its command line as it likes):
#   - a shell started: system(), popen(), anywhere. An outside program gets an argument
#     list (os::launcher(), src/os/launcher.h);
#   - a file tool started by its name (rm, unlink, rmdir, mv, cp, ln, chmod, chown, chgrp,
#     setfacl, install, truncate, shred, dd, tee, touch, mkdir, mkfifo, mknod, with its
#     folder or not) by any starter (QProcess, exec…, posix_spawn, the launcher), anywhere;
#   - a system call whose number is not named (syscall(91, …), syscall(n, …)): what it
#     changes can't be told, fchmod's as well as unlink's.
# Lines are read as the compiler reads them (scripts/gatecheck.py): a comment says
# nothing, a line after a text holding "//" or a preprocessor line is code (an #include
# line names a header, which opens nothing).
# An open(2) with O_RDONLY is not refused as a write: it writes nothing.
#
# Writers it cannot see, each with where it is made safe instead:
#   - a library's own writer, which opens the names it writes by itself: Xapian's
#     database (src/wordindex/) makes and writes its files inside the folder whose path it
#     is given; the word index gives it only a folder of its own that nobody else enters
#     (a build's, or a view whose entries link to the index's files as the program opened
#     them: src/wordindex/indexview.cpp), renames what a change made there into the index,
#     and puts a built index in place of whatever stands at its name by a rename
#     (src/wordindex/engine.cpp, placing.cpp). qpdf's QPDFWriter (src/report/facturx.cpp) is given the
#     FILE of a work file the file tools made (report::WorkFile); the name it is given
#     only names it in messages. pugixml saves to a string stream only
#     (src/finance/ciiinvoice.cpp, src/exchange/gaebxml.cpp), which its callers write
#     through os::writeWholeSharedFileCode.
#   - Qt's writers by name: QPdfWriter, QPrinter's output file, QImage::save, QFile
#     opened with a mode in a variable. QPdfWriter is given a QFile opened on the
#     descriptor of a work file (src/report/output.cpp); the program writes through none
#     of the others.
#   - a writing call spread over lines so that its name is not on the line of its path,
#     and a call through a function pointer (but for the removals': below): the rule
#     above holds them for the reader.
#
# The allow-list, each with why it needs what it does:
#   src/os/workfile.cpp    the file tools themselves
#   src/os/listing.cpp     the folder changes the file tools make through (createEntry)
#   src/os/listing.h       which declares them
#   src/os/workclaim.cpp   a left work file opened for writing with O_NOFOLLOW only to
#                          take its maker's lock exclusively (a lock that excludes needs
#                          a descriptor that may write); nothing is written through it
#   src/dbf/filelock.cpp   the engine's handle on a table, memo or index file that is
#                          there already (made by the file tools), opened for its record
#                          writes with O_NOFOLLOW and refused where its name is a link,
#                          for the locks of a claim (which writes nothing), and its
#                          reopening through /proc/self/fd
#   src/dbf/journal.cpp    the engine's journal, opened with O_NOFOLLOW and refused where
#                          its name is a link (what a crash left there is read, never
#                          replaced), made through os::createNewFile
# Tests and benchmarks (tests/, bench/) are not checked: they build their fixtures,
# planted links among them. The check's own cases: tests/scripts/file_writes_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/os/workfile.cpp
    src/os/listing.cpp
    src/os/workclaim.cpp
    src/os/listing.h
    src/dbf/filelock.cpp
    src/dbf/journal.cpp
)

. scripts/gatecheck.sh

streams='(^|[^A-Za-z0-9_])(std::)?(basic_)?w?(o?fstream|filebuf)([^A-Za-z0-9_.>]|$)'
stdio='(^|[^A-Za-z0-9_])f(re)?open(64)?[[:space:]]*\('
posix='(^|[^A-Za-z0-9_.>:])(open|openat|creat)(64)?[[:space:]]*\('
global='(^|[^A-Za-z0-9_.>:])::(open|openat|creat)(64)?[[:space:]]*\('
opening='(^|[^A-Za-z0-9_.>:])(::)?(open|openat)(64)?[[:space:]]*\('
writes='O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND'
syscalls='(^|[^A-Za-z0-9_])syscall[[:space:]]*\([[:space:]]*SYS_(open|openat|openat2|creat|truncate)'
cut='(^|[^A-Za-z0-9_.>:])(::)?truncate(64)?[[:space:]]*\('
declared='[A-Za-z0-9_&*>][[:space:]]+truncate(64)?[[:space:]]*\('
library='(^|[^A-Za-z0-9_])(resize_file|copy_file)[[:space:]]*\(|(^|[^A-Za-z0-9_])(std::)?(filesystem|fs)::copy[[:space:]]*\('
qfile='(\.|->)open[[:space:]]*\([[:space:]]*(QIODevice|QIODeviceBase|QFile|QFileDevice)::'
qwrites='(WriteOnly|ReadWrite|Append|Truncate)'
qsave='(^|[^A-Za-z0-9_])QSaveFile([^A-Za-z0-9_]|$)'
xml='(\.|->)save_file[[:space:]]*\('
entry='(^|[^A-Za-z0-9_])(os::)?createEntry[[:space:]]*\('
rights='(^|[^A-Za-z0-9_])(::)?(f?chmod(at)?|lchmod|umask|(f|l)?chown(at)?|chown32|acl_set_(fd|file))[[:space:]]*\(|(^|[^A-Za-z0-9_])(f|l)?setxattr[[:space:]]*\(.*posix_acl|(^|[^A-Za-z0-9_])(std::)?((filesystem|fs)::)?permissions[[:space:]]*\([^)]|(\.|->|::)setPermissions[[:space:]]*\(|(^|[^A-Za-z0-9_])syscall[[:space:]]*\([[:space:]]*(SYS_|__NR_)(f?chmod|fchmodat2?|(f|l)?chown(at|32)?|umask|(f|l)?setxattr)'
made='(^|[^A-Za-z0-9_])(::)?(mknod(at)?|mkfifo(at)?)[[:space:]]*\(|QFile::copy[[:space:]]*\(|(^|[^A-Za-z0-9_])QTemporaryFile([^A-Za-z0-9_]|$)'
madeFolder='(^|[^A-Za-z0-9_.>])(::mkdir|mkdirat)[[:space:]]*\(|(^|[^A-Za-z0-9_.>:])mkdir[[:space:]]*\(.*,|(^|[^A-Za-z0-9_])create_director(y|ies)[[:space:]]*\(|(\.|->)(mkdir|mkpath)[[:space:]]*\(|QDir\(\)\.(mkdir|mkpath)'
folderEntry='(^|[^A-Za-z0-9_])(os::)?makeFolderEntry[[:space:]]*\('
reading='(^|[^A-Za-z0-9_])(std::)?(basic_)?w?ifstream([^A-Za-z0-9_.>]|$)|(^|[^A-Za-z0-9_])fopen(64)?[[:space:]]*\('
removal='(^|[^A-Za-z0-9_])((std::)?(filesystem|fs)::remove(_all)?|remove_all|QFile::remove|(std)?::remove|(os::)?removeEntry)[[:space:]]*\(|(^|[^A-Za-z0-9_.>])(::)?unlink(at)?[[:space:]]*\(|(\.|->)removeRecursively[[:space:]]*\(|(^|[^A-Za-z0-9_])syscall[[:space:]]*\([[:space:]]*(SYS_|__NR_)(unlink|rmdir)|(^|[^A-Za-z0-9_])[A-Za-z0-9_]*fs::remove(_all)?[[:space:]]*\(|QFile[[:space:]]*\([^)]*\)[[:space:]]*\.remove[[:space:]]*\(|QDir[[:space:]]*(\([^)]*\))?[[:space:]]*\.remove[[:space:]]*\(|moveToTrash[[:space:]]*\(|(^|[^A-Za-z0-9_.>])(::)?unlink(at)?([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_:])(::|std::)remove[[:space:]]*([^A-Za-z0-9_([:space:]]|$)|(^|[^A-Za-z0-9_])(std::)?(filesystem|fs)::remove(_all)?[[:space:]]*([,;)]|$)'
# The C library's remove called bare, given a C string (the program's own functions named
# remove take none); and a member remove() with nothing to say which, in a file that includes
# Qt's file classes: a QFile's (the program's own members named remove take what they remove).
bareRemove='(^|[^A-Za-z0-9_.>:])remove[[:space:]]*\([^)]*(c_str[[:space:]]*\(|")'
memberRemove='(\.|->)remove[[:space:]]*\([[:space:]]*\)'
algorithm='std::remove[[:space:]]*\([^,]*(begin|\.cbegin|std::begin)'
shell='(^|[^A-Za-z0-9_.>])(std::|::)?(system|popen)[[:space:]]*\('
starter='(^|[^A-Za-z0-9_])(QProcess|exec[lv]p?e?|posix_spawnp?|execute|startDetached|start|setProgram)([^A-Za-z0-9_]|$)'
fileTool='"(/usr)?(/s?bin/)?(rm|unlink|rmdir|mv|cp|ln|chmod|chown|chgrp|setfacl|install|truncate|shred|dd|tee|touch|mkdir|mkfifo|mknod)([[:space:]][^"]*)?"'
unnamedCall='(^|[^A-Za-z0-9_])syscall[[:space:]]*\('
namedCall='(^|[^A-Za-z0-9_])syscall[[:space:]]*\([[:space:]]*(SYS_|__NR_)[A-Za-z0-9_]+[[:space:]]*[,)]'
removers=(src/os/workfile.cpp src/os/listing.cpp src/os/listing.h src/wordindex/placing.cpp src/wordindex/heldfolder.cpp)
openers=(src/dbf/filelock.cpp src/os/listing.cpp src/os/filetools.cpp src/os/mappedfile.cpp)
rightsRule=src/os/folderrights.cpp
takenRights='(^|[^A-Za-z0-9_])(os::)?giveRights[[:space:]]*\('
byName='(^|[^A-Za-z0-9_])(os::)?takeAccessRights[[:space:]]*\('
rightsTakers=(src/os/folderrights.cpp src/os/folderrights.h src/os/workfile.cpp)
folderChanges=src/os/listing.cpp
folderMakers=(src/os/filetools.cpp src/os/ownfolder.cpp src/os/listing.cpp src/os/listing.h)

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

failed=0
declare -A opensFiles=()
# The lines that name any of them, then each looked at closely.
while IFS= read -r hit; do
    takeHit "$hit"
    [[ $code =~ ^[[:space:]]*#[[:space:]]*include([^A-Za-z0-9_]|$) ]] && continue  # an #include <fstream> opens nothing
    past=
    if [[ $code =~ $shell ]]; then
        past="a shell started (an outside program gets an argument list: os::launcher(), os/launcher.h)"
    elif [[ $code =~ $starter ]] && [[ $code =~ $fileTool ]]; then
        past="a file changed by an outside program (the file tools: os/workfile.h, the folder rule: os/folderrights.h)"
    elif [[ $code =~ $unnamedCall ]] && ! [[ $code =~ $namedCall ]]; then
        past="a system call whose number is not named (a change of rights or a removal by its number: os/folderrights.h, os/workfile.h)"
    elif [[ $code =~ $rights ]] && [ "$file" != "$rightsRule" ]; then
        past="a change of rights past the folder rule (src/os/folderrights.h)"
    elif [[ $code =~ $byName ]]; then
        past="rights read by the name of the file replaced (os::takeAccessRightsOfReplaced takes them from its descriptor)"
    elif [[ $code =~ $takenRights ]] && ! [[ " ${rightsTakers[*]} " == *" $file "* ]]; then
        past="rights taken from another file past the one rule (os::takeAccessRightsOfReplaced, src/os/workfile.h)"
    elif [[ $code =~ $madeFolder ]] && [ "$file" != "$folderChanges" ]; then
        past="a folder made past the one maker (os::makeFolder, os::makeFolderPath)"
    elif [[ $code =~ $folderEntry ]] && ! [[ " ${folderMakers[*]} " == *" $file "* ]]; then
        past="the bare folder change past the one maker (os::makeFolder, os::makeFolderPath)"
    elif [[ $code =~ $reading ]]; then
        past="a read that waits on a fifo planted at the name (os::readWholeFile, os/filetools.h)"
    elif { [[ $code =~ $removal ]] || [[ $code =~ $bareRemove ]] ||
        { [[ $code =~ $memberRemove ]] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QFile|QDir|QtCore|QFileDevice|QSaveFile)>' "$file"; }; } &&
        ! [[ $code =~ $algorithm ]] && ! [[ " ${removers[*]} " == *" $file "* ]]; then
        past="a removal by the name, which removes whatever a colleague put there (os::removeOpened, os::removeOwnWork, os::removeSeen: os/workfile.h)"
    fi
    if [ -z "${opensFiles[$file]+known}" ]; then
        opensFiles[$file]=0
        grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(fcntl\.h|sys/fcntl\.h)>' "$file" && opensFiles[$file]=1
    fi
    if [ -z "$past" ] && ! [[ " ${openers[*]} " == *" $file "* ]] && [[ $code =~ $opening ]] &&
        { [[ $code =~ $global ]] || [[ $code =~ O_[A-Z] ]]; }; then
        if [[ $code =~ O_DIRECTORY|/proc/self/fd/ ]]; then
            :
        elif ! [[ $code =~ O_NOFOLLOW ]]; then
            past="an open(2) without O_NOFOLLOW, which opens what a link planted at the name points at"
        elif ! [[ $code =~ O_NONBLOCK|O_PATH ]]; then
            past="an open(2) without O_NONBLOCK, which waits on a fifo planted at the name"
        fi
    fi
    if [ -n "$past" ]; then
        echo "$file:$lineNo: $past: ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
        continue
    fi
    isAllowed "$file" && continue
    why=
    if [[ $code =~ $streams ]]; then
        why="a writing file stream"
    elif [[ $code =~ $stdio ]]; then
        why="fopen"
    elif [[ $code =~ $xml ]]; then
        why="save_file"
    elif [[ $code =~ $entry ]]; then
        why="createEntry"
    elif [[ $code =~ $syscalls ]]; then
        why="a system call that opens or cuts a path"
    elif [[ $code =~ $cut ]] && ! { [[ $code =~ $declared ]] && ! [[ $code =~ return[[:space:]]+(::)?truncate ]]; }; then
        why="truncate(2) of a path"
    elif [[ $code =~ $library ]]; then
        why="a copy or cut of a file by its name"
    elif [[ $code =~ $qsave ]]; then
        why="QSaveFile"
    elif [[ $code =~ $made ]]; then
        why="a file, fifo or copy made by its name"
    elif [[ $code =~ $qfile ]] && [[ $code =~ $qwrites ]]; then
        why="a QFile opened by its name for writing"
    elif [[ $code =~ $global ]] || { [[ $code =~ $posix ]] && { [[ $code =~ O_[A-Z] ]] || [ "${opensFiles[$file]}" = 1 ]; }; }; then
        # A call of open(2). It only reads when it says O_RDONLY and no flag that writes.
        if ! [[ $code =~ O_RDONLY ]] || [[ $code =~ $writes ]]; then why="open(2) that may write"; fi
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why opens a path outside the file tools (src/os/workfile.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(codeLines "${targets[@]}" | grep -E \
    'fstream|filebuf|f(re)?open|open|creat|truncate|syscall|copy|resize_file|QSaveFile|QTemporaryFile|mknod|mkfifo|save_file|createEntry|chmod|chown|giveRights|takeAccessRights|acl_set|xattr|umask|permissions|setPermissions|mkdir|mkpath|create_director|makeFolderEntry|remove|unlink|moveToTrash|system|popen|QProcess|exec|spawn|start|setProgram')
exit $failed
