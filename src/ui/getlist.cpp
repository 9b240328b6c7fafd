#include "ui/getlist.h"

#include "ui/dialog.h"
#include "xb/text.h"

namespace ui {

const char* kindName(ItemKind k) {
    switch (k) {
        case ItemKind::Text: return "Text";
        case ItemKind::Frame: return "Frame";
        case ItemKind::Get: return "Get";
        case ItemKind::Button: return "Button";
        case ItemKind::CheckBox: return "CheckBox";
        case ItemKind::Radio: return "Radio";
        case ItemKind::ListBox: return "ListBox";
        case ItemKind::ComboBox: return "ComboBox";
        case ItemKind::Browse: return "Browse";
        case ItemKind::Memo: return "Memo";
        case ItemKind::TabPage: return "TabPage";
        case ItemKind::Tree: return "Tree";
        case ItemKind::Picture: return "Picture";
        case ItemKind::Progress: return "Progress";
        case ItemKind::Hidden: return "Hidden";
        case ItemKind::Calendar: return "Calendar";
    }
    return "?";
}

bool Item::focusable() const {
    switch (kind) {
        case ItemKind::Get:
        case ItemKind::Button:
        case ItemKind::CheckBox:
        case ItemKind::Radio:
        case ItemKind::ListBox:
        case ItemKind::ComboBox:
        case ItemKind::Browse:
        case ItemKind::Memo:
        case ItemKind::Tree:
        case ItemKind::Calendar:
            return !readOnly;
        default:
            return false;
    }
}

std::string defaultId(std::string_view prefix, std::size_t position) {
    return std::string(prefix) + std::to_string(position);
}

Action ends(int code) {
    return [code](Dialog& d) { d.end(code); };
}

Item& GetList::append(ItemKind kind, double row, double col, double width, double height) {
    Item& it = items_.emplace_back();
    it.kind = kind;
    it.row = row;
    it.col = col;
    it.width = width;
    it.height = height;
    it.id = defaultId(kind == ItemKind::Get ? "GET_" : "ITEM_", items_.size());
    return it;
}

Item& GetList::text(double row, double col, std::string caption) {
    Item& it = append(ItemKind::Text, row, col);
    it.caption = std::move(caption);
    return it;
}

Item& GetList::frame(double row, double col, double width, double height, std::string caption) {
    Item& it = append(ItemKind::Frame, row, col, width, height);
    it.caption = std::move(caption);
    return it;
}

Item& GetList::get(double row, double col, AnchorPtr anchor, std::string picture) {
    Item& it = append(ItemKind::Get, row, col);
    it.anchor = std::move(anchor);
    it.picture = std::move(picture);
    return it;
}

Item& GetList::button(double row, double col, std::string caption, Action action, double width, double height) {
    Item& it = append(ItemKind::Button, row, col, width, height);
    it.caption = std::move(caption);
    it.action = std::move(action);
    return it;
}

Item& GetList::checkBox(double row, double col, std::string caption, AnchorPtr anchor) {
    Item& it = append(ItemKind::CheckBox, row, col);
    it.caption = std::move(caption);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::radio(double row, double col, std::vector<std::string> options, AnchorPtr anchor) {
    Item& it = append(ItemKind::Radio, row, col);
    it.options = std::move(options);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::listBox(double row, double col, double width, double height, std::vector<std::string> options,
                       AnchorPtr anchor) {
    Item& it = append(ItemKind::ListBox, row, col, width, height);
    it.options = std::move(options);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::comboBox(double row, double col, double width, std::vector<std::string> options, AnchorPtr anchor) {
    Item& it = append(ItemKind::ComboBox, row, col, width, 1);
    it.options = std::move(options);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::browse(double row, double col, double width, double height, std::shared_ptr<BrowseSource> source) {
    Item& it = append(ItemKind::Browse, row, col, width, height);
    it.source = std::move(source);
    return it;
}

Item& GetList::memo(double row, double col, double width, double height, AnchorPtr anchor) {
    Item& it = append(ItemKind::Memo, row, col, width, height);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::calendar(double row, double col, double width, double height, AnchorPtr anchor,
                        CalendarLook look) {
    Item& it = append(ItemKind::Calendar, row, col, width, height);
    it.anchor = std::move(anchor);
    it.calendar = std::make_shared<const CalendarLook>(std::move(look));
    return it;
}

Item& GetList::tabPage(double row, double col, double width, double height, std::string caption) {
    Item& it = append(ItemKind::TabPage, row, col, width, height);
    it.caption = std::move(caption);
    return it;
}

Item& GetList::tree(double row, double col, double width, double height, std::vector<TreeNode> nodes) {
    Item& it = append(ItemKind::Tree, row, col, width, height);
    it.nodes = std::move(nodes);
    return it;
}

Item& GetList::picture(double row, double col, double width, double height, std::string file) {
    Item& it = append(ItemKind::Picture, row, col, width, height);
    it.file = std::move(file);
    return it;
}

Item& GetList::progress(double row, double col, double width, double height, double max) {
    Item& it = append(ItemKind::Progress, row, col, width, height);
    it.progressMax = max;
    return it;
}

Item& GetList::hidden(AnchorPtr anchor) {
    Item& it = append(ItemKind::Hidden, 0, 0);
    it.anchor = std::move(anchor);
    return it;
}

Item& GetList::add(Item item) {
    items_.push_back(std::move(item));
    Item& it = items_.back();
    if (it.id.empty()) it.id = defaultId(it.kind == ItemKind::Get ? "GET_" : "ITEM_", items_.size());
    return it;
}

Item* GetList::find(std::string_view id) {
    const std::string want = xb::upper(xb::alltrim(id));
    for (auto& it : items_)
        if (xb::upper(it.id) == want) return &it;
    return nullptr;
}

const Item* GetList::find(std::string_view id) const { return const_cast<GetList*>(this)->find(id); }

}  // namespace ui
