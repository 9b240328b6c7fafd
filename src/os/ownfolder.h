#pragma once
// A folder of this process's own beside a name in a shared folder, for work that is put
// in place of that name when it is whole (an index built anew) or for what it puts
// aside meanwhile. Its name can't be foretold, so nobody plants anything at it before it
// is made; it is made by mkdir, which follows no link and fails where anything stands;
// and only this user may enter it until it is given other rights.
#include <string>
#include <string_view>

namespace os {

// A new folder "<beside>.<tag>-XXXXXXXX" (native; eight random letters and digits),
// made with the permissions 0700 through the file tools' folder change
// (makeFolderEntry). Its path, or empty with errno when none could be made.
std::string makeOwnFolder(const std::string& beside, std::string_view tag);

}  // namespace os
