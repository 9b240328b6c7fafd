#pragma once
// The stored net prices of the articles, recomputed from the discount factors: for the
// groups an entry run changed (`updaten`) or for every group (`preisrab`). Net price =
// list price × discount factor ÷ price unit, a price unit of 0 counting as 1; an article
// whose list price times factor is 0 keeps its net price.
//
// A run writes a run file beside ARTIKEL before it touches an article, advances it after
// each group and removes it at its end, so a run stopped by Esc, a crash or a full disk
// leaves a record of what is still to do; the next run of either kind finds it and offers
// to finish it first. Redoing a group gives the same prices.
#include <optional>
#include <string>

#include "common/priceunit.h"
#include "masters/masterlist.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The hand-over of the changed discount groups: "$" and one entry per group, its code as
// stored (six characters) and "*"; `npantwort` "J" asks the recalculation to run.
struct RgHandOver {
    std::string rgliste = "$";
    std::string npantwort = "J";
};
void rglisteAdd(RgHandOver& h, const std::string& storedCode);
// The next group of a list in that form (without its end mark), removed from the list;
// none when the list holds no further entry.
std::optional<std::string> rglisteTake(std::string& rgliste);

// The current article's net price from its list price by the factor `rgsatz`, stored
// with its unit (putArticlePrice); false, and nothing written, when list price × factor
// is 0 (it keeps its own).
bool repriceByDiscount(dbf::WorkArea& art, double rgsatz);

// The current article's list and net price of its price unit (common/priceunit.h),
// unrounded: the net price its list price × the discount factor of its group (RG, as
// related to ARTIKEL) where the group has one, as the recalculation computes it, whether
// it ran or not; else its own; 0 when it has neither. Lists take their figures from it.
ArticlePrice listedArticlePrice(const dbf::WorkArea& art);

// Recomputes the articles of the listed groups (ARTIKEL shared in work area 1 and RG in
// work area 5 as the master set holds them). Consumes the list. False only when the user
// stopped with Esc and then cancelled the notice.
bool updaten(RgHandOver& h, const CancelToken& cancelled = escPressed);
// The menu's "~Neuberechnung Nettopreise": every article of every group, with the
// article file held exclusively and its group index rebuilt.
void preisrab(const CancelToken& cancelled = escPressed);

// The relations of the article master as the master set holds them: into KG, RG and,
// with match codes, ARTIKELB.
void restoreArticleRelations();

// The count of the closing message: right-aligned in six places, wider where it needs
// more, never cut.
std::string recalculationCount(long n);

// The run file, in the article folder.
struct NetPriceRun {
    std::string kind;                     // "updaten" or "preisrab"
    std::string pending = "$";            // updaten: the groups still to do, in the list's form
    std::optional<std::string> lastDone;  // preisrab: the last group done
    long refused = 0;                     // articles whose lock was refused so far
};
std::string runFileName();
std::optional<NetPriceRun> readRun();
// Throws std::runtime_error when the file can't be written (a full disk): no article
// of the group that would follow has been touched then.
void writeRun(const NetPriceRun& run);
void removeRun();

// An unfinished run found: asks whether to finish it now ("Jetzt zu Ende führen J/N").
// `found` is the run file's run (none when there is no file).
enum class EarlierRun { None, Finish, Declined, Cancelled };
EarlierRun askEarlierRun(std::optional<NetPriceRun>& found);
// What is left of a run, for the question and the closing messages.
std::string earlierRunText(const NetPriceRun& run);
// Finishes it; false when it was stopped or the article file could not be taken.
bool finishEarlierRun(const NetPriceRun& run, const CancelToken& cancelled);

// `updaten` as the entry needs it for its closing message: the listed groups are
// recalculated whether the user finishes an earlier run first or not (declined, the
// earlier run stays in the run file after them: DoneEarlierLeft, as when articles
// whose lock was refused are left for the next run).
enum class Recalculated { Done, DoneEarlierLeft, Stopped, NoticeCancelled };
Recalculated recalculateListed(RgHandOver& h, const CancelToken& cancelled);
// Walks every group of RG after `after` (from the first with none) over the exclusive
// article file; answers the count written, none when Esc stopped it.
struct AllGroupsResult {
    long count = 0;
    bool stopped = false;
    bool opened = true;
};
AllGroupsResult recalculateAllGroups(std::optional<std::string> after, const CancelToken& cancelled);

}  // namespace veq
