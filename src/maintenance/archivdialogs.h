#pragma once
// The small windows the archive's actions share.
#include <string>
#include <vector>

namespace veq {

// A J/N question of its own window under the lines that explain it; `answer` is the
// proposal. True when confirmed with "J".
bool askArchiveYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
                     std::string answer);
// The same question in a window titled `title`.
bool askYesNo(const std::string& title, const std::string& helpId, const std::vector<std::string>& lines,
              const std::string& question, std::string answer);

// A display text (by its id) of the running dialog shown anew, the fields refreshed.
void showText(const std::string& id, const std::string& text);

}  // namespace veq
