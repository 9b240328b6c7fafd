#pragma once
// The front end of the tests. A test scripts what the user does: which dialog it
// expects next (by title or help id) and what it types, ticks, chooses and presses
// there; which message window comes (by help id); what the file dialog and the font
// picker answer. Whatever comes that the script did not expect fails the test with a
// dump of what was shown. Every dialog, window and message is recorded in order.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/calendar.h"
#include "ui/dialog.h"

namespace ui::headless {

// The script and what was shown disagree; what() holds the dump.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SeenKind { Dialog, Window, Message, FileDialog, FontPicker, Preview };

// One thing the front end was asked to show.
struct Seen {
    SeenKind kind = SeenKind::Dialog;
    std::string title;
    std::string helpId;
    std::vector<std::string> lines;  // message lines, as passed; a preview's page texts
    MessageBox box;                  // messages: the whole request
    FileDialog file;                 // file dialogs: the request
    std::string current;             // font picker: the font it started from
    std::string dump;                // dialogs: as they opened; updated while shown
    std::string finalDump;           // dialogs: as they ended
    int endCode = 0;                 // dialogs: how they ended
    bool closed = false;             // windows: taken off the screen
};

class Script;
class PreviewExpectation;

// What the test does in one expected dialog, step by step.
class DialogExpectation {
public:
    // Focus the field (bound name, id, caption or the label before it), replace its
    // entry and type the text key by key.
    DialogExpectation& type(std::string field, std::string text);
    // Type at the cursor without clearing the entry first.
    DialogExpectation& keys(std::string field, std::string text);
    DialogExpectation& key(int code);  // to whatever has the focus
    DialogExpectation& focus(std::string field);
    DialogExpectation& tick(std::string box, bool on = true);
    DialogExpectation& choose(std::string item, std::string option);
    DialogExpectation& choose(std::string item, int position);
    DialogExpectation& chooseRow(std::string browse, long row);
    DialogExpectation& editCell(std::string browse, int column, xb::Value v);
    // A day clicked in a calendar, and a click on one of its navigation buttons.
    DialogExpectation& chooseDate(std::string calendar, xb::Date day);
    DialogExpectation& step(std::string calendar, CalendarStep step);
    DialogExpectation& popup(std::string field);
    DialogExpectation& press(std::string button);
    // Fails unless the focus is on that field (after a rule refused a value, say).
    DialogExpectation& expectFocus(std::string field);
    // Any look at the running dialog.
    DialogExpectation& check(std::function<void(Dialog&)> fn);
    // A window shown without waiting: the steps after this one run when the window has
    // been updated `updates` times more (a click on "Abbruch" while a run goes on).
    DialogExpectation& afterUpdates(int updates);
    // The record of this dialog once it was shown.
    const Seen& seen() const;

private:
    friend class Script;
    DialogExpectation(Script& s, SeenKind kind, std::string match) : script_(s), kind_(kind), match_(std::move(match)) {}
    using Step = std::function<void(Dialog&)>;
    DialogExpectation& add(std::string what, Step s);

    Script& script_;
    SeenKind kind_;
    std::string match_;
    std::vector<std::pair<std::string, Step>> steps_;
    std::map<std::size_t, int> waits_;  // step index: the updates to wait for before it
    std::optional<std::size_t> seen_;
};

class MessageExpectation {
public:
    MessageExpectation& answer(bool yes) { answer_ = yes; return *this; }
    // Runs `fn` while the message stands, before it is answered: what another
    // workstation does while the user reads it.
    MessageExpectation& check(std::function<void()> fn) { check_ = std::move(fn); return *this; }
    const Seen& seen() const;
    const std::vector<std::string>& lines() const { return seen().lines; }

private:
    friend class Script;
    MessageExpectation(Script& s, std::string helpId) : script_(s), match_(std::move(helpId)) {}
    Script& script_;
    std::string match_;
    bool answer_ = true;
    std::function<void()> check_;
    std::optional<std::size_t> seen_;
};

class PickerExpectation {
public:
    PickerExpectation& answer(std::vector<std::string> paths) { paths_ = std::move(paths); return *this; }
    PickerExpectation& answer(std::string font) { font_ = std::move(font); return *this; }
    PickerExpectation& cancel() { paths_.clear(); font_.reset(); return *this; }
    const Seen& seen() const;

private:
    friend class Script;
    PickerExpectation(Script& s, SeenKind kind) : script_(s), kind_(kind) {}
    Script& script_;
    SeenKind kind_;
    std::vector<std::string> paths_;
    std::optional<std::string> font_;
    std::optional<std::size_t> seen_;
};

// A printout's screen preview, by its title (an empty text takes any), and what the
// user does there: close it (the default), cancel, print or save it as a PDF file.
class PreviewExpectation {
public:
    PreviewExpectation& close() { answer_ = {PreviewAnswer::Closed, {}}; return *this; }
    PreviewExpectation& cancel() { answer_ = {PreviewAnswer::Cancelled, {}}; return *this; }
    PreviewExpectation& print() { answer_ = {PreviewAnswer::Print, {}}; return *this; }
    PreviewExpectation& savePdf(std::string file) { answer_ = {PreviewAnswer::SavePdf, std::move(file)}; return *this; }
    const Seen& seen() const;
    const Preview& request() const { return request_; }

private:
    friend class Script;
    PreviewExpectation(Script& s, std::string title) : script_(s), match_(std::move(title)) {}
    Script& script_;
    std::string match_;
    PreviewAnswer answer_;
    Preview request_;
    std::optional<std::size_t> seen_;
};

class Script : public Backend {
public:
    // Installs itself as the front end; the destructor puts the previous one back.
    Script();
    ~Script() override;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // The next modal dialog, by its title or help id (compared trimmed, without regard
    // to case; an empty text takes any).
    DialogExpectation& dialog(std::string titleOrHelpId);
    // The next window shown without waiting (waiting and progress windows).
    DialogExpectation& window(std::string titleOrHelpId = {});
    MessageExpectation& message(std::string helpId);
    PickerExpectation& fileDialog();
    PickerExpectation& fontPicker();
    PreviewExpectation& preview(std::string title = {});

