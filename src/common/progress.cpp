#include "common/progress.h"

#include "data/readgui.h"
#include "frame/globals.h"
#include "ui/read.h"

namespace veq {

namespace {
constexpr const char* barId = "PROGRESS";
}

void ProgressBar(int nMode, double nCount, double nMaxCount, std::string_view ctitle) {
    Globals& gl = g();
    switch (nMode) {
        case 0: {
            if (!gl.oProgress.empty()) {
                if (gl.oDialog) gl.oDialog->destroy();
                gl.oDialog.reset();
                gl.oProgress.clear();
            }
            ui::GetList list;
            list.progress(0, 0, 300, 20, nMaxCount).withId(barId).withFont("12.Arial Bold").inPixels();
            ui::ReadOptions o = dialogOptions();
            o.helpId.clear();
            o.returnAtOnce = true;
            o.after = ui::ReadOptions::After::HandBack;
            o.handBack = &gl.oDialog;
            ui::read(list, {}, std::move(o));
            if (gl.oDialog) gl.oProgress = barId;
            break;
        }
        case 1:
            if (gl.oDialog && !gl.oProgress.empty())
                gl.oDialog->setProgress(gl.oProgress, nCount, nMaxCount, std::string(ctitle));
            break;
        case 2:
            // The window is closed, not only forgotten: nothing could reach it afterwards.
            if (!gl.oProgress.empty()) {
                if (gl.oDialog) gl.oDialog->destroy();
                gl.oDialog.reset();
                gl.oProgress.clear();
            }
            break;
        default:
            break;
    }
}

void _Progress(const ProgressRef* oProgress, std::optional<double> nMax) {
    if (!oProgress) return;
    Globals& gl = g();
    gl.nCount += 1;
    if (oProgress->dialog) oProgress->dialog->setProgress(oProgress->id, gl.nCount, nMax.value_or(0));
}

}  // namespace veq
