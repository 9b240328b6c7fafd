#include "ui/headless/script.h"

#include <chrono>
#include <thread>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ui/browse.h"
#include "ui/entry.h"
#include "xb/text.h"

namespace ui::headless {

namespace {

std::string norm(std::string_view s) { return xb::upper(xb::alltrim(xb::strtran(s, "~", ""))); }

bool matches(const std::string& want, const std::string& title, const std::string& helpId) {
    if (xb::alltrim(want).empty()) return true;
    const std::string w = norm(want);
    return w == norm(title) || w == norm(helpId);
}

const char* kindText(SeenKind k) {
    switch (k) {
        case SeenKind::Dialog: return "dialog";
        case SeenKind::Window: return "window";
        case SeenKind::Message: return "message";
        case SeenKind::FileDialog: return "file dialog";
        case SeenKind::FontPicker: return "font picker";
        case SeenKind::Preview: return "preview";
    }
    return "?";
}

std::string messageDump(const MessageBox& box) {
    std::ostringstream out;
    out << "Message \"" << box.title << "\" help id \"" << box.helpId << "\" wait " << box.wait
        << (box.yesNo ? " yes/no" : "") << "\n";
    for (const auto& l : box.lines) out << "  |" << l << "|\n";
    return out.str();
}

}  // namespace

Item* findItem(Dialog& d, const std::string& name) {
    const std::string want = norm(name);
    auto& items = d.items();
    for (auto& it : items)
        if (norm(it.id) == want) return &it;
    for (auto& it : items)
        if (it.anchor && norm(it.anchor->name()) == want && it.kind != ItemKind::Hidden) return &it;
    for (auto& it : items)
        if (it.kind != ItemKind::Text && it.kind != ItemKind::Frame && !it.caption.empty() && norm(it.caption) == want)
            return &it;
    // The label: a text with that caption, then the first item that takes the focus
    // on its row (entry rows are shifted by a fraction) to the right of it.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& label = items[i];
        if (label.kind != ItemKind::Text || norm(label.caption) != want) continue;
        Item* best = nullptr;
        for (auto& it : items) {
            if (!it.focusable() || std::fabs(it.row - label.row) >= 1 || it.col <= label.col) continue;
            if (!best || it.col < best->col) best = &it;
        }
        if (best) return best;
    }
    return nullptr;
}

// --- expectations ------------------------------------------------------------------

DialogExpectation& DialogExpectation::add(std::string what, Step s) {
    steps_.emplace_back(std::move(what), std::move(s));
    return *this;
}

namespace {
Item& need(Dialog& d, const std::string& name) {
    Item* it = findItem(d, name);
    if (!it) throw Failure("no item \"" + name + "\" in\n" + d.dump());
    return *it;
}
void focusOrFail(Dialog& d, Item& it, const std::string& name) {
    if (!d.setFocus(it))
        throw Failure("the focus cannot move to \"" + name + "\" (a rule kept it, or the item takes none) in\n" +
                      d.dump());
}
void typeText(Dialog& d, const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && !d.ended()) d.key(static_cast<int>(xb::decode(text, pos)));
}
}  // namespace

DialogExpectation& DialogExpectation::type(std::string field, std::string text) {
    return add("type \"" + text + "\" into " + field, [field, text](Dialog& d) {
        Item& it = need(d, field);
        focusOrFail(d, it, field);
        d.clearEntry();
        typeText(d, text);
    });
}

DialogExpectation& DialogExpectation::keys(std::string field, std::string text) {
    return add("keys \"" + text + "\" into " + field, [field, text](Dialog& d) {
        Item& it = need(d, field);
        focusOrFail(d, it, field);
        typeText(d, text);
    });
}

DialogExpectation& DialogExpectation::key(int code) {
    return add("key " + std::to_string(code), [code](Dialog& d) { d.key(code); });
}

DialogExpectation& DialogExpectation::focus(std::string field) {
    return add("focus " + field, [field](Dialog& d) { focusOrFail(d, need(d, field), field); });
}

