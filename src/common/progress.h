#pragma once
// Progress of a long run: a window of its own (ProgressBar) or one step on the bar of
// a window the caller built (_Progress).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Dialog;
}

namespace veq {

// A progress bar in a shown window: the window and the bar's id.
struct ProgressRef {
    std::shared_ptr<ui::Dialog> dialog;
    std::string id;
};

// nMode 0 opens the window with a bar of maximum nMaxCount (an open one is destroyed
// first), 1 moves the bar to nCount of nMaxCount with the caption ctitle, 2 ends the
// window; any other mode does nothing. `cancellable` (mode 0): the window carries an
// "Abbruch" button, which the run looks at between its steps (ProgressCancelled).
void ProgressBar(int nMode, double nCount = 0, double nMaxCount = 0, std::string_view ctitle = {},
                 bool cancellable = false);
// Whether the user pressed "Abbruch" (or Esc, or closed the window) in the open window
// of ProgressBar since it opened; false when no window is open.
bool ProgressCancelled();

// One step on the caller's bar; without a bar nothing happens. The steps count on for
// the whole run.
void _Progress(const ProgressRef* oProgress = nullptr, std::optional<double> nMax = {});

}  // namespace veq
