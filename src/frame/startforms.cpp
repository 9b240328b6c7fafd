/*
 * Runs the upgrade of the installed forms and turns its outcome into at most one message; a
 * std::exception thrown on the way is reported here and does not stop the start.
 */
#include "frame/startforms.h"

#include <exception>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "print/installforms.h"
#include "state/messages.h"

namespace veq {

void formsUpToDateAtStart() {
    try {
        const FormsUpgrade forms = upgradeInstalledForms();
        if (forms.withoutNote.empty()) return;
        std::vector<std::string> lines = {"Diesen Rechnungsformularen fehlt der Hinweis einer Rechnung ohne Umsatzsteuer;",
                                          "sie haben keinen Abschnitt der Summen, hinter den er käme:"};
        for (const std::string& f : forms.withoutNote) lines.push_back(f);
        // The line count follows the list: two lines of text and three forms give 5.
        nbox(g<Messages>().wz1, "H9999", static_cast<double>(lines.size()), lines);
    } catch (const std::exception& e) {
        nbox(g<Messages>().wz1, "H9999", 3,
             {"Formulare nicht auf den neuen Stand gebracht", e.what(),
              "Die Ausdrucke drucken mit den Formularen, wie sie sind."});
    }
}

}  // namespace veq
