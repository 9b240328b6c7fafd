/*
 * Keeps the main window's menu tree, actions, title and status, and tells the front end after a
 * change. Menu items and actions are stored apart and meet only through their id, so either may be
 * added first; invoke brings them together when an item is chosen.
 */
#include "ui/mainwindow.h"

#include "ui/backend.h"

#include <stdexcept>

namespace ui {

namespace {
// Searches depth first, so the first of several equal ids wins. Items without an id, such as
// separators, never match, but their subitems are still searched.
MenuItem* findIn(std::vector<MenuItem>& items, std::string_view id) {
    for (auto& it : items) {
        if (!it.id.empty() && it.id == id) return &it;
        if (MenuItem* sub = findIn(it.items, id)) return sub;
    }
    return nullptr;
}
}  // namespace

// Without a backend the change is only stored, so menus can be built before a front end exists.
void MainWindow::changed() {
    if (hasBackend()) backend().mainWindowChanged(*this);
}

Menu* MainWindow::findMenu(std::string_view id) {
    for (auto& m : menus_)
        if (m.id == id) return &m;
    return nullptr;
}

Menu& MainWindow::addMenu(std::string id, std::string caption) {
    menus_.push_back(Menu{std::move(id), std::move(caption), {}});
    changed();
    return menus_.back();
}

// A menu takes precedence over an item with the same id. The returned reference lasts only until
// the same list grows again, since appending can move its elements.
MenuItem& MainWindow::addItem(std::string_view menuId, std::string id, std::string caption) {
    MenuItem item;
    item.id = std::move(id);
    item.caption = std::move(caption);
    Menu* m = findMenu(menuId);
    if (m) {
        m->items.push_back(std::move(item));
        changed();
        return m->items.back();
    }
    // A submenu: the parent is an item.
    MenuItem* parent = findItem(menuId);
    if (!parent) throw std::invalid_argument("no menu " + std::string(menuId));
    parent->items.push_back(std::move(item));
    changed();
    return parent->items.back();
}

// An unknown id adds nothing and, unlike in addItem, throws nothing.
void MainWindow::addSeparator(std::string_view menuId) {
    if (Menu* m = findMenu(menuId)) m->items.push_back(MenuItem{});
    else if (MenuItem* parent = findItem(menuId)) parent->items.push_back(MenuItem{});
    changed();
}

MenuItem* MainWindow::findItem(std::string_view id) {
    for (auto& m : menus_)
        if (MenuItem* it = findIn(m.items, id)) return it;
    return nullptr;
}

// Registering an id again replaces its action.
void MainWindow::registerAction(std::string id, ActionFn fn) {
    actions_[std::move(id)] = std::move(fn);
    changed();
}

bool MainWindow::registered(std::string_view id) const { return actions_.find(id) != actions_.end(); }

bool MainWindow::enabled(std::string_view id) {
    MenuItem* it = findItem(id);
    return it && it->enabled && menusEnabled_ && registered(id);
}

void MainWindow::setEnabled(std::string_view id, bool on) {
    if (MenuItem* it = findItem(id)) it->enabled = on;
    changed();
}

// The switch is separate from the items' own flags, so enableMenus brings back each item's earlier
// state.
void MainWindow::disableMenus() {
    menusEnabled_ = false;
    changed();
}

void MainWindow::enableMenus() {
    menusEnabled_ = true;
    changed();
}

bool MainWindow::invoke(std::string_view id) {
    if (!enabled(id)) return false;
    // The lookup can't miss here, because enabled has already checked that the id is registered.
    auto fn = actions_.find(id)->second;  // a copy: the action may register others
    fn();
    return true;
}

void MainWindow::setTitle(std::string t) {
    title_ = std::move(t);
    changed();
}

void MainWindow::setStatus(std::string text) {
    status_ = std::move(text);
    changed();
}

}  // namespace ui