    // Dialogs of this title or help id, wherever they come unless one is expected next,
    // are recorded and answered by the returned expectation's steps; messages of the
    // help id passed to tolerateMessages are confirmed the same way, after their display
    // time: what a script can't foresee, such as a table that another workstation holds
    // at that moment.
    // `toleratedSeen` counts those that came.
    DialogExpectation& tolerate(std::string titleOrHelpId);
    void tolerateMessages(std::string helpId);
    // Previews of this title, wherever they come unless one is expected next, are
    // recorded and closed (a printout that only some outcomes of an action show).
    void toleratePreviews(std::string title);
    int toleratedSeen() const { return toleratedSeen_; }

    const std::vector<Seen>& record() const { return seen_; }
    // Every expectation was met.
    // Every expectation was met, and no window closed before its waiting steps ran.
    bool done() const { return next_ == expected_.size() && waiting_.empty() && missed_.empty(); }
    // Throws Failure naming what was expected and never came.
    void verify() const;
    // The whole record as text.
    std::string transcript() const;
    // Tones asked for (hertz, duration), and the printer's answer.
    const std::vector<std::pair<int, int>>& tones() const { return tones_; }
    void setPrinterReady(bool ready) { printerReady_ = ready; }
    int openWindows() const;

    // Backend
    void run(Dialog& dialog) override;
    void show(Dialog& dialog) override;
    void close(Dialog& dialog) override;
    void update(Dialog& dialog) override;
    bool messageBox(const MessageBox& box) override;
    std::vector<std::string> fileDialog(const FileDialog& request) override;
    std::optional<std::string> fontPicker(const std::string& current) override;
    void tone(int hertz, int duration) override { tones_.emplace_back(hertz, duration); }
    bool printerReady() override { return printerReady_; }
    PreviewAnswer preview(const Preview& p) override;

private:
    friend class DialogExpectation;
    friend class MessageExpectation;
    friend class PickerExpectation;
    friend class PreviewExpectation;
    struct Expected {
        SeenKind kind;
        DialogExpectation* dialog = nullptr;
        MessageExpectation* message = nullptr;
        PickerExpectation* picker = nullptr;
        PreviewExpectation* preview = nullptr;
    };
    // The next expectation, which must be of `kind`; otherwise a failure with `shown`.
    Expected take(SeenKind kind, const std::string& shown, const std::string& title, const std::string& helpId);
    [[noreturn]] void fail(const std::string& what) const;
    // The tolerated expectation that takes what came, unless the next expected does.
    DialogExpectation* toleratedFor(SeenKind kind, const std::string& title, const std::string& helpId);
    // Runs the steps of `e` from `from` on, until one waits for updates of the window.
    // `resumed`: the step at `from` has had its wait.
    void runSteps(DialogExpectation& e, Dialog& d, std::size_t from = 0, bool resumed = false);
    std::size_t present(Dialog& d, SeenKind kind);

    Backend* previous_ = nullptr;
    std::deque<DialogExpectation> dialogs_;
    std::deque<MessageExpectation> messages_;
    std::deque<PickerExpectation> pickers_;
    std::deque<PreviewExpectation> previews_;
    std::vector<Expected> expected_;
    std::size_t next_ = 0;
    std::vector<Seen> seen_;
    std::map<const Dialog*, std::size_t> shown_;
    // Shown windows whose remaining steps wait for updates: next step, updates left.
    struct Waiting {
        DialogExpectation* expectation;
        std::size_t next;
        int left;
    };
    std::map<const Dialog*, Waiting> waiting_;
    std::vector<std::string> missed_;  // windows closed before their waiting steps ran
    std::vector<std::pair<int, int>> tones_;
    bool printerReady_ = true;
    std::deque<DialogExpectation> tolerated_;
    std::vector<std::string> toleratedPreviews_;
    int toleratedSeen_ = 0;
};

// The item of a dialog that a test names: its id, its bound variable or field, its own
// caption, or the label text standing left of it on its row; nullptr when none.
Item* findItem(Dialog& d, const std::string& name);

}  // namespace ui::headless
