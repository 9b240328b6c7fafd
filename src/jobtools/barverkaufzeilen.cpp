/*
 * Lets the lines through unless bvt is set in the document context; otherwise a message names what
 * is refused and the answer is false.
 */
#include "jobtools/barverkaufzeilen.h"

#include "common/nbox.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"

namespace veq {

bool imBarverkaufErlaubt(const std::string& was) {
    if (!g<DocumentContext>().bvt) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Im Barverkauf ist " + was + " möglich",
          "Der Beleg weist nur Artikel und Texte aus: bitte den Preis der Zeilen ändern"});
    return false;
}

}  // namespace veq
