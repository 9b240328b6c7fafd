#pragma once
// Running an entry list: ui::read shows it modally on the current front end; the last
// key of a read and the type-ahead queue that the next read consumes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace ui {

// Runs the list as a dialog titled `title` and answers whether it was confirmed (end
// code 6) rather than cancelled (5). The items move into the dialog: the list is
// empty afterwards. With `returnAtOnce` the window is shown and the read answers false
// at once; with After::HandBack the window stays and goes to `*options.handBack`;
// with After::Keep it stays until the next read opens. Keys in the type-ahead queue go
// to the dialog first: a dialog they end never waits on the front end.
bool read(GetList& list, std::string title, ReadOptions options);

// The innermost dialog whose read is running (nullptr outside every read): rules and
// actions reach it to refresh its fields or move its focus.
Dialog* runningDialog();

// The last key a dialog received (0 before any).
int lastKey();
void setLastKey(int code);

// Keys the program handles in every dialog before the dialog sees them (help, notes,
// re-index …): the hook answers true when it took the key.
using KeyHook = std::function<bool(int code)>;
void setKeyHook(KeyHook hook);
const KeyHook& keyHook();

// Keys the next read takes before it waits for the user, as the old keyboard buffer did.
void keyboard(const std::vector<int>& codes);
void keyboard(int code);
void clearTypeAhead();
bool typeAheadEmpty();
// The next key of the queue, or 0 when it is empty.
int nextTypeAhead();

}  // namespace ui
