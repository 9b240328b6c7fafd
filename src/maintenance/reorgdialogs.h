#pragma once
// The questions and windows of the reorganisation run.
#include <string>
#include <vector>

namespace veq {

struct RunAnswers {
    std::string antwort = "J";   // the master files
    std::string santwort = "N";  // the article word file
};

// The run's questions; false when cancelled.
bool askRunQuestions(bool isnorm, RunAnswers& answers);
// A J/N question of its own window; `answer` is the proposal.
bool askYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
              std::string answer);
// The summary in a scrolling window.
void showSummary(const std::vector<std::string>& lines);

}  // namespace veq
