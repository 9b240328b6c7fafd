#include "maintenance/reorgdialogs.h"

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* kTitle = "Reorganisation der Datenbank";

void frameTexts(const std::string& t1, const std::string& t2) {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = t1;
    w.w_rahmtext2 = t2;
}

}  // namespace

bool askRunQuestions(bool isnorm, RunAnswers& answers) {
    frameTexts("Neuaufbau der Indexdateien für alle Stammdateien", "und die Auftragsdateien");
    g<DialogState>().wnr = "H3000";
    const double hz = g<Workstation>().hz;
    if (isnorm) answers.antwort = "N";
    ui::GetList list;
    frameTop(list);
    if (!isnorm) {
        list.text(10, 5, "Stammdateien reorganisieren J/N    ");
        list.get(10 + hz, 41, ui::anchor(answers.antwort, "antwort"), "!").withValid(oneOf(answers.antwort, "JN"));
    }
    const double row = isnorm ? 14.5 : 17.5;
    list.text(row, 5, "Artikelsuchdatei aktualisieren J/N  ");
    list.get(row + hz, 41, ui::anchor(answers.santwort, "santwort"), "!").withValid(oneOf(answers.santwort, "JN"));
    frameButtons(list);
    return ReadGui(list, kTitle);
}

bool askYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
              std::string answer) {
    g<DialogState>().wnr = helpId;
    frameTexts("Reorganisation der Datenbank", "");
    ui::GetList list;
    frameTop(list);
    double row = 9;
    for (const std::string& l : lines) list.text(row++, 5, l);
    list.text(row + 1, 5, question);
    list.get(row + 1 + g<Workstation>().hz, 5 + xb::len(question) + 2, ui::anchor(answer, "antwort"), "!")
        .withValid(oneOf(answer, "JN"));
    frameButtons(list);
    return ReadGui(list, kTitle) && answer == "J";
}

void showSummary(const std::vector<std::string>& lines) {
    g<DialogState>().wnr = "H3005";
    frameTexts("Bericht der Reorganisation", "");
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    ui::GetList list;
    frameTop(list);
    list.memo(8, 5, 110, 14, ui::anchor(text, "bericht")).withReadOnly();
    frameButtons(list);
    ReadGui(list, kTitle);
}

}  // namespace veq
