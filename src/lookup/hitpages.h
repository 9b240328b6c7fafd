#pragma once
// The paged hit lists of the article text searches: ten hits a page, two rows each, a
// key after each full page moving through the list (keyauswert), the list circular from
// ten hits on; then the number entry below the page shown last. And the scans' look for
// Esc, which never waits.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/getlist.h"

namespace veq {

struct HitList {
    std::string title;   // window title of the pages and of the number entry
    std::string header;  // status line at row 1
    long count = 0;      // hits
    // Puts hit `n` (1-based) on the rows `row` and `row` + 1.
    std::function<void(ui::GetList&, long n, double row)> draw;
    const char* picture = "9999";  // of the number field
};

// Shows the pages (with ten hits or more each full page waits for a key) and asks the
// number of the hit: 0 to `count`; nullopt when the number entry was cancelled.
std::optional<long> pickHit(const HitList& list);

// pickHit, then the outcome in the article master (work area 1, selected, order 1): a
// picked hit whose key `keyOf(n)` is found is the current record with `esca` and
// `escdel` off; number 0 or a key not found sets both; a cancelled entry sets `esca`.
void pickArticle(const HitList& list, const std::function<std::string(long n)>& keyOf);

// Whether Esc was pressed: looks at the keys typed ahead, at most every 50 ms (the first
// call always looks), and takes what it finds. Never waits.
class EscWatch {
public:
    bool pressed();

private:
    long long lastLook_ = -1;
};

// The window a scan shows while it runs: text rows given at the start, whose texts the
// scan changes (redrawn at most ten times a second); closed when it goes out of scope.
class ScanWindow {
public:
    struct Row {
        double row, col;
        std::string text;
    };
    ScanWindow(const std::string& title, const std::vector<Row>& rows);
    ~ScanWindow();
    ScanWindow(const ScanWindow&) = delete;
    ScanWindow& operator=(const ScanWindow&) = delete;
    // Row `index` (0-based, in the order given) shows `text` from the next redraw on.
    void set(std::size_t index, const std::string& text);
    // Whether a tenth of a second has passed since the last redraw: the time to set the
    // rows and show them.
    bool due() const;
    // Redraws when it is due (or `now`).
    void show(bool now = false);

private:
    std::shared_ptr<ui::Dialog> dialog_;
    std::vector<std::string> texts_;
    long long last_ = -1;
};


}  // namespace veq
