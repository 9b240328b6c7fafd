#pragma once
// The main menu bar: seven top menus with their submenus and items, built once at the
// start over the main window model. Items reach their functions through the registry
// of actions by name; an item whose function is not there is shown disabled.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/mainwindow.h"

namespace veq {

// How an item runs its function.
enum class ItemKind {
    Framed,   // disableMenu, the function, enableMenu
    Program,  // the outside program of a position of the program list, menus left enabled
    End,      // ende, without the frame
};

// What an item of the bar runs; the item's id is the key.
struct MenuEntry {
    std::string caption;
    std::string function;  // registry name ("artierf", "reorg(.F.)"); "progstart" for programs
    ItemKind kind = ItemKind::Framed;
    int position = 0;      // program items: the position of the program list
};

// The top-menu variables: the ids of the top menus that were built (`mnProg` stays
// empty without programs), and what every item runs.
struct MenuBar {
    std::string mnStamm, mnBearbeiten, mnAusdrucke, mnDienstprog, mnUebernahme, mnProg, mnEnde;
    std::map<std::string, MenuEntry, std::less<>> entries;
};
MenuBar& menuBar();

// Builds the whole bar into `oMenubar` (which must be empty) from the firm switch, the
// test switches, the debtor table of `faktpfad` and the program list.
void erzeugeMenuSystem(ui::MainWindow& oMenubar);

// Builds the bar anew into the main window after the program list changed: the title
// is kept, and the menus stay disabled while the action that asked for it runs.
void rebuildMenuBar();

// The caption of the labour-time import of "~Übernahme".
inline constexpr std::string_view kArbeitszeitenCaption = "~Zeitkatalog - Arbeitszeiten";

}  // namespace veq