DialogExpectation& DialogExpectation::tick(std::string box, bool on) {
    return add("tick " + box, [box, on](Dialog& d) {
        if (!d.tick(need(d, box), on)) throw Failure("cannot tick \"" + box + "\" in\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::choose(std::string item, std::string option) {
    return add("choose \"" + option + "\" in " + item, [item, option](Dialog& d) {
        Item& it = need(d, item);
        for (std::size_t i = 0; i < it.options.size(); ++i)
            if (norm(it.options[i]) == norm(option)) {
                if (d.choose(it, static_cast<int>(i) + 1)) return;
                break;
            }
        throw Failure("cannot choose \"" + option + "\" in \"" + item + "\" of\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::choose(std::string item, int position) {
    return add("choose " + std::to_string(position) + " in " + item, [item, position](Dialog& d) {
        if (!d.choose(need(d, item), position))
            throw Failure("cannot choose " + std::to_string(position) + " in \"" + item + "\" of\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::chooseRow(std::string browse, long row) {
    return add("row " + std::to_string(row) + " of " + browse, [browse, row](Dialog& d) {
        if (!d.chooseRow(need(d, browse), row))
            throw Failure("no row " + std::to_string(row) + " in \"" + browse + "\" of\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::chooseDate(std::string calendar, xb::Date day) {
    return add("day " + xb::dtoc(day, true) + " in " + calendar, [calendar, day](Dialog& d) {
        if (!d.chooseDate(need(d, calendar), day))
            throw Failure("cannot choose " + xb::dtoc(day, true) + " in \"" + calendar + "\" of\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::step(std::string calendar, CalendarStep step) {
    return add("navigate " + calendar, [calendar, step](Dialog& d) {
        Item& it = need(d, calendar);
        const xb::Value v = it.anchor ? it.anchor->get() : xb::Value();
        if (!d.chooseDate(it, calendarStep(v.isDate() ? v.date() : xb::Date(), step)))
            throw Failure("cannot navigate \"" + calendar + "\" of\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::editCell(std::string browse, int column, xb::Value v) {
    return add("edit column " + std::to_string(column) + " of " + browse, [browse, column, v](Dialog& d) {
        if (!d.editCell(need(d, browse), column, v))
            throw Failure("cannot edit column " + std::to_string(column) + " of \"" + browse + "\" in\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::popup(std::string field) {
    return add("popup of " + field, [field](Dialog& d) {
        if (!d.popup(need(d, field))) throw Failure("no popup at \"" + field + "\" in\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::press(std::string button) {
    return add("press " + button, [button](Dialog& d) {
        Item& it = need(d, button);
        if (it.kind != ItemKind::Button) throw Failure("\"" + button + "\" is no button in\n" + d.dump());
        // A rule that refuses to let its field go keeps the dialog as it is, as on the screen.
        d.press(it);
    });
}

DialogExpectation& DialogExpectation::expectFocus(std::string field) {
    return add("focus is on " + field, [field](Dialog& d) {
        if (d.focus() != &need(d, field)) throw Failure("the focus is not on \"" + field + "\" in\n" + d.dump());
    });
}

DialogExpectation& DialogExpectation::check(std::function<void(Dialog&)> fn) {
    return add("check", std::move(fn));
}

DialogExpectation& DialogExpectation::afterUpdates(int updates) {
    waits_[steps_.size()] += updates;
    return *this;
}

const Seen& DialogExpectation::seen() const {
    if (!seen_) throw Failure(std::string("the ") + kindText(kind_) + " \"" + match_ + "\" was not shown");
    return script_.seen_[*seen_];
}

const Seen& MessageExpectation::seen() const {
    if (!seen_) throw Failure("the message \"" + match_ + "\" was not shown");
    return script_.seen_[*seen_];
}

const Seen& PreviewExpectation::seen() const {
    if (!seen_) throw Failure("the preview \"" + match_ + "\" was not shown");
    return script_.seen_[*seen_];
}

const Seen& PickerExpectation::seen() const {
    if (!seen_) throw Failure(std::string("the ") + kindText(kind_) + " was not shown");
    return script_.seen_[*seen_];
}

// --- the script --------------------------------------------------------------------

Script::Script() { previous_ = setBackend(this); }

Script::~Script() { setBackend(previous_); }

DialogExpectation& Script::dialog(std::string titleOrHelpId) {
    dialogs_.push_back(DialogExpectation(*this, SeenKind::Dialog, std::move(titleOrHelpId)));
    expected_.push_back({SeenKind::Dialog, &dialogs_.back(), nullptr, nullptr});
    return dialogs_.back();
}

DialogExpectation& Script::window(std::string titleOrHelpId) {
    dialogs_.push_back(DialogExpectation(*this, SeenKind::Window, std::move(titleOrHelpId)));
    expected_.push_back({SeenKind::Window, &dialogs_.back(), nullptr, nullptr});
    return dialogs_.back();
}

MessageExpectation& Script::message(std::string helpId) {
    messages_.push_back(MessageExpectation(*this, std::move(helpId)));
    expected_.push_back({SeenKind::Message, nullptr, &messages_.back(), nullptr});
    return messages_.back();
}

PickerExpectation& Script::fileDialog() {
    pickers_.push_back(PickerExpectation(*this, SeenKind::FileDialog));
    expected_.push_back({SeenKind::FileDialog, nullptr, nullptr, &pickers_.back()});
    return pickers_.back();
}

PickerExpectation& Script::fontPicker() {
    pickers_.push_back(PickerExpectation(*this, SeenKind::FontPicker));
    expected_.push_back({SeenKind::FontPicker, nullptr, nullptr, &pickers_.back()});
    return pickers_.back();
}

PreviewExpectation& Script::preview(std::string title) {
    previews_.push_back(PreviewExpectation(*this, std::move(title)));
    expected_.push_back({SeenKind::Preview, nullptr, nullptr, nullptr, &previews_.back()});
    return previews_.back();
}

std::string Script::transcript() const {
    std::ostringstream out;
    for (const auto& s : seen_) {
        switch (s.kind) {
            case SeenKind::Message: out << messageDump(s.box); break;
            case SeenKind::FileDialog:
                out << "File dialog \"" << s.file.title << "\" at \"" << s.file.startPath << "\"\n";
                break;
            case SeenKind::FontPicker: out << "Font picker at \"" << s.current << "\"\n"; break;
            case SeenKind::Preview:
                out << "Preview \"" << s.title << "\", " << s.lines.size() << " pages\n";
                break;
            default: out << (s.finalDump.empty() ? s.dump : s.finalDump); break;
        }
    }
    return out.str();
}

void Script::fail(const std::string& what) const {
    throw Failure(what + "\n--- shown so far ---\n" + transcript());
}

void Script::verify() const {
    if (done()) return;
    std::string left;
    for (std::size_t i = next_; i < expected_.size(); ++i) {
        const auto& e = expected_[i];
        left += std::string("  ") + kindText(e.kind);
        if (e.dialog) left += " \"" + e.dialog->match_ + "\"";
        if (e.message) left += " \"" + e.message->match_ + "\"";
        if (e.preview) left += " \"" + e.preview->match_ + "\"";
        left += "\n";
    }
    for (const std::string& m : missed_) left += "  step \"" + m + "\" of a window closed before it ran\n";
    for (const auto& [d, w] : waiting_) left += "  step \"" + w.expectation->steps_[w.next].first + "\" still waiting\n";
    fail("expected but never shown:\n" + left);
}

Script::Expected Script::take(SeenKind kind, const std::string& shown, const std::string& title,
                              const std::string& helpId) {
    if (next_ >= expected_.size()) fail(std::string("unexpected ") + kindText(kind) + ":\n" + shown);
    const Expected e = expected_[next_];
    std::string want;
    if (e.dialog) want = e.dialog->match_;
    if (e.message) want = e.message->match_;
    if (e.preview) want = e.preview->match_;
    if (e.kind != kind || ((e.dialog || e.message || e.preview) && !matches(want, title, helpId)))
        fail(std::string("expected ") + kindText(e.kind) + " \"" + want + "\" but got " + kindText(kind) + ":\n" +
             shown);
    ++next_;
    return e;
}

void Script::runSteps(DialogExpectation& e, Dialog& d, std::size_t from, bool resumed) {
    for (std::size_t i = from; i < e.steps_.size(); ++i) {
        if (!resumed || i != from) {
            const auto wait = e.waits_.find(i);
            if (wait != e.waits_.end() && wait->second > 0) {
                waiting_[&d] = {&e, i, wait->second};
                return;
            }
        }
        auto& [what, step] = e.steps_[i];
        if (d.ended())
            fail("the dialog ended before step " + std::to_string(i + 1) + " (" + what + "):\n" + d.dump());
        step(d);
    }
}

// Checks a dialog or window against the next expectation, records it and runs the
// expectation's steps on it; answers its place in the record.
std::size_t Script::present(Dialog& d, SeenKind kind) {
    const std::string dump = d.dump();
    DialogExpectation* e = toleratedFor(kind, d.title(), d.helpId());
    if (!e) e = take(kind, dump, d.title(), d.helpId()).dialog;
    Seen s;
    s.kind = kind;
    s.title = d.title();
    s.helpId = d.helpId();
    s.dump = dump;
    seen_.push_back(s);
    const std::size_t at = seen_.size() - 1;
    e->seen_ = at;
    shown_[&d] = at;
    runSteps(*e, d);
    return at;
}

DialogExpectation& Script::tolerate(std::string titleOrHelpId) {
    return tolerated_.emplace_back(DialogExpectation(*this, SeenKind::Dialog, std::move(titleOrHelpId)));
}

void Script::tolerateMessages(std::string helpId) {
    tolerated_.emplace_back(DialogExpectation(*this, SeenKind::Message, std::move(helpId)));
}

DialogExpectation* Script::toleratedFor(SeenKind kind, const std::string& title, const std::string& helpId) {
    if (kind == SeenKind::Window) return nullptr;
    if (next_ < expected_.size()) {
        const Expected& e = expected_[next_];
        const std::string& want = e.dialog ? e.dialog->match_ : e.message ? e.message->match_ : std::string();
        if (e.kind == kind && (e.dialog || e.message) && matches(want, title, helpId)) return nullptr;
    }
    for (DialogExpectation& t : tolerated_) {
        if (t.kind_ != kind || !matches(t.match_, title, helpId)) continue;
        ++toleratedSeen_;
        return &t;
    }
    return nullptr;
}

void Script::run(Dialog& d) {
    const std::size_t at = present(d, SeenKind::Dialog);
    seen_[at].finalDump = d.dump();
    if (!d.ended()) fail("the dialog is still open after its steps:\n" + d.dump());
    seen_[at].endCode = d.endCode();
}

void Script::show(Dialog& d) { present(d, SeenKind::Window); }

void Script::close(Dialog& d) {
    auto it = shown_.find(&d);
    if (it == shown_.end()) return;
    if (auto w = waiting_.find(&d); w != waiting_.end()) {
        missed_.push_back(w->second.expectation->steps_[w->second.next].first);
        waiting_.erase(w);
    }
    seen_[it->second].closed = true;
    if (seen_[it->second].finalDump.empty()) seen_[it->second].finalDump = d.dump();
    shown_.erase(it);
}

void Script::update(Dialog& d) {
    auto it = shown_.find(&d);
    if (it != shown_.end()) seen_[it->second].dump = d.dump();
    auto w = waiting_.find(&d);
    if (w == waiting_.end() || --w->second.left > 0) return;
    const Waiting now = w->second;
    waiting_.erase(w);
    runSteps(*now.expectation, d, now.next, true);
}

int Script::openWindows() const {
    int n = 0;
    for (const auto& [d, at] : shown_)
        if (seen_[at].kind == SeenKind::Window && !seen_[at].closed) ++n;
    return n;
}

bool Script::messageBox(const MessageBox& box) {
    Seen s;
    s.kind = SeenKind::Message;
    s.title = box.title;
    s.helpId = box.helpId;
    s.lines = box.lines;
    s.box = box;
    if (toleratedFor(SeenKind::Message, box.title, box.helpId)) {
        // Shown as long as the screen shows it: a retry behind the notice comes as late
        // as it does for a user.
        std::this_thread::sleep_for(std::chrono::duration<double>(box.wait));
        seen_.push_back(s);
        return true;
    }
    Expected e = take(SeenKind::Message, messageDump(box), box.title, box.helpId);
    seen_.push_back(s);
    e.message->seen_ = seen_.size() - 1;
    if (e.message->check_) e.message->check_();
    return e.message->answer_;
}

std::vector<std::string> Script::fileDialog(const FileDialog& request) {
    Expected e = take(SeenKind::FileDialog, "File dialog at \"" + request.startPath + "\"", request.title, {});
    Seen s;
    s.kind = SeenKind::FileDialog;
    s.title = request.title;
    s.file = request;
    seen_.push_back(s);
    e.picker->seen_ = seen_.size() - 1;
    return e.picker->paths_;
}

void Script::toleratePreviews(std::string title) { toleratedPreviews_.push_back(std::move(title)); }

PreviewAnswer Script::preview(const Preview& p) {
    Seen s;
    s.kind = SeenKind::Preview;
    s.title = p.title;
    s.lines = p.pageTexts;
    const bool expected = next_ < expected_.size() && expected_[next_].kind == SeenKind::Preview &&
                          matches(expected_[next_].preview->match_, p.title, {});
    if (!expected && std::any_of(toleratedPreviews_.begin(), toleratedPreviews_.end(),
                                 [&](const std::string& t) { return matches(t, p.title, {}); })) {
        ++toleratedSeen_;
        seen_.push_back(s);
        return {PreviewAnswer::Closed, {}};
    }
    Expected e = take(SeenKind::Preview, "Preview \"" + p.title + "\"", p.title, {});
    seen_.push_back(s);
    e.preview->seen_ = seen_.size() - 1;
    e.preview->request_ = p;
    e.preview->request_.window = nullptr;
    return e.preview->answer_;
}

std::optional<std::string> Script::fontPicker(const std::string& current) {
    Expected e = take(SeenKind::FontPicker, "Font picker at \"" + current + "\"", {}, {});
    Seen s;
    s.kind = SeenKind::FontPicker;
    s.current = current;
    seen_.push_back(s);
    e.picker->seen_ = seen_.size() - 1;
    return e.picker->font_;
}

}  // namespace ui::headless
