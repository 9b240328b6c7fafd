#pragma once
// The questions and windows of the reorganisation run.
#include <string>
#include <vector>

namespace veq {

struct RunAnswers {
    std::string antwort = "J";     // the master files
    std::string aantwort = "N";    // the article files
    std::string dantwort = "N";    // the long and dimension texts
    std::string rantwort = "N";    // the discount-group check
    std::string doppel = "N";      // duplicate articles and text lines removed
    std::string santwort = "N";    // the article search files
    std::string aufantwort = "N";  // the document files of a range of jobs
};

// The run's questions; false when cancelled. A short run asks only for the search files.
bool askRunQuestions(bool isnorm, RunAnswers& answers);
// The range of jobs whose document files are rewritten; false when cancelled.
bool askJobRange(const RunAnswers& answers, double& datei1, double& datei2);
// A J/N question of its own window; `answer` is the proposal.
bool askYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
              std::string answer);
// The summary in a scrolling window.
void showSummary(const std::vector<std::string>& lines);

}  // namespace veq
