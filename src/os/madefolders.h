#pragma once
// The folders the program makes of its own inside a folder it writes into: one name
// below it (a customer's folder in the customers' folder of the firm's scheme, a job's,
// a workstation's list folder, a supplier's order files' folder), never deeper. They are
// the program's as the folder they lie in: it writes and replaces its files there, so
// the start looks at them as at that folder (frame/stickyordner.h). A folder deeper
// down, or a hidden one (".X11-unix", as /tmp holds the system's), is none the program
// makes.
#include <string>

namespace os {

// The folder `name` made inside `folder` (either form, ending in its separator as the
// caller keeps it): `folder` + `name` where `name` is one folder's name (not empty, no
// separator, not beginning with a dot), else empty.
std::string madeFolderIn(const std::string& folder, const std::string& name);

// Whether `path` (native) is a folder the program makes inside `folder` (native): one
// name below it, as madeFolderIn names it.
bool isMadeFolderIn(const std::string& folder, const std::string& path);

}  // namespace os
