/*
 * Builds the windows of the reorganisation run, each as a GetList that is filled with texts and
 * fields and handed to `ReadGui`. The fields are anchored to the caller's variables or to locals,
 * so an answer arrives in place and the return value only tells whether the window was confirmed.
 * Help id and frame texts are not parameters of the list but shared state in DialogState and
 * Workstation, set before the window is built.
 */
#include "maintenance/reorgdialogs.h"

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* kReorgTitle = "Reorganisation der Datenbank";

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
    // The first member is "N" and the others take their defaults, also "N": a short run discards
    // whatever the caller had put in and can only switch on the search files below.
    if (isnorm) answers = RunAnswers{"N"};
    struct Question {
        double row;
        const char* label;
        std::string* answer;
        const char* name;
        bool inShortRun;  // the label is shown in a short run too, without its field
    };
    const Question questions[] = {
        {10, "Stammdateien reorganisieren J/N    ", &answers.antwort, "antwort", false},
        {11.5, "Artikeldateien reorganisieren J/N  ", &answers.aantwort, "aantwort", true},
        {13, "Dimensionstexte reorganisieren J/N ", &answers.dantwort, "dantwort", true},
        {14.5, "Rabattgruppen prüfen J/N           ", &answers.rantwort, "rantwort", false},
        {16, "Doppelte Artikel eliminieren J/N   ", &answers.doppel, "doppel", false},
        {19, "Auftragsdateien reorganisieren J/N  ", &answers.aufantwort, "aufantwort", false},
    };
    ui::GetList list;
    frameTop(list);
    for (const Question& q : questions) {
        if (isnorm && !q.inShortRun) continue;
        list.text(q.row, 5, q.label);
        // The answer is edited through the pointer in the table, so `answers` has to outlive the
        // `ReadGui` call.
        if (!isnorm) list.get(q.row + hz, 41, ui::anchor(*q.answer, q.name), "!").withValid(oneOf(*q.answer, "JN"));
    }
    // A full run puts this question in the gap the table leaves between rows 16 and 19; a short
    // run, whose last label is at row 13, moves it up to 14.5.
    const double row = isnorm ? 14.5 : 17.5;
    list.text(row, 5, "Artikelsuchdatei aktualisieren J/N  ");
    list.get(row + hz, 41, ui::anchor(answers.santwort, "santwort"), "!").withValid(oneOf(answers.santwort, "JN"));
    frameButtons(list);
    return ReadGui(list, kReorgTitle);
}

// `datei1` and `datei2` are both proposal and result. Neither help id nor frame texts are set
// here, so those of the window before stay in force.
bool askJobRange(const RunAnswers& answers, double& datei1, double& datei2) {
    const double hz = g<Workstation>().hz;
    ui::GetList list;
    frameTop(list);
    // The answers given, for a look while the jobs are rewritten.
    const std::pair<double, std::pair<const char*, const std::string*>> shown[] = {
        {10, {"Stammdateien reorganisieren J/N    ", &answers.antwort}},
        {11.5, {"Artikeldateien reorganisieren J/N  ", &answers.aantwort}},
        {13, {"Dimensionstexte reorganisieren J/N ", &answers.dantwort}},
        {14.5, {"Rabattgruppen prüfen J/N           ", &answers.rantwort}},
        {16, {"Doppelte Artikel eliminieren J/N   ", &answers.doppel}},
        {17.5, {"Artikelsuchdatei aktualisieren J/N  ", &answers.santwort}},
        {19, {"Auftragsdateien reorganisieren J/N  ", &answers.aufantwort}},
    };
    for (const auto& [row, q] : shown) {
        // Plain text and no field: the answers can be read here but no longer changed. The rows
        // match those of the full run's questions.
        list.text(row, 5, q.first);
        list.text(row, 41, *q.second + "    ");
    }
    list.text(21, 5, "Eingabe erster  Auftrag   ");
    list.get(21 + hz, 30, ui::anchor(datei1, "datei1"), "99999");
    list.text(21, 45, "Eingabe letzter Auftrag");
    list.get(21 + hz, 75, ui::anchor(datei2, "datei2"), "99999");
    frameButtons(list);
    return ReadGui(list, kReorgTitle);
}

bool askYesNo(const std::string& helpId, const std::vector<std::string>& lines, const std::string& question,
              std::string answer) {
    // `answer` is a copy, so the caller's proposal is left alone and the field has a variable that
    // lives as long as the window.
    g<DialogState>().wnr = helpId;
    frameTexts("Reorganisation der Datenbank", "");
    ui::GetList list;
    frameTop(list);
    double row = 9;
    for (const std::string& l : lines) list.text(row++, 5, l);
    // One blank row separates the question from the lines: a single line stands at row 9 and the
    // question at 11, two lines push it to 12. The field follows two columns after the question's
    // text.
    list.text(row + 1, 5, question);
    list.get(row + 1 + g<Workstation>().hz, 5 + xb::len(question) + 2, ui::anchor(answer, "antwort"), "!")
        .withValid(oneOf(answer, "JN"));
    frameButtons(list);
    // The window has to be read before `answer` is compared. A cancelled window counts as no, even
    // where "J" was proposed.
    return ReadGui(list, kReorgTitle) && answer == "J";
}

void showSummary(const std::vector<std::string>& lines) {
    g<DialogState>().wnr = "H3005";
    frameTexts("Bericht der Reorganisation", "");
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    ui::GetList list;
    frameTop(list);
    // The memo is bound to the local `text`, which must stay alive until `ReadGui` returns; how
    // the window is closed makes no difference.
    list.memo(8, 5, 110, 14, ui::anchor(text, "bericht")).withReadOnly();
    frameButtons(list);
    ReadGui(list, kReorgTitle);
}

}  // namespace veq
