/*
 * Lets the user page through numbered hits and choose one, and gives long scans a window and a
 * look for Esc. pickHit computes each page with pageFrom, draws it through the caller's draw
 * function and repeats until keyauswert ends the paging; the page reached then stands above the
 * number field. pickArticle turns the number into a record of the article master and reports
 * through the shared dialog state. ScanWindow and EscWatch each remember when they last acted, so
 * a scan can call them on every pass.
 */
#include "lookup/hitpages.h"

#include <chrono>
#include <vector>

#include "common/format.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq {

namespace {

constexpr long kPage = 10;

// The steady clock never runs backwards, so changing the system time cannot upset the intervals
// measured by due and pressed.
long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The hits of one page: from hit `first`, ten of them, round to hit 1 after the last
// when the list has ten or more; fewer hits stand on one page.
std::vector<long> pageFrom(long first, long count) {
    std::vector<long> hits;
    if (count <= 0) return hits;
    const long shown = count < kPage ? count : kPage;
    // With 23 hits, first = 21 gives 21, 22, 23 and then 1 to 7; first = 24 wraps to 1 to 10.
    for (long i = 0; i < shown; ++i) hits.push_back((first - 1 + i) % count + 1);
    return hits;
}

void drawPage(ui::GetList& gl, const HitList& list, const std::vector<long>& hits) {
    gl.text(1, 1, list.header);
    // Ten hits take rows 3 to 22, which leaves row 23 free for the number prompt of pickHit.
    double row = 3;
    for (long n : hits) {
        list.draw(gl, n, row);
        row += 2;
    }
}

// One full page, waiting for the key that ends it.
int waitOnPage(const HitList& list, const std::vector<long>& hits) {
    ui::GetList gl;
    drawPage(gl, list, hits);
    // Stays Esc when the window ends without a keyboard event, so keyauswert gets a key in that
    // case too.
    int pressed = ui::key::Esc;
    ui::ReadOptions o = dialogOptions();
    o.handler = [&pressed](const ui::Event& e, ui::Dialog&, ui::Item*) {
        if (e.kind != ui::KeyboardEvent) return ui::Default;
        pressed = e.mp1;
        return ui::Confirmed;
    };
    ui::read(gl, list.title, o);
    return pressed;
}

}  // namespace

std::optional<long> pickHit(const HitList& list) {
    std::vector<long> shown = pageFrom(1, list.count);
    if (list.count >= kPage) {
        Textliste pos;
        pos.x = list.count;
        while (true) {
            // The next page starts one after zeige: if keyauswert leaves it at 10, hit 11 comes
            // first.
            pos.zeige = shown.back();
            pos.exitraus = false;
            keyauswert(pos, waitOnPage(list, shown));
            if (pos.exitraus) break;
            shown = pageFrom(pos.zeige + 1, list.count);
        }
    }
    double nummer = 0;
    ui::GetList gl;
    drawPage(gl, list, shown);
    gl.text(23, 5, "Nummer eingeben    0=Abbruch  ");
    const double max = static_cast<double>(list.count);
    gl.get(23 + g<Workstation>().hz, 35, ui::anchor(nummer, "nummer"), list.picture)
        .withValid([&nummer, max] { return nummer >= 0 && nummer <= max; });
    if (!ReadGui(gl, list.title) || g<DialogState>().esca) return std::nullopt;
    return static_cast<long>(nummer);
}

ScanWindow::ScanWindow(const std::string& title, const std::vector<Row>& rows) {
    ui::GetList gl;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        gl.text(rows[i].row, rows[i].col, rows[i].text).withId("scan" + std::to_string(i));
        texts_.push_back(rows[i].text);
    }
    ui::ReadOptions o = dialogOptions();
    o.returnAtOnce = true;
    o.after = ui::ReadOptions::After::HandBack;
    // The dialog outlives ui::read, which returns at once; from here on the destructor has to
    // destroy it.
    o.handBack = &dialog_;
    ui::read(gl, title, std::move(o));
}

ScanWindow::~ScanWindow() {
    if (dialog_) dialog_->destroy();
}

void ScanWindow::set(std::size_t index, const std::string& text) {
    if (index < texts_.size()) texts_[index] = text;
}

bool ScanWindow::due() const { return last_ < 0 || nowMillis() - last_ >= 100; }

void ScanWindow::show(bool now) {
    if (!dialog_ || (!now && !due())) return;
    last_ = nowMillis();
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (ui::Item* it = dialog_->item("scan" + std::to_string(i))) it->caption = texts_[i];
    dialog_->redraw();
}

void pickArticle(const HitList& list, const std::function<std::string(long)>& keyOf) {
    const std::optional<long> nummer = pickHit(list);
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(1);
    if (!nummer) {
        g<DialogState>().esca = true;
        return;
    }
    // Number 0 ends the test early, so keyOf is called for real hits alone.
    const bool found = *nummer > 0 && art.seek(xb::Value(keyOf(*nummer)));
    g<DialogState>().esca = g<RunState>().escdel = !found;
}

bool EscWatch::pressed() {
    const long long now = nowMillis();
    if (lastLook_ >= 0 && now - lastLook_ < 50) return false;
    lastLook_ = now;
    // Keys typed before Esc are dropped, those after it stay waiting for the next reader.
    while (!ui::typeAheadEmpty())
        if (ui::nextTypeAhead() == ui::key::Esc) return true;
    return false;
}


}  // namespace veq
