#include "ui/dialog.h"

#include <sstream>

#include "ui/backend.h"
#include "ui/browse.h"
#include "ui/calendar.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/memoedit.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace ui {

Dialog::Dialog(GetList items, std::string title, ReadOptions options)
    : items_(std::move(items)), title_(std::move(title)), options_(std::move(options)) {}

Dialog::~Dialog() {
    if (shown_ && hasBackend()) backend().close(*this);
}

int Dialog::indexOf(const Item& it) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (&items_[i] == &it) return static_cast<int>(i);
    return -1;
}

bool Dialog::enterable(const Item& it) const { return it.focusable() && (!it.when || it.when()); }

void Dialog::open() {
    for (auto& it : items_) {
        if (it.anchor && it.anchor->isRecordField()) it.anchor->snapshot();
        refresh(it);
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (enterable(items_[i])) {
            enter(static_cast<int>(i));
            break;
        }
    if (options_.start) options_.start(*this);
}

void Dialog::refresh(Item& it) {
    if (!it.anchor) return;
    if (it.kind == ItemKind::Get || it.kind == ItemKind::Memo || it.kind == ItemKind::ComboBox) {
        it.buffer = entry::format(it);
        it.changed = false;
        it.selectionAnchor = -1;
    }
}

void Dialog::refresh() {
    for (auto& it : items_) refresh(it);
    if (hasBackend()) backend().update(*this);
}

void Dialog::tellRefused(const std::vector<std::string>& why) {
    if (!hasBackend()) return;
    MessageBox box;
    box.title = "Nachrichtenfenster";
    box.helpId = kRefusedEntry;
    box.lines.push_back(std::string(80, ' ') + kRefusedEntry + std::string(3, ' '));
    box.lines.insert(box.lines.end(), why.begin(), why.end());
    backend().messageBox(box);
}

void Dialog::commit(Item& it) {
    if (!it.anchor || !it.changed) return;
    if (it.kind == ItemKind::Get || it.kind == ItemKind::Memo || it.kind == ItemKind::ComboBox) {
        it.anchor->set(entry::parse(it));
        it.changed = false;
        it.buffer = entry::format(it);
    }
}

bool Dialog::leaveFocus() {
    Item* f = focus();
    if (!f) return true;
    if (f->changed) {
        if (const std::vector<std::string> why = entry::refusal(*f); !why.empty()) {
            // Not a value the field can take: it keeps what was typed, and the next key
            // begins a new typing.
            f->cursor = 0;
            f->fresh = true;
            tellRefused(why);
            return false;
        }
    }
    f->typedWhenLeft = f->changed;
    commit(*f);
    if (f->valid && !f->valid()) {
        // The rule refused: the field keeps the focus, showing what the rule left.
        f->buffer = entry::format(*f);
        f->cursor = 0;
        f->fresh = true;
        return false;
    }
    return true;
}

void Dialog::enter(int index) {
    focus_ = index;
    Item& it = items_[static_cast<std::size_t>(index)];
    refresh(it);
    it.cursor = 0;
    it.fresh = true;
    while (it.kind == ItemKind::Get && it.cursor < static_cast<int>(entry::toU32(it.buffer).size()) &&
           !entry::editable(it, it.cursor))
        ++it.cursor;
}

bool Dialog::setFocus(Item& target) {
    const int idx = indexOf(target);
    if (idx < 0 || !target.focusable()) return false;
    if (idx == focus_) return enterable(target);
    // The field left is taken first: the `when` of the next one may ask for its value.
    if (!leaveFocus() || !enterable(target)) return false;
    enter(idx);
    event(FocusEvent, &target);
    return true;
}

bool Dialog::setFocus(std::string_view id) {
    Item* it = item(id);
    return it && setFocus(*it);
}

bool Dialog::moveFocus(int dir) {
    const int n = static_cast<int>(items_.size());
    if (n == 0) return false;
    int i = focus_ < 0 ? (dir > 0 ? -1 : n) : focus_;
    if (!leaveFocus()) return false;
    for (int step = 0; step < n; ++step) {
        i = (i + dir + n) % n;
        if (i == focus_) return false;
        if (enterable(items_[static_cast<std::size_t>(i)])) {
            enter(i);
            event(FocusEvent, focus());
            return true;
        }
    }
    return false;
}

bool Dialog::next() { return moveFocus(1); }
bool Dialog::previous() { return moveFocus(-1); }

Item* Dialog::okButton() {
    for (auto& it : items_)
        if (it.kind == ItemKind::Button && enterable(it) && xb::upper(xb::alltrim(xb::strtran(it.caption, "&", ""))) == "OK")
            return &it;
    return nullptr;
}

bool Dialog::lastEntry() const {
    for (int i = focus_ + 1; i < static_cast<int>(items_.size()); ++i) {
        const Item& it = items_[static_cast<std::size_t>(i)];
        if (enterable(it) && it.kind != ItemKind::Button) return false;
    }
    return true;
}

void Dialog::end(int code) {
    if (ended_) return;
    if (code == Confirmed) {
        if (!leaveFocus()) return;
    } else {
        for (auto& it : items_)
            if (it.anchor && it.anchor->isRecordField()) it.anchor->restore();
    }
    ended_ = true;
    endCode_ = code;
}

void Dialog::abandon() {
    if (!ended_) end(Cancelled);
}

void Dialog::destroy() {
    if (!shown_) return;
    shown_ = false;
    backend().close(*this);
}

int Dialog::handle(int result) {
    switch (result) {
        case Cancelled:
        case Confirmed:
            end(result);
            return 0;
        case Previous:
            previous();
            return 0;
        case Next:
            next();
            return 0;
        case Swallow:
            return 0;
        default:
            return 1;
    }
}

void Dialog::event(int kind, Item* origin, int mp1, int mp2) {
    if (ended_ || !options_.handler) return;
    Event ev{kind, mp1, mp2, origin};
    const int r = options_.handler(ev, *this, reference());
    if (r == Cancelled || r == Confirmed) end(r);
}

void Dialog::key(int code) {
    if (ended_) return;
    setLastKey(code);
    if (const KeyHook& hook = keyHook(); hook && hook(code)) return;
    if (options_.handler) {
        Event ev{KeyboardEvent, code, 0, focus()};
        if (!handle(options_.handler(ev, *this, reference())) || ended_) return;
    }
    if (Item* f = focus(); f && f->keys) {
        if (!handle(f->keys(code, *this)) || ended_) return;
    }
    defaultKey(code);
}

void Dialog::defaultKey(int code) {
    Item* f = focus();
    const ItemKind k = f ? f->kind : ItemKind::Text;
    // A memo takes every key but those that leave it or the dialog.
    if (k == ItemKind::Memo && code != key::Tab && code != key::ShiftTab && code != key::Esc &&
        memoKey(*f, code, f->height > 1 && f->placement == Placement::Cells ? static_cast<long>(f->height) : 10))
        return;
    if (k == ItemKind::Calendar && f->anchor) {
        if (const auto d = calendarKey(f->anchor->get().isDate() ? f->anchor->get().date() : xb::Date(), code)) {
            chooseDate(*f, *d);
            return;
        }
    }
    switch (code) {
        case key::Esc:
            end(Cancelled);
            return;
        case key::Enter:
            if (k == ItemKind::Button) {
                press(*f);
            } else if (k == ItemKind::Calendar) {
                end(Confirmed);  // the date under the cursor is the answer
            } else if (lastEntry()) {
                // Only buttons follow: Return confirms, through the OK button where the
                // dialog has one, so that its action runs as on a click.
                if (Item* ok = okButton()) press(*ok);
                else end(Confirmed);
            } else {
                next();
            }
            return;
        case key::Tab:
            next();
            return;
        case key::ShiftTab:
            previous();
            return;
        case key::Up:
        case key::Down: {
            const int dir = code == key::Down ? 1 : -1;
            if (k == ItemKind::Browse && f->source) {
                f->source->skip(dir);
                event(ActivateEvent, f);
            } else if ((k == ItemKind::Radio || k == ItemKind::ListBox) && f->anchor && !f->options.empty()) {
                int pos = 1;
                const xb::Value v = f->anchor->get();
                if (v.isNumber()) pos = static_cast<int>(v.number());
                else if (v.isText())
                    for (std::size_t i = 0; i < f->options.size(); ++i)
                        if (xb::eq(f->options[i], v.text())) pos = static_cast<int>(i) + 1;
                pos += dir;
                if (pos >= 1 && pos <= static_cast<int>(f->options.size())) choose(*f, pos);
            } else {
                dir > 0 ? next() : previous();
            }
            return;
        }
        case key::PgUp:
        case key::PgDn:
            if (k == ItemKind::Browse && f->source) {
                const long page = f->height > 1 ? static_cast<long>(f->height) - 1 : 10;
                f->source->skip(code == key::PgDn ? page : -page);
            }
            return;
        case key::Home:
        case key::End:
            if (k == ItemKind::Browse && f->source) {
                code == key::Home ? f->source->goTop() : f->source->goBottom();
            } else if (f && f->editsText()) {
                entry::move(*f, code == key::Home ? -2 : 2);
            }
            return;
        case key::Left:
        case key::Right:
            if (f && f->editsText()) entry::move(*f, code == key::Left ? -1 : 1);
            return;
        case key::Backspace:
        case key::Delete:
            if (f && f->editsText() && !f->readOnly) entry::erase(*f, code == key::Backspace);
            return;
        case key::Space:
            if (k == ItemKind::CheckBox) {
                const xb::Value v = f->anchor ? f->anchor->get() : xb::Value(false);
                tick(*f, !(v.isLogical() ? v.logical() : (v.isText() && xb::eq(v.text(), "J"))));
                return;
            }
            if (k == ItemKind::Button) {
                press(*f);
                return;
            }
            break;
        default:
            break;
    }
    if (f && f->editsText() && key::isChar(code)) entry::type(*f, static_cast<char32_t>(code));
}

void Dialog::clearEntry() {
    Item* f = focus();
    if (!f || !f->editsText()) return;
    std::u32string u = entry::toU32(f->buffer);
    if (f->kind != ItemKind::Get) {
        u.clear();
    } else {
        for (std::size_t i = 0; i < u.size(); ++i)
            if (entry::editable(*f, static_cast<int>(i))) u[i] = U' ';
    }
    f->buffer = entry::fromU32(u);
    f->cursor = 0;
    f->fresh = false;
    f->changed = true;
    while (f->kind == ItemKind::Get && f->cursor < static_cast<int>(u.size()) && !entry::editable(*f, f->cursor))
        ++f->cursor;
}

bool Dialog::press(Item& button) {
    if (ended_ || button.kind != ItemKind::Button || !setFocus(button)) return false;
    event(ActivateEvent, &button);
    if (!ended_ && button.action) button.action(*this);
    return true;
}

bool Dialog::tick(Item& box, bool on) {
    if (ended_ || box.kind != ItemKind::CheckBox || !setFocus(box)) return false;
    if (box.anchor) {
        switch (box.anchor->type()) {
            case 'L': box.anchor->set(on); break;
            case 'N': box.anchor->set(xb::Value(on ? 1 : 0)); break;
            default: box.anchor->set(std::string(on ? "J" : "N")); break;
        }
    }
    event(ActivateEvent, &box);
    if (!ended_ && box.action) box.action(*this);
    return true;
}

bool Dialog::choose(Item& it, int position) {
    if (ended_ || position < 1 || position > static_cast<int>(it.options.size()) || !setFocus(it)) return false;
    if (it.anchor) {
        if (it.anchor->type() == 'N') {
            it.anchor->set(xb::Value(position));
        } else {
            std::string s = it.options[static_cast<std::size_t>(position) - 1];
            if (it.anchor->width() > 0) s = xb::padr(s, it.anchor->width());
            it.anchor->set(s);
        }
    }
    refresh(it);
    event(ActivateEvent, &it);
    if (!ended_ && it.action) it.action(*this);
    return true;
}

bool Dialog::chooseDate(Item& calendar, const xb::Date& d) {
    if (ended_ || calendar.kind != ItemKind::Calendar || d.empty() || !setFocus(calendar)) return false;
    if (calendar.anchor) calendar.anchor->set(xb::Value(d));
    event(ActivateEvent, &calendar);
    if (!ended_ && calendar.action) calendar.action(*this);
    return true;
}

bool Dialog::chooseRow(Item& browse, long row) {
    if (ended_ || browse.kind != ItemKind::Browse || !browse.source || row < 1 || !setFocus(browse)) return false;
    browse.source->goTop();
    if (browse.source->atEnd() || browse.source->skip(row - 1) != row - 1) return false;
    event(ActivateEvent, &browse);
    return true;
}

bool Dialog::editCell(Item& browse, int column, const xb::Value& v) {
    if (ended_ || browse.kind != ItemKind::Browse || !browse.source || browse.source->atEnd()) return false;
    if (column < 1 || column > static_cast<int>(browse.source->columns.size())) return false;
    const Column& c = browse.source->columns[static_cast<std::size_t>(column) - 1];
    if (!c.put || !setFocus(browse)) return false;
    // A number typed into a cell of a number is read as in an entry field.
    const xb::Value now = c.value ? c.value() : xb::Value();
    if (v.isText() && now.isNumber()) {
        const xb::Number n = now.num();
        const entry::NumberReading r = entry::readNumber(v.text(), entry::storedPlaces(n.width, n.scale));
        if (!r.refusal.empty()) {
            tellRefused(entry::refusalLines(r));
            return false;
        }
        c.put(xb::Value(xb::Number{r.value, n.scale, n.width}));
        return true;
    }
    c.put(v);
    return true;
}

bool Dialog::popup(Item& field) {
    if (ended_ || field.popup == Popup::None || !setFocus(field)) return false;
    if (field.popupAction) {
        field.popupAction(*this);
    } else if (field.popup == Popup::Font) {
        if (auto font = backend().fontPicker(xb::alltrim(field.buffer))) {
            field.buffer = field.anchor && field.anchor->width() > 0 ? xb::padr(*font, field.anchor->width()) : *font;
            field.changed = true;
        }
    } else {
        FileDialog req;
        std::string folder = xb::alltrim(field.popupFolder);
        if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
        const std::string name = xb::alltrim(field.buffer);
        req.startPath = folder + (name.empty() ? (field.popupPattern.empty() ? "*.*" : field.popupPattern) : name);
        req.title = field.popupTitle;
        const auto paths = backend().fileDialog(req);
        if (!paths.empty()) {
            field.buffer = field.anchor && field.anchor->width() > 0 ? xb::padr(paths.front(), field.anchor->width())
                                                                    : paths.front();
            field.changed = true;
        }
    }
    return true;
}

void Dialog::setProgress(std::string_view id, double pos, double max, std::string caption) {
    Item* it = item(id);
    if (!it) {
        for (auto& i : items_)
            if (i.kind == ItemKind::Progress) { it = &i; break; }
    }
    if (!it) return;
    it->progressPos = pos;
    if (max > 0) it->progressMax = max;
    it->progressCaption = std::move(caption);
    if (hasBackend()) backend().update(*this);
}

void Dialog::redraw() {
    if (hasBackend()) backend().update(*this);
}

std::string Dialog::valueText(const Item& it) const {
    switch (it.kind) {
        case ItemKind::Get:
        case ItemKind::Memo:
        case ItemKind::ComboBox:
            return entry::shown(it);
        case ItemKind::CheckBox: {
            const xb::Value v = it.anchor ? it.anchor->get() : xb::Value(false);
            const bool on = v.isLogical() ? v.logical() : v.isNumber() ? v.number() != 0 : v.isText() && xb::eq(v.text(), "J");
            return on ? "[x]" : "[ ]";
        }
        case ItemKind::Radio:
        case ItemKind::ListBox: {
            std::string s;
            const xb::Value v = it.anchor ? it.anchor->get() : xb::Value();
            for (std::size_t i = 0; i < it.options.size(); ++i) {
                const bool on = v.isNumber() ? static_cast<std::size_t>(v.number()) == i + 1
                                             : v.isText() && xb::eq(v.text(), it.options[i]);
                s += (i ? " " : "") + std::string(on ? "(*) " : "( ) ") + it.options[i];
            }
            return s;
        }
        case ItemKind::Browse: {
            if (!it.source) return {};
            if (it.source->atEnd()) return "(empty)";
            // The record number: cheap whatever the order (a key position may cost a walk).
            std::string s = "record " + std::to_string(it.source->phyPos()) + ":";
            for (const auto& cell : it.source->row()) s += " | " + cell;
            return s;
        }
        case ItemKind::Progress:
            return xb::alltrim(xb::str(it.progressPos, 10, 0)) + "/" + xb::alltrim(xb::str(it.progressMax, 10, 0));
        case ItemKind::Hidden:
            return it.anchor ? entry::format(it) : std::string();
        case ItemKind::Calendar: {
            const xb::Value v = it.anchor ? it.anchor->get() : xb::Value();
            return xb::dtoc(shownDate(v.isDate() ? v.date() : xb::Date()), true);
        }
        default:
            return {};
    }
}

std::string Dialog::dump() const {
    std::ostringstream out;
    out << "Dialog \"" << title_ << "\" help id \"" << options_.helpId << "\"\n";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        out << (static_cast<int>(i) == focus_ ? " >" : "  ") << kindName(it.kind) << " " << it.id << " @" << it.row
            << "," << it.col;
        if (it.anchor && !it.anchor->name().empty()) out << " [" << it.anchor->name() << "]";
        if (!it.caption.empty()) out << " \"" << it.caption << "\"";
        const std::string v = valueText(it);
        if (!v.empty() || it.kind == ItemKind::Get) out << " = \"" << v << "\"";
        out << "\n";
    }
    return out.str();
}

}  // namespace ui
