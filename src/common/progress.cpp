/*
 * Drives a progress window through shared DialogState, where a non-empty oProgress marks oDialog
 * as that window. Mode 0 sets both, mode 1 and ProgressCancelled act only while both are set, and
 * mode 2 clears them. _Progress leaves that pair alone and moves a bar in the window its caller
 * passes.
 */
#include "common/progress.h"

#include "data/readgui.h"
#include "state/dialogstate.h"
#include "ui/read.h"

namespace veq {

namespace {
constexpr const char* barId = "PROGRESS";
}

void ProgressBar(int nMode, double nCount, double nMaxCount, std::string_view ctitle, bool cancellable) {
    switch (nMode) {
        case 0: {
            if (!g<DialogState>().oProgress.empty()) {
                if (g<DialogState>().oDialog) g<DialogState>().oDialog->destroy();
                g<DialogState>().oDialog.reset();
                g<DialogState>().oProgress.clear();
            }
            ui::GetList list;
            list.progress(0, 0, 300, 20, nMaxCount).withId(barId).withFont("12.Arial Bold").inPixels();
            if (cancellable)
                list.button(28, 110, "Abbruch", ui::ends(ui::Cancelled), 80, 24).withId("ABBRUCH").inPixels();
            ui::ReadOptions o = dialogOptions();
            o.helpId.clear();
            o.returnAtOnce = true;
            o.after = ui::ReadOptions::After::HandBack;
            o.handBack = &g<DialogState>().oDialog;
            ui::read(list, {}, std::move(o));
            // The id is set only if the read handed a window back; otherwise modes 1 and 2 and
            // ProgressCancelled find nothing to act on.
            if (g<DialogState>().oDialog) g<DialogState>().oProgress = barId;
            break;
        }
        case 1:
            if (g<DialogState>().oDialog && !g<DialogState>().oProgress.empty())
                g<DialogState>().oDialog->setProgress(g<DialogState>().oProgress, nCount, nMaxCount, std::string(ctitle));
            break;
        case 2:
            // The window is closed, not only forgotten: nothing could reach it afterwards.
            if (!g<DialogState>().oProgress.empty()) {
                if (g<DialogState>().oDialog) g<DialogState>().oDialog->destroy();
                g<DialogState>().oDialog.reset();
                g<DialogState>().oProgress.clear();
            }
            break;
        default:
            break;
    }
}

bool ProgressCancelled() {
    const auto& d = g<DialogState>().oDialog;
    // Mode 2 clears the state read here, so ask before closing the window; afterwards the answer
    // is false.
    return d && !g<DialogState>().oProgress.empty() && d->ended() && !d->confirmed();
}

void _Progress(const ProgressRef* oProgress, std::optional<double> nMax) {
    if (!oProgress) return;
    // Counts even when the reference holds no dialog, and is not reset here, so a later bar
    // continues from the number already reached.
    g<DialogState>().nCount += 1;
    if (oProgress->dialog) oProgress->dialog->setProgress(oProgress->id, g<DialogState>().nCount, nMax.value_or(0));
}

}  // namespace veq
