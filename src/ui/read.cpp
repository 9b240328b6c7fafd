/*
 * Runs an entry list as a modal dialog and keeps the state that reads share: the last key, the key
 * hook, the type-ahead queue, the stack of running dialogs and a window left standing. read feeds
 * queued keys to the dialog first and enters the front end's loop only if they did not end it.
 */
#include "ui/read.h"

#include <deque>

#include "ui/backend.h"

namespace ui {

namespace {
int& lastKeyRef() {
    static int k = 0;
    return k;
}
// The window a read kept without handing it back stays up until the next read opens.
std::shared_ptr<Dialog>& orphan() {
    static std::shared_ptr<Dialog> d;
    return d;
}
std::vector<Dialog*>& running() {
    static std::vector<Dialog*> stack;
    return stack;
}
// Keeps a dialog on the running stack for the length of its read.
class Running {
public:
    // Reads nest when an action opens another one; the destructor pops even when an exception
    // leaves the read.
    explicit Running(Dialog* d) { running().push_back(d); }
    ~Running() { running().pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
std::deque<int>& queue() {
    static std::deque<int> q;
    return q;
}
KeyHook& keyHookRef() {
    static KeyHook hook;
    return hook;
}

}  // namespace

Dialog* runningDialog() { return running().empty() ? nullptr : running().back(); }

int lastKey() { return lastKeyRef(); }
void setLastKey(int code) { lastKeyRef() = code; }
void setKeyHook(KeyHook hook) { keyHookRef() = std::move(hook); }
const KeyHook& keyHook() { return keyHookRef(); }

void keyboard(const std::vector<int>& codes) { queue().insert(queue().end(), codes.begin(), codes.end()); }
void keyboard(int code) { queue().push_back(code); }
void clearTypeAhead() { queue().clear(); }
bool typeAheadEmpty() { return queue().empty(); }
int nextTypeAhead() {
    if (queue().empty()) return 0;
    const int k = queue().front();
    queue().pop_front();
    return k;
}

bool read(GetList& list, std::string title, ReadOptions options) {
    Backend& be = backend();
    // Moving the pointer out empties the slot before the old window is destroyed.
    if (auto old = std::move(orphan())) old->destroy();
    // These are copied now because `options` is moved into the dialog below.
    const auto after = options.after;
    auto* handBack = options.handBack;
    const bool atOnce = options.returnAtOnce;
    auto dlg = std::make_shared<Dialog>(std::move(list), std::move(title), std::move(options));
    // A moved-from list has no guaranteed content; clearing makes it surely empty for the caller.
    list.clear();

    Running guard(dlg.get());
    try {
        dlg->open();
        if (atOnce) {
            be.show(*dlg);
            dlg->setShown(true);
            if (handBack) *handBack = dlg;
            return false;
        }
        while (!dlg->ended() && !typeAheadEmpty()) dlg->key(nextTypeAhead());
        if (!dlg->ended()) be.run(*dlg);
        // The front end may return with the dialog still open; it is then abandoned, so the result
        // below is read from an ended dialog.
        if (!dlg->ended()) dlg->abandon();
    } catch (...) {
        dlg->abandon();
        be.close(*dlg);
        throw;
    }

    const bool ok = dlg->confirmed();
    if (after == ReadOptions::After::Destroy) {
        be.close(*dlg);
    } else {
        dlg->setShown(true);
        // HandBack without a pointer to fill is treated like Keep, so the window still has an
        // owner.
        if (after == ReadOptions::After::HandBack && handBack) *handBack = dlg;
        else orphan() = dlg;
    }
    return ok;
}

}  // namespace ui
