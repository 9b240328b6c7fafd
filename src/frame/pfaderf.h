#pragma once
// The path table editor: the folder of a key changed in place, the table re-indexed and
// every folder variable read again at its regular end.
#include <string>

#include "ui/dialog.h"

namespace veq {

// The named variables of the editor that its callees read and write.
struct Pfaderf {
    std::string anwdf = std::string(8, ' ');   // the key field
    std::string pfaddf = std::string(40, ' ');  // the folder field
    std::string antwort = "J";                  // "Noch eine Eingabe J/N"
    bool softseek = false;                      // a missed seek stops at the next key
};

void pfaderf();

// The key field's validation: the folder of a key the table holds, otherwise the key
// and folder of the row chosen in the browse. Answers true.
bool pfadsuche(Pfaderf& st);

// The browse of the path table in the current work area; true when confirmed.
bool pfadwahl(Pfaderf& st);

// The browse's key handler.
int MyHandlerPFWahl(const ui::Event& e, ui::Dialog& d, ui::Item* oBrowse, Pfaderf& st);

}  // namespace veq
