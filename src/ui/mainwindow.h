#pragma once
// The main window as a model: the menu bar with its menus and items (each with an id),
// which items are enabled, the start page and the status line. Subsystems register
// the action of a menu item by its id; an item without a registered action is shown
// disabled and does nothing.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct MenuItem {
    std::string id;                 // empty for a separator
    std::string caption;            // "~Dateistruktur ändern": "~" marks the hot letter
    bool enabled = true;            // the item's own switch; see MainWindow::enabled
    std::vector<MenuItem> items;    // a submenu when not empty
    bool separator() const { return id.empty() && items.empty(); }
};

struct Menu {
    std::string id;
    std::string caption;
    std::vector<MenuItem> items;
};

class MainWindow {
public:
    using ActionFn = std::function<void()>;

    Menu& addMenu(std::string id, std::string caption);
    MenuItem& addItem(std::string_view menuId, std::string id, std::string caption);
    void addSeparator(std::string_view menuId);
    const std::vector<Menu>& menus() const { return menus_; }
    MenuItem* findItem(std::string_view id);

    // Actions by item id; a later registration replaces an earlier one.
    void registerAction(std::string id, ActionFn fn);
    bool registered(std::string_view id) const;
    // The item's switch, the menus' switch and a registered action: all three enable it.
    bool enabled(std::string_view id);
    void setEnabled(std::string_view id, bool on);
    // All menus at once, while an action runs.
    void disableMenus();
    void enableMenus();
    bool menusEnabled() const { return menusEnabled_; }
    // Runs the action of an enabled item; false when the item is disabled or unknown.
    bool invoke(std::string_view id);

    void setTitle(std::string t);
    const std::string& title() const { return title_; }
    void setStatus(std::string text);
    const std::string& status() const { return status_; }
    // The start page: shown in the window while no action runs.
    void setStartPage(ActionFn page) { startPage_ = std::move(page); }
    void showStartPage() { if (startPage_) startPage_(); }

private:
    void changed();
    Menu* findMenu(std::string_view id);

    std::vector<Menu> menus_;
    std::map<std::string, ActionFn, std::less<>> actions_;
    bool menusEnabled_ = true;
    std::string title_, status_;
    ActionFn startPage_;
};

}  // namespace ui
