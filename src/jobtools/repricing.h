#pragma once
// What the runs that bring a document's lines up to date with the masters share: the
// list of line-type key words that are no articles, the article a line names, the
// job's minute price, and writing the new values of every line as one change of the
// document, so that a run stopped or failed half way leaves the document as it was.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq::repricing {

// The 18 key words of lines that are no articles, each blank-padded to a 15-character
// slot ("INSGEMEIN", "ZULAGE", ..., "LOHN", "E"): the value of `ausschluss`.
std::string nonArticleList();
// Whether the line's key (its ARTSCH) is one of those key words, compared slot by slot
// with trailing blanks ignored: "ZULAGE" is, "ZULAGE2" and "LOHNARBEIT" are not.
bool isNonArticle(const std::string& artsch);
// The own-work key "E".
bool isOwnWork(const std::string& artsch);

// The article a document line names, in the article master (work area 1): with a
// supplier code, that supplier's article (order ARTLIEF); without one, the first article
// of the number in supplier order (order ARTIKEL). The master then stands on it; false
// (the master at its end) when there is none.
bool seekLineArticle(const std::string& artsch, const std::string& lieferer);

// While it lives, the article master's lookups may change its order: the order it had
// is put back at its end.
class ArticleOrderKept {
public:
    ArticleOrderKept();
    ~ArticleOrderKept();
    ArticleOrderKept(const ArticleOrderKept&) = delete;
    ArticleOrderKept& operator=(const ArticleOrderKept&) = delete;

private:
    int order_;
};

// The minute price of the job on which VORDAT stands: the job's, else its customer's,
// else the firm's.
double jobMinutePrice();

// New values of one line, by its record number.
struct LineChange {
    std::uint32_t recno = 0;
    std::vector<std::pair<std::string, xb::Value>> fields;
    void put(std::string name, xb::Value v) { fields.emplace_back(std::move(name), std::move(v)); }
};

// Writes every change into the document as one change of its table, under a progress
// window. True when all are written; false (the user told, with the help id `wnr`, and
// the document unchanged) when the writing failed, a full disk for one.
bool writeChanges(dbf::WorkArea& doc, const std::vector<LineChange>& changes, const std::string& wnr);

// The document open in work area 8 is the document of kind `vor` of job `nummerdf`.
bool documentOfJob(double nummerdf);

// The check of a dialog's job field (`nummerdf` of the session): the job looked up or
// picked through the job list. `picked` tells whether a job was taken, so that OK can
// check a number confirmed before its check ran.
bool checkJobField(bool& picked);

// The job's date of the last change (UPDATE of VORDAT) := the processing date, as the
// editor stamps it when its lines changed.
void jobChanged(double nummerdf);

}  // namespace veq::repricing
