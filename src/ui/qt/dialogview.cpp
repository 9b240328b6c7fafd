/*
 * Shows a ui::Dialog as Qt widgets and hands the user's actions back to it. The constructor has
 * build and make create a widget and a Bound for the items, at a smaller scale if the screen
 * demands it, and sync then copies the dialog's state into the widgets. Clicks, keys and mouse
 * events run through input, which performs the action on the dialog, keeps a failure, tells of the
 * dialog's end once, or else calls sync again. The dialog holds the state and the widgets mirror
 * it; syncing_ keeps sync's own changes from coming back as input, and frozen_ stops both
 * directions.
 */
#include "ui/qt/dialogview.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

#include "ui/browse.h"
#include "ui/entry.h"
#include "ui/keys.h"
#include "ui/memoedit.h"
#include "ui/qt/browsemodel.h"
#include "ui/qt/calendarview.h"
#include "ui/qt/columnwidths.h"
#include "ui/qt/keymap.h"
#include "xb/text.h"

namespace uiqt {

namespace {

// The text of a memo as the edit widget shows it (line ends as single line feeds), and
// the widget's cursor position for a position in the item's text.
QString memoShown(const std::string& buffer) { return qs(xb::strtran(buffer, "\r\n", "\n")); }
// Counts the characters before the cursor, leaving out a carriage return that a line feed follows,
// since memoShown drops it. In "ab\r\ncd" the item's position 4, before the c, becomes 3. A lone
// carriage return counts, and a cursor past the end gives the end of the text.
int memoCursor(const std::string& buffer, int cursor) {
    const std::u32string u = ui::entry::toU32(buffer);
    int pos = 0;
    for (int i = 0; i < cursor && i < static_cast<int>(u.size()); ++i)
        if (!(u[static_cast<std::size_t>(i)] == U'\r' && i + 1 < static_cast<int>(u.size()) &&
              u[static_cast<std::size_t>(i) + 1] == U'\n'))
            ++pos;
    return pos;
}

// The item's position for a cursor position of the edit widget.
int memoPosition(const std::string& buffer, int widgetPos) {
    // Walks the buffer until as many shown characters have gone by as the widget counts. In
    // "ab\r\ncd" widget position 3 gives 4, and position 2 gives 2.
    const std::u32string u = ui::entry::toU32(buffer);
    int shown = 0, i = 0;
    for (; i < static_cast<int>(u.size()) && shown < widgetPos; ++i)
        if (!(u[static_cast<std::size_t>(i)] == U'\r' && i + 1 < static_cast<int>(u.size()) &&
              u[static_cast<std::size_t>(i) + 1] == U'\n'))
            ++shown;
    // A cursor before a line end stands before its carriage return.
    return i;
}

// Reads a value of whatever type as on or off: a logical as it stands, a number as on unless it is
// 0, a text as on when it equals J, T or Y. Other types count as off.
bool logicalOn(const xb::Value& v) {
    if (v.isLogical()) return v.logical();
    if (v.isNumber()) return v.number() != 0;
    return v.isText() && (xb::eq(v.text(), "J") || xb::eq(v.text(), "T") || xb::eq(v.text(), "Y"));
}

// The chosen option of a radio group, list or combo box (1-based; 0: none).
int chosen(const ui::Item& it) {
    // An item without an anchor has no value to read, so nothing is chosen.
    if (!it.anchor) return 0;
    const xb::Value v = it.anchor->get();
    if (v.isNumber()) return static_cast<int>(v.number());
    // A text is looked up among the options with the blanks around both trimmed, and the first
    // match wins: with the options "Red" and "Blue" the value "Blue " gives 2.
    if (v.isText())
        for (std::size_t i = 0; i < it.options.size(); ++i)
            if (xb::eq(xb::alltrim(it.options[i]), xb::alltrim(v.text()))) return static_cast<int>(i) + 1;
    return 0;
}

// Adds the nodes depth first; a null parent puts them at the top level of the tree. The item's
// constructor hangs it into its parent, which then owns it, so nothing is deleted here.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<ui::TreeNode>& nodes) {
    for (const auto& n : nodes) {
        auto* w = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        w->setText(0, qs(n.caption));
        w->setData(0, Qt::UserRole, qs(n.id));
        addNodes(w, tree, n.children);
    }
}

// The columns measured from the values of the current row, over the table's width.
void fitColumns(QTableView& table, BrowseModel& model, ui::BrowseSource& source, const QFont& font) {
    std::vector<xb::Value> samples;
    std::vector<bool> numbers;
    // An empty table still gives its fields' blank values, of their type and length.
    // A value that can't be read leaves the column at its given width; the model tells
    // of the failure when it reads the rows.
    try {
        for (const auto& col : source.columns) samples.push_back(col.value ? col.value() : xb::Value());
    } catch (...) {
        // Drops the values read before the failure too, so that the columns are measured alike,
        // without samples, and no column is marked as a number.
        samples.clear();
    }
    for (const auto& v : samples) numbers.push_back(v.isNumber());
    model.setNumberColumns(numbers);
    // The vertical scroll bar's width is kept free even while no bar shows, so that one appearing
    // later does not cover the last column. The table must have its final width by now.
    const int room = table.width() - 2 * table.frameWidth() -
                     table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
    const std::vector<int> widths = columnWidths(source.columns, samples, QFontMetrics(font), room);
    for (std::size_t c = 0; c < widths.size(); ++c) table.setColumnWidth(static_cast<int>(c), widths[c]);
}

}  // namespace

DialogView::DialogView(ui::Dialog& dialog, const Workstation& ws, QWidget* parent, bool embedded)
    : QWidget(parent, embedded ? Qt::Widget : Qt::Dialog), dialog_(dialog), ws_(ws), embedded_(embedded) {
    setWindowTitle(qs(dialog_.title()));
    // A dialog without a help id goes by its title.
    setObjectName(qs(dialog_.helpId().empty() ? dialog_.title() : dialog_.helpId()));
    // A window larger than the screen shows its grid smaller, cells and fonts together,
    // so that every column stays in sight; fonts don't shrink quite evenly, so it may
    // take a second look.
    const QSize room = screenRoom();
    // Bounds the search: fonts have a smallest size and round to half points, so a window may not
    // come to fit however often it is rebuilt.
    constexpr int passes = 8;
    for (int pass = 0; pass < passes; ++pass) {
        build();
        // The last pass stays, whether it fits or not: a window too large for the
        // screen at its smallest fonts still shows its items.
        if (embedded_ || (width() <= room.width() && height() <= room.height()) || pass + 1 == passes) break;
        // The tighter direction decides, with one percent in reserve. A window of 1250 by 700 in a
        // room of 1000 by 700 gives 0.99 * 0.8 = 0.792. The factor multiplies the scale of the
        // pass before, because the size was measured at that scale.
        scale_ *= 0.99 * std::min(static_cast<double>(room.width()) / width(), static_cast<double>(room.height()) / height());
        // The next pass builds the widgets anew, so the old ones have to go first.
        unbuild();
    }
    sync();
}

// The top-level window this view opens over, not the direct parent; null for a view without a
// parent.
const QWidget* DialogView::over() const { return parentWidget() ? parentWidget()->window() : nullptr; }

QRect DialogView::screenArea() const {
    const QScreen* screen = over() ? over()->screen() : QGuiApplication::primaryScreen();
    // Without a screen the area is made so large that no window gets scaled down for it.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
}

QSize DialogView::frameExtra() const {
    // The window's own once it is shown; until then the one of the window it opens over.
    if (isVisible()) return frameGeometry().size() - geometry().size();
    if (over() && over()->isVisible()) return over()->frameGeometry().size() - over()->geometry().size();
    return {0, 0};
}

// The room for the window's content: the frame's share is taken off because the constructor
// compares it with width() and height(), which leave the frame out.
QSize DialogView::screenRoom() const { return screenArea().size() - frameExtra(); }

QFont DialogView::scaledFont(std::string_view compound, const QFont& fallback) const {
    QFont f = fontOf(compound, fallback);
    // Rounds down to half points, so that the text rather comes out too small than too large, and
    // stops at 6. At a scale of 0.77 a font of 10 points gives 7.7 and so 7.5; at 0.5 a font of 9
    // gives 4.5 and so 6. At full scale the font stays untouched.
    if (scale_ < 1) f.setPointSizeF(std::max(6.0, std::floor(f.pointSizeF() * scale_ * 2) / 2));
    return f;
}

void DialogView::unbuild() {
    // Deleting the direct children takes the widgets inside them along. The members reset below
    // point at those widgets and must not outlive them.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete w;
    bound_.clear();
    helpLabel_ = nullptr;
    messageLabel_ = nullptr;
}

void DialogView::place() {
    if (embedded_) return;
    const QRect area = screenArea();
    // The rectangle includes the window's frame, so that the title bar too stays on the screen.
    QRect r(QPoint(0, 0), size() + frameExtra());
    // Over the middle of the main window, inside it where it fits, inside the screen always.
    const QRect within = over() ? over()->frameGeometry() : area;
    r.moveCenter(within.center());
    // Shifts the rectangle into the box, separately for both directions and just where it fits, as
    // std::clamp needs a lower bound not above the upper one. QRect's right() is the last pixel
    // inside: in a box from 0 to 99 a window 30 wide may start at 99 - 30 + 1 = 70 at the latest.
    const auto clamp = [&r](const QRect& box) {
        if (r.width() <= box.width()) r.moveLeft(std::clamp(r.left(), box.left(), box.right() - r.width() + 1));
        if (r.height() <= box.height()) r.moveTop(std::clamp(r.top(), box.top(), box.bottom() - r.height() + 1));
    };
    clamp(within);
    // The screen comes second, so that it has the last word when the main window reaches beyond
    // it.
    clamp(area);
    // For a window larger than the screen, which clamp leaves alone: its upper left corner stays
    // in sight.
    r.moveTopLeft(QPoint(std::max(r.left(), area.left()), std::max(r.top(), area.top())));
    // For a window, move() sets the corner of the frame, which is what the rectangle stands for.
    move(r.topLeft());
}

DialogView::~DialogView() { frozen_ = true; }

// Gives an item's place in the window's coordinates, also for an item on a tab page; build shifts
// that one afterwards. A width or height of 0 or less means that the item has none of its own, and
// it is then measured from the content in the given font.
QRect DialogView::rectOf(const ui::Item& it, const QFont& font) const {
    const QFontMetrics fm(font);
    const double cw = cell_.width, ch = cell_.height;
    double w = it.width, h = it.height;
    // The cell size already contains the scale from build, so sizes in cells are not scaled a
    // second time; sizes in pixels are scaled here.
    if (it.placement == ui::Placement::Cells) {
        w *= cw;
        h *= ch;
    } else {
        w *= scale_;
        h *= scale_;
    }
    // A character takes at least a whole cell, and more where the font runs wider than the grid.
    const int charW = std::max(static_cast<int>(std::ceil(cw)), fm.averageCharWidth());
    if (w <= 0) {
        switch (it.kind) {
            case ui::ItemKind::Text: w = fm.horizontalAdvance(qs(it.caption)) + 4; break;
            case ui::ItemKind::Button: w = fm.horizontalAdvance(qs(it.caption)) + 16; break;
            case ui::ItemKind::CheckBox: w = fm.horizontalAdvance(qs(it.caption)) + 28; break;
            case ui::ItemKind::Get:
            case ui::ItemKind::ComboBox: {
                // Room for the text now in the field or for the width its anchor states, whichever
                // is longer. With 10 characters of 8 pixels that is 90 with the border, and a
                // popup button adds one cell height, which make later cuts off for it.
                long n = static_cast<long>(xb::len(it.buffer));
                if (it.anchor && it.anchor->width() > n) n = it.anchor->width();
                w = std::max<long>(n, 1) * charW + 10 + (it.popup != ui::Popup::None ? ch : 0) +
                    (it.kind == ui::ItemKind::ComboBox ? 24 : 0);
                break;
            }
            case ui::ItemKind::Radio: {
                int m = 0;
                // The widest option decides, with 28 pixels for the round mark and its gap.
                for (const auto& s : it.options) m = std::max(m, fm.horizontalAdvance(qs(s)));
                w = m + 28;
                break;
            }
            case ui::ItemKind::Progress: w = 40 * cw; break;
            default: w = 20 * cw; break;
        }
    }
    if (h <= 0) {
        switch (it.kind) {
            // One cell height for an option, the same step at which make stacks the radio buttons;
            // a group without options still gets one row.
            case ui::ItemKind::Radio: h = std::max<std::size_t>(it.options.size(), 1) * ch; break;
            case ui::ItemKind::Text:
            case ui::ItemKind::Get:
            case ui::ItemKind::Button:
            case ui::ItemKind::CheckBox:
            case ui::ItemKind::ComboBox:
            case ui::ItemKind::Progress: h = ch; break;
            default: h = 5 * ch; break;
        }
    }
    // A row of the grid may be lower than the font: the text still shows whole.
    if (it.placement == ui::Placement::Cells && it.kind != ui::ItemKind::Radio)
        h = std::max(h, static_cast<double>(fm.height() + 2));
    // Here rows count upwards from the window's bottom edge, while Qt counts from the top. In a
    // window 400 high at full scale an item at row 50 with a height of 20 gets y = 400 - 50 - 20 =
    // 330, so its lower edge lies 50 above the bottom.
    if (it.placement == ui::Placement::Pixels)
        return QRect(static_cast<int>(it.col * scale_), static_cast<int>(height_ - it.row * scale_ - h),
                     static_cast<int>(w), static_cast<int>(h));
    return QRect(static_cast<int>(std::lround(it.col * cw)), static_cast<int>(std::lround(it.row * ch)),
                 static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
}

// Marks the widget and its inner parts with the item's index and sends their events through
// eventFilter, which reads the index back from the property.
void DialogView::watch(QWidget* w, std::size_t index) {
    w->setProperty("veqItem", static_cast<qulonglong>(index));
    w->installEventFilter(this);
    // Mouse events of a scrolling widget arrive at its viewport, not at the widget itself.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        area->viewport()->setProperty("veqItem", static_cast<qulonglong>(index));
        area->viewport()->installEventFilter(this);
    }
    // Inner parts such as radio buttons or a combo box's line edit get keys and clicks of their
    // own. The viewport can turn up here again, which does no harm: Qt moves a filter already
    // installed instead of adding a second.
    for (QWidget* child : w->findChildren<QWidget*>()) {
        child->setProperty("veqItem", static_cast<qulonglong>(index));
        child->installEventFilter(this);
    }
}

// Creates, fits and places the widget of one item and fills in the popup, parts, table and model
// of `b`; setting b.widget is left to build. The handlers capture the item's index and not `b`,
// which is a local of build that gets copied into bound_. Needs the cell size, window size and
// fonts that build sets first.
QWidget* DialogView::make(ui::Item& it, Bound& b, QWidget* parent) {
    const std::size_t index = b.index;
    // The item's own font goes first. Without one a button, an entry field and the other kinds
    // take different defaults, and the lines below replace the default for browses and memos.
    QFont f = it.font.empty() ? (it.kind == ui::ItemKind::Button ? scaledFont(ws_.textFont1, textFont_)
                                 : it.editsText() ? fieldFont_ : textFont_)
                              : scaledFont(it.font, textFont_);
    if (it.kind == ui::ItemKind::Browse) f = it.font.empty() ? scaledFont(ws_.tabFont, textFont_) : f;
    if (it.kind == ui::ItemKind::Memo && it.font.empty())
        f = scaledFont(ws_.memoFont.empty() ? ws_.tabFont : ws_.memoFont, fieldFont_);
    QWidget* w = nullptr;
    switch (it.kind) {
        case ui::ItemKind::Text: {
            auto* l = new QLabel(qs(it.caption), parent);
            l->setTextFormat(Qt::PlainText);
            w = l;
            break;
        }
        case ui::ItemKind::Frame: {
            auto* g = new QGroupBox(qs(it.caption), parent);
            // The style shades a group box's panel; a frame given a background shows
            // that colour as it is.
            if (it.bg && colourOf(*it.bg).isValid()) {
                g->setAttribute(Qt::WA_StyledBackground);
                g->setStyleSheet(QString("QGroupBox { background-color: %1; border: 1px solid palette(mid); %2 }"
                                         "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }")
                                     .arg(colourOf(*it.bg).name(), it.caption.empty() ? QString() : "margin-top: 0.6em;"));
            }
            w = g;
            break;
        }
        case ui::ItemKind::Get: {
            auto* e = new QLineEdit(parent);
            e->setReadOnly(true);  // typing goes through the dialog
            e->setFrame(true);
            w = e;
            if (it.popup != ui::Popup::None) {
                auto* p = new QToolButton(parent);
                p->setText("...");
                p->setFocusPolicy(Qt::NoFocus);
                connect(p, &QToolButton::clicked, this, [this, index] { input([&] { dialog_.popup(item(index)); }); });
                b.popup = p;
            }
            break;
        }
        case ui::ItemKind::Button: {
            auto* p = new QPushButton(qs(it.caption), parent);
            p->setAutoDefault(false);
            connect(p, &QPushButton::clicked, this, [this, index] { input([&] { dialog_.press(item(index)); }); });
            w = p;
            break;
        }
        case ui::ItemKind::CheckBox: {
            auto* c = new QCheckBox(qs(it.caption), parent);
            // Listens to clicked, which comes from the user alone; toggled would also come when
            // sync sets the mark.
            connect(c, &QCheckBox::clicked, this,
                    [this, index](bool on) { input([&] { dialog_.tick(item(index), on); }); });
            w = c;
            break;
        }
        case ui::ItemKind::Radio: {
            // Qt treats auto-exclusive buttons with the same parent as one group. The box of its
            // own keeps two radio items of a dialog from switching each other off.
            auto* box = new QWidget(parent);
            const double ch = cell_.height;
            for (std::size_t i = 0; i < it.options.size(); ++i) {
                auto* r = new QRadioButton(qs(it.options[i]), box);
                r->setAutoExclusive(true);
                // The buttons are far wider than needed and get cut at the box, whose size is set
                // later.
                r->setGeometry(0, static_cast<int>(i * ch), 4000, static_cast<int>(ch));
                r->setFont(f);
                const int pos = static_cast<int>(i) + 1;
                connect(r, &QRadioButton::clicked, this,
                        [this, index, pos] { input([&] { dialog_.choose(item(index), pos); }); });
                b.parts.push_back(r);
            }
            w = box;
            break;
        }
        case ui::ItemKind::ListBox: {
            auto* l = new QListWidget(parent);
            for (const auto& s : it.options) l->addItem(qs(s));
            // This signal also comes when the row is set by code, hence the test of syncing_; row
            // -1 means that no row is current.
            connect(l, &QListWidget::currentRowChanged, this, [this, index](int row) {
                if (!syncing_ && row >= 0) input([&] { dialog_.choose(item(index), row + 1); });
            });
            w = l;
            break;
        }
        case ui::ItemKind::ComboBox: {
            auto* c = new QComboBox(parent);
            // Editable but read-only: the line edit can then show the item's buffer even where it
            // matches no option, while typed keys go to the dialog.
            c->setEditable(true);
            c->lineEdit()->setReadOnly(true);
            for (const auto& s : it.options) c->addItem(qs(s));
            connect(c, &QComboBox::activated, this,
                    [this, index](int row) { input([&] { dialog_.choose(item(index), row + 1); }); });
            w = c;
            break;
        }
        case ui::ItemKind::Browse: {
            auto* t = new QTableView(parent);
            // Rows of one fixed height, set before the rows come: the view then never
            // asks a row for its size, which would read it.
            t->verticalHeader()->hide();
            t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            t->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
            t->setSelectionBehavior(QAbstractItemView::SelectRows);
            t->setSelectionMode(QAbstractItemView::SingleSelection);
            // The view opens no editor by itself; eventFilter does so on a double click.
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setAlternatingRowColors(true);
            t->setWordWrap(false);
            // The table becomes the model's parent and deletes it, which setModel alone would not
            // bring about.
            b.model = new BrowseModel(it.source, t);
            t->setModel(b.model);
            t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
            t->setTextElideMode(Qt::ElideRight);
            BrowseModel* model = b.model;
            connect(t, &QTableView::clicked, this,
                    [this, index, model](const QModelIndex& mi) { pickRow(index, *model, mi.row()); });
            if (it.editCells)
                model->setEditor([this, index](int, int col, const std::string& text) {
                    input([&] { dialog_.editCell(item(index), col + 1, xb::Value(text)); });
                });
            b.table = t;
            w = t;
            break;
        }
        case ui::ItemKind::Memo: {
            auto* m = new QPlainTextEdit(parent);
            m->setReadOnly(true);  // typing goes through the dialog
            m->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            w = m;
            break;
        }
        case ui::ItemKind::TabPage: {
            auto* page = new QTabWidget(parent);
            // The tab widget starts with the page of this item; build adds further pages at the
            // same place to it.
            page->addTab(new QWidget(page), qs(it.caption));
            w = page;
            break;
        }
        case ui::ItemKind::Tree: {
            auto* t = new QTreeWidget(parent);
            t->setHeaderHidden(true);
            addNodes(nullptr, t, it.nodes);
            t->expandAll();
            connect(t, &QTreeWidget::itemClicked, this,
                    [this, index](QTreeWidgetItem*, int) { input([&] { dialog_.setFocus(item(index)); }); });
            w = t;
            break;
        }
        case ui::ItemKind::Picture: {
            auto* l = new QLabel(parent);
            QPixmap pic(qs(it.file));
            // A picture that can't be loaded shows its file name in a box, so that its place stays
            // visible.
            if (pic.isNull()) {
                l->setText(qs(it.file));
                l->setFrameShape(QFrame::Box);
            } else {
                l->setPixmap(pic);
                l->setScaledContents(true);
            }
            l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
        case ui::ItemKind::Progress: {
            auto* p = new QProgressBar(parent);
            p->setTextVisible(true);
            w = p;
            break;
        }
        case ui::ItemKind::Calendar: {
            static const ui::CalendarLook plain;
            auto* c = new CalendarView(it.calendar ? *it.calendar : plain, parent, [this, index](const xb::Date& d) {
                input([&] { dialog_.chooseDate(item(index), d); });
            });
            w = c;
            break;
        }
        // No widget, and so no entry in bound_: build passes over a null result.
        case ui::ItemKind::Hidden:
            return nullptr;
    }
    // A caption laid out for a narrower face than the installed one would run past the
    // edge of a window of fixed size: it takes a smaller size that fits.
    const auto& o = dialog_.options();
    if (it.kind == ui::ItemKind::Text && it.width <= 0 && !o.fit && winWidth_ > 0 &&
        it.placement == ui::Placement::Cells) {
        // What is left from the caption's start to the window's edge, less one cell and the 4
        // pixels that rectOf adds to a text. In a window of 800 with cells of 8, a caption
        // starting at 600 has 800 - 600 - 8 - 4 = 188 pixels.
        const int left = static_cast<int>(std::lround(it.col * cell_.width));
        f = fitted(f, qs(it.caption), winWidth_ - left - static_cast<int>(std::ceil(cell_.width)) - 4);
    }
    w->setFont(f);
    w->setObjectName(qs(it.id));
    if (!it.tooltip.empty()) w->setToolTip(qs(it.tooltip));
    // Measured after the font is settled, since a size not given depends on it.
    QRect r = rectOf(it, f);
    // A calendar without a size takes the room its look asks for.
    if (it.kind == ui::ItemKind::Calendar) {
        const QSize hint = w->sizeHint();
        if (it.width <= 0) r.setWidth(hint.width());
        if (it.height <= 0) r.setHeight(hint.height());
    }
    // A caption measured for a narrower face than the one installed still shows whole.
    if (it.kind == ui::ItemKind::Button)
        r.setWidth(std::max(r.width(), QFontMetrics(f).horizontalAdvance(qs(xb::strtran(it.caption, "&", ""))) + 10));
    if (it.kind == ui::ItemKind::CheckBox) r.setWidth(std::max(r.width(), w->sizeHint().width()));
    if (b.popup) {
        // The popup button is one cell height wide and is taken from the field's right end: a
        // field of 110 with cells 20 high becomes 90, and the button fills the other 20. The field
        // keeps at least 8 pixels.
        const int pw = static_cast<int>(cell_.height);
        r.setWidth(std::max(r.width() - pw, 8));
        b.popup->setGeometry(r.right() + 1, r.top(), pw, r.height());
    }
    w->setGeometry(r);
    // Has to follow setGeometry, because it shares out the table's real width.
    if (b.table && it.source) fitColumns(*b.table, *b.model, *it.source, f);
    w->setFocusPolicy(it.focusable() ? Qt::StrongFocus : Qt::NoFocus);
    // Last, when the inner widgets exist and can be marked as well.
    watch(w, index);
    return w;
}

// Creates the widgets for the current scale_ and sizes the window. It may run several times in the
// constructor, with unbuild between the runs. The order matters: metrics and fonts, tab pages, the
// other items, help and message labels, the window's size, and at the end the frames that depend
// on that size.
void DialogView::build() {
    const auto& o = dialog_.options();
    cell_ = cellOf(ws_, o.winx, o.winy);
    cell_.width *= scale_;
    cell_.height *= scale_;
    winWidth_ = static_cast<int>(std::floor(o.winx * scale_));
    height_ = static_cast<int>(std::floor(o.winy * scale_));
    textFont_ = scaledFont(o.textFont, QApplication::font());
    fieldFont_ = scaledFont(o.fieldFont, textFont_);
    setFont(textFont_);
    auto& items = dialog_.items();
    bound_.reserve(items.size());
    // Tab pages first, so that the items lying on them can be placed inside; pages at
    // one place are the tabs of one tab widget.
    struct Page {
        std::string id;
        QTabWidget* tabs;
        QWidget* page;
    };
    std::vector<Page> pages;
    for (std::size_t i = 0; i < items.size(); ++i) {
        ui::Item& it = items[i];
        if (it.kind != ui::ItemKind::TabPage) continue;
        Bound b;
        b.index = i;
        QTabWidget* tabs = nullptr;
        // Looks for an earlier tab page at the same row and column and takes over its tab widget.
        // Of three pages at one place the first creates the tab widget and the other two become
        // tabs in it. Ids are compared in upper case.
        for (std::size_t j = 0; j < i && !tabs; ++j)
            if (items[j].kind == ui::ItemKind::TabPage && items[j].row == it.row && items[j].col == it.col)
                for (const auto& p : pages)
                    if (p.id == xb::upper(items[j].id)) tabs = p.tabs;
        if (tabs) {
            auto* page = new QWidget(tabs);
            tabs->addTab(page, qs(it.caption));
            page->setObjectName(qs(it.id));
            b.widget = page;
            pages.push_back({xb::upper(it.id), tabs, page});
        } else {
            b.widget = make(it, b, this);
            tabs = static_cast<QTabWidget*>(b.widget);
            pages.push_back({xb::upper(it.id), tabs, tabs->widget(0)});
        }
        // Tab pages come first in bound_, so a position there is not the item's number; b.index
        // makes the link.
        bound_.push_back(b);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        ui::Item& it = items[i];
        if (it.kind == ui::ItemKind::TabPage) continue;
        QWidget* parent = this;
        QPoint shift;
        if (!it.parent.empty())
            for (const auto& p : pages)
                if (p.id == xb::upper(it.parent)) {
                    parent = p.page;
                    // Items on a page are laid out in window coordinates, but their widgets count
                    // from the page's corner. With the tabs at (20, 40) and a tab bar 24 high the
                    // shift is (22, 66), and an item at (50, 100) moves to (28, 34) on the page.
                    shift = p.tabs->pos() + QPoint(2, p.tabs->tabBar()->sizeHint().height() + 2);
                }
        Bound b;
        b.index = i;
        b.widget = make(it, b, parent);
        if (!b.widget) continue;
        if (parent != this) {
            b.widget->move(b.widget->pos() - shift);
            if (b.popup) b.popup->move(b.popup->pos() - shift);
        }
        // Behind its neighbours, so that a frame does not cover the items inside it, wherever it
        // stands in the list.
        if (it.kind == ui::ItemKind::Frame) b.widget->lower();
        bound_.push_back(b);
    }

    // The help id at its place, unless the dialog shows it as a text of its own.
    const std::string help = xb::alltrim(o.helpId);
    bool shown = help.empty();
    for (const auto& it : items)
        if (it.kind == ui::ItemKind::Text && xb::alltrim(it.caption) == help) shown = true;
    if (!shown) {
        helpLabel_ = new QLabel(qs(help), this);
        helpLabel_->setObjectName("helpId");
        // Column 60 of row 1, on the scaled grid.
        helpLabel_->move(static_cast<int>(std::lround(60 * cell_.width)), static_cast<int>(std::lround(cell_.height)));
        helpLabel_->adjustSize();
    }

    // The message line under the items, for the items that carry a message.
    const bool messages = std::any_of(items.begin(), items.end(), [](const ui::Item& it) { return !it.message.empty(); });
    // A frame without a size (a frame laid out from scale factors of 0) spans the window
    // from its place to the right and bottom edges; it does not size a fitted window.
    auto spans = [&](const Bound& b) {
        const ui::Item& it = items[b.index];
        return it.kind == ui::ItemKind::Frame && b.widget->parentWidget() == this && (it.width <= 0 || it.height <= 0);
    };
    QRect box, inner;  // of all items, and of those that are not frames
    for (const auto& b : bound_) {
        if (spans(b)) continue;
        // Uniting with an empty rectangle leaves the other one as it is, so an item without a
        // popup needs no case of its own.
        const QRect r = b.widget->geometry() | (b.popup ? b.popup->geometry() : QRect());
        box |= r;
        if (items[b.index].kind != ui::ItemKind::Frame) inner |= r;
    }
    if (helpLabel_) box |= helpLabel_->geometry();
    if (messages) {
        messageLabel_ = new QLabel(this);
        messageLabel_->setObjectName("message");
        const int rowH = static_cast<int>(std::lround(cell_.height));
        // In a fitted window the line stands half a row below the items, otherwise at the foot: a
        // height of 400 and rows of 16 give 400 - 16 - 2 = 382.
        const int y = o.fit ? box.bottom() + rowH / 2 : height_ - rowH - 2;
        messageLabel_->setGeometry(static_cast<int>(std::lround(cell_.width)), y, std::max(box.width(), winWidth_ / 2), rowH);
        // Counted in, so that a fitted window is made high enough for the line.
        box |= messageLabel_->geometry();
    }

    // The window: fitted to its items, or the workstation's size.
    QPalette pal = palette();
    const QColor bg = colourOf(o.colours.background), fg = colourOf(o.colours.text);
    // A colour that is not valid leaves the palette's own in place.
    if (bg.isValid()) pal.setColor(QPalette::Window, bg);
    if (fg.isValid()) pal.setColor(QPalette::WindowText, fg);
    setPalette(pal);
    // An embedded view is a child widget, and those don't paint their window colour unless told
    // to.
    setAutoFillBackground(true);
    QSize size(winWidth_, height_);
    // A fitted window keeps two cells to the right of its items and one below them.
    const int margin = static_cast<int>(2 * cell_.width);
    if (o.fit) {
        // right() and bottom() name the last pixel, so a size needs one more. With items up to 299
        // and cells 8 wide the window is 299 + 16 + 1 = 316 wide.
        size = QSize(box.right() + margin + 1, box.bottom() + static_cast<int>(cell_.height) + 1);
    } else {
        // Items that run past the window's size widen it, rather than being cut off;
        // an item that reaches into its right margin widens it by that margin, so that
        // it does not touch the window's (and the screen's) edge.
        size = size.expandedTo(QSize(box.right() + 1, box.bottom() + 1));
        // The height of 0 leaves the window's height unchanged. Frames are not counted, so one
        // drawn up to the edge does not widen the window.
        if (inner.isValid()) size = size.expandedTo(QSize(inner.right() + margin + 1, 0));
    }
    // An embedded view may grow with its surroundings; a window of its own keeps its size.
    if (embedded_) setMinimumSize(size);
    else setFixedSize(size);
    // Now that the window's size is known, the frames passed over above are drawn out to its
    // edges.
    for (const auto& b : bound_) {
        if (!spans(b)) continue;
        const ui::Item& it = items[b.index];
        QRect r = b.widget->geometry();
        if (it.width <= 0) r.setRight(size.width() - 1);
        if (it.height <= 0) r.setBottom(size.height() - 1);
        b.widget->setGeometry(r);
    }
}

// Colours a widget from the dialog's colours and the item's own. `field` says that it takes
// entries: it is then painted through the Base role and changes its colours with the focus.
void DialogView::colour(QWidget* w, const ui::Item& it, bool focused, bool field) {
    const auto& c = dialog_.options().colours;
    int fgN = field ? (focused ? c.focusText : c.text) : c.text;
    // Empty means that the background stays as it is, which holds for a plain item without a
    // colour of its own.
    std::optional<int> bgN;
    if (field) bgN = focused ? c.focusBackground : c.fieldBackground;
    // The item's own colours replace the dialog's, except in the field with the focus, which has
    // to stand out.
    if (!focused || !field) {
        if (it.fg) fgN = *it.fg;
        if (it.bg) bgN = *it.bg;
    }
    QPalette pal = w->palette();
    const QColor fg = colourOf(fgN);
    if (fg.isValid()) {
        // Labels, entry fields and buttons draw their text with different roles, so the same
        // colour is set for the three.
        pal.setColor(QPalette::WindowText, fg);
        pal.setColor(QPalette::Text, fg);
        pal.setColor(QPalette::ButtonText, fg);
    }
    if (bgN) {
        const QColor bg = colourOf(*bgN);
        if (bg.isValid()) {
            pal.setColor(field ? QPalette::Base : QPalette::Window, bg);
            // A widget that is not a field shows its window colour only when it fills its
            // background.
            if (!field) w->setAutoFillBackground(true);
        }
    }
    w->setPalette(pal);
}

// Copies one item's state into its widget, and nothing the other way. sync calls it with the
// widget's signals blocked.
void DialogView::syncItem(Bound& b) {
    ui::Item& it = item(b.index);
    const bool focused = dialog_.focus() == &it;
    QWidget* w = b.widget;
    switch (it.kind) {
        case ui::ItemKind::Text:
            static_cast<QLabel*>(w)->setText(qs(it.caption));
            colour(w, it, false, false);
            break;
        case ui::ItemKind::Frame:
            static_cast<QGroupBox*>(w)->setTitle(qs(it.caption));
            colour(w, it, false, false);
            break;
        case ui::ItemKind::Get: {
            auto* e = static_cast<QLineEdit*>(w);
            e->setText(qs(ui::entry::shown(it)));
            // After setText, which puts the cursor at the end.
            e->setCursorPosition(it.cursor);
            colour(w, it, focused, true);
            break;
        }
        case ui::ItemKind::Button:
            static_cast<QPushButton*>(w)->setText(qs(it.caption));
            break;
        case ui::ItemKind::CheckBox:
            static_cast<QCheckBox*>(w)->setChecked(it.anchor && logicalOn(it.anchor->get()));
            colour(w, it, false, false);
            break;
        case ui::ItemKind::Radio: {
            const int on = chosen(it);
            for (std::size_t i = 0; i < b.parts.size(); ++i) {
                auto* r = static_cast<QRadioButton*>(b.parts[i]);
                // In an exclusive group Qt does not let the checked button be unchecked, so a
                // change to "none chosen" would not show. The exclusion is lifted for the moment
                // of setting.
                r->setAutoExclusive(false);
                r->setChecked(static_cast<int>(i) + 1 == on);
                r->setAutoExclusive(true);
                colour(r, it, false, false);
            }
            break;
        }
        case ui::ItemKind::ListBox:
            // Options count from 1 and rows from 0, so "none" becomes -1, which clears the current
            // row.
            static_cast<QListWidget*>(w)->setCurrentRow(chosen(it) - 1);
            colour(w, it, focused, true);
            break;
        case ui::ItemKind::ComboBox: {
            auto* c = static_cast<QComboBox*>(w);
            c->lineEdit()->setText(qs(it.buffer));
            c->lineEdit()->setCursorPosition(it.cursor);
            colour(c->lineEdit(), it, focused, true);
            break;
        }
        case ui::ItemKind::Browse: {
            // An empty browse gives -1, and the table's cursor is left alone.
            const int row = b.model->currentRow();
            if (row >= 0) {
                // Keeps the column the table's cursor is in; without a current cell its column is
                // -1, and the first one is taken.
                const QModelIndex mi = b.model->index(row, std::max(0, b.table->currentIndex().column()));
                b.table->setCurrentIndex(mi);
                b.table->scrollTo(mi);
            }
            b.model->refresh();
            break;
        }
        case ui::ItemKind::Memo: {
            auto* m = static_cast<QPlainTextEdit*>(w);
            const QString text = memoShown(it.buffer);
            // Setting the text throws away the widget's cursor and scroll position, so a text that
            // has not changed is left alone.
            if (m->toPlainText() != text) m->setPlainText(text);
            QTextCursor cur = m->textCursor();
            const int size = static_cast<int>(text.size());
            // Kept within the text, as Qt refuses a cursor position outside it.
            const int at = std::min(memoCursor(it.buffer, it.cursor), size);
            if (ui::memoHasSelection(it)) {
                // The anchor goes first and the cursor then moves away from it, so that the
                // selection keeps its direction.
                cur.setPosition(std::min(memoCursor(it.buffer, it.selectionAnchor), size));
                cur.setPosition(at, QTextCursor::KeepAnchor);
            } else {
                cur.setPosition(at);
            }
            m->setTextCursor(cur);
            m->ensureCursorVisible();
            colour(w, it, focused, true);
            break;
        }
        case ui::ItemKind::Calendar: {
            // A value that is not a date is passed on as an empty one, for which the calendar
            // shows today's month.
            const xb::Value v = it.anchor ? it.anchor->get() : xb::Value();
            static_cast<CalendarView*>(w)->showDate(v.isDate() ? v.date() : xb::Date());
            break;
        }
        case ui::ItemKind::TabPage:
        case ui::ItemKind::Tree:
        case ui::ItemKind::Picture:
        case ui::ItemKind::Hidden:
            break;
        case ui::ItemKind::Progress: {
            auto* p = static_cast<QProgressBar*>(w);
            // At least 1, because a bar whose range is 0 to 0 shows Qt's busy animation instead of
            // a position.
            p->setMaximum(static_cast<int>(std::max(1.0, it.progressMax)));
            p->setValue(static_cast<int>(std::clamp(it.progressPos, 0.0, it.progressMax)));
            if (!it.progressCaption.empty()) p->setFormat(qs(it.progressCaption));
            break;
        }
    }
    // The condition is asked anew at each sync, so an item can become enabled or disabled after an
    // action on another one.
    if (it.when && it.focusable()) w->setEnabled(it.when());
}

// Brings the widgets in line with the dialog: first the items, then the help id and the message,
// at last the focus. With `reload` the browses also read their row count again.
void DialogView::sync(bool reload) {
    if (frozen_) return;
    syncing_ = true;
    for (auto& b : bound_) {
        // Holds back the widget's signals until this turn of the loop ends, so that setting a
        // value does not look like the user's doing.
        QSignalBlocker block(b.widget);
        // Before syncItem, which places the table's cursor by the rows the model knows.
        if (b.model && reload) b.model->reload();
        syncItem(b);
    }
    if (helpLabel_) helpLabel_->setText(qs(xb::alltrim(dialog_.helpId())));
    if (messageLabel_) messageLabel_->setText(dialog_.focus() ? qs(dialog_.focus()->message) : QString());
    if (ui::Item* f = dialog_.focus())
        for (auto& b : bound_)
            if (&item(b.index) == f && b.widget->focusPolicy() != Qt::NoFocus) {
                // The focus goes to the part that takes the keys: the line edit of a combo box,
                // the first button of a radio group. The loop below climbs from there to the view.
                // Qt keeps the pages of a tab widget in a stack inside it, so the tab widget is a
                // page's grandparent.
                QWidget* target = b.widget;
                if (auto* c = qobject_cast<QComboBox*>(target)) target = c->lineEdit();
                if (!b.parts.empty()) target = b.parts.front();
                // An item on a tab page: that page comes to the front.
                for (QWidget* w = target->parentWidget(); w && w != this; w = w->parentWidget())
                    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                        if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
                if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
            }
    syncing_ = false;
}

// The dialog may no longer be asked after this: input and sync return at once, the models stop
// reading, and the widgets keep what they last showed.
void DialogView::freeze() {
    if (frozen_) return;
    frozen_ = true;
    for (auto& b : bound_)
        if (b.model) b.model->freeze();
}

// The gate through which the widgets act on the dialog. After the action the view either reports
// the dialog's end or shows the new state; once frozen or ended it does nothing.
void DialogView::input(const std::function<void()>& op) {
    if (frozen_ || dialog_.ended()) return;
    // Nothing may be thrown through Qt's event loop: a failure ends the dialog here and
    // travels on from where its read began.
    try {
        op();
        // A model keeps what a read threw while the table was painting. It is thrown here, so that
        // it ends the dialog in the same way as a failure of the action itself.
        for (const auto& b : bound_)
            if (b.model && b.model->failure()) std::rethrow_exception(b.model->failure());
    } catch (...) {
        // The first failure is kept; later ones don't replace it.
        if (!failure_) failure_ = std::current_exception();
        dialog_.abandon();
    }
    if (frozen_) return;  // a nested read may have ended this view's life
    if (dialog_.ended()) {
        // Inputs can nest, and the outer one finds the dialog ended as well. The mark is set
        // before the call, so that onEnded is not called a second time from within.
        if (!endTold_ && onEnded) {
            endTold_ = true;
            onEnded();
        }
        return;
    }
    // The whole view, since an action on one item can change others.
    sync();
}

bool DialogView::onRow(std::size_t index, BrowseModel& model, int row) {
    // The source moves only when the dialog has let the browse take the focus; a refusal leaves
    // the current row where it was.
    return dialog_.setFocus(item(index)) && model.moveTo(row);
}

void DialogView::pickRow(std::size_t index, BrowseModel& model, int row) {
    input([&] {
        // The activate event follows just when both the focus and the row were taken.
        if (onRow(index, model, row)) dialog_.event(ui::ActivateEvent, &item(index));
    });
}

void DialogView::key(int code) {
    // Code 0 stands for a key that means nothing to the dialog.
    if (code) input([&] { dialog_.key(code); });
}

// Sees the events of the watched widgets before they do. Returning true keeps an event from the
// widget, anything else goes on to it.
bool DialogView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // While a cell editor is open its keys pass by the dialog untouched.
    if (editing_ && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    switch (type) {
        case QEvent::ShortcutOverride: {
            // Keys belong to the dialog, not to the window's shortcuts.
            auto* k = static_cast<QKeyEvent*>(event);
            if (keyCode(*k)) {
                // Accepting this event makes Qt deliver the key as an ordinary press instead of
                // setting off a shortcut.
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const int code = keyCode(*static_cast<QKeyEvent*>(event));
            if (!code) break;
            key(code);
            return true;
        }
        case QEvent::KeyRelease:
            // A press the dialog took never reached the widget, so its release is withheld too.
            return keyCode(*static_cast<QKeyEvent*>(event)) != 0;
        case QEvent::MouseButtonRelease: {
            // A click into an entry field or a memo places the cursor there.
            if (frozen_) break;
            const QVariant v = watched->property("veqItem");
            if (!v.isValid()) break;
            const auto index = static_cast<std::size_t>(v.toULongLong());
            ui::Item& it = item(index);
            // -1 means that there is no position to pass on; for items other than entry fields and
            // memos it stays so, and the click goes on to the widget alone.
            int pos = -1, anchor = -1;
            bool entry = false;
            for (const auto& b : bound_) {
                if (b.index != index) continue;
                if (auto* e = qobject_cast<QLineEdit*>(b.widget); e && it.kind == ui::ItemKind::Get) {
                    // The press has already moved the widget's own cursor, so it can be read here
                    // at the release.
                    pos = e->cursorPosition();
                    entry = true;
                } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget)) {
                    // What the mouse selected becomes the memo's selection.
                    const QTextCursor cur = m->textCursor();
                    // The widget counts a line end as one character, the buffer possibly as two,
                    // hence the conversion.
                    pos = memoPosition(it.buffer, cur.position());
                    if (cur.hasSelection()) anchor = memoPosition(it.buffer, cur.anchor());
                }
            }
            if (pos >= 0)
                input([&] {
                    // When the dialog keeps the focus elsewhere, the item's cursor and selection
                    // stay as they were.
                    if (!dialog_.setFocus(it)) return;
                    if (entry) ui::entry::click(it, pos);
                    else it.cursor = pos;
                    // Stays -1 after a plain click, which also clears an earlier selection.
                    it.selectionAnchor = anchor;
                });
            break;
        }
        case QEvent::MouseButtonDblClick: {
            // A double click on a row of a browse picks that row as Enter does; on a cell
            // of a browse that edits its cells it opens the editor there. Both are taken
            // here, not from the view: its own double click counts only while it still
            // knows the row its press met, which a click that reloaded the rows made it
            // forget and which a double click sent without its press never had.
            if (frozen_) break;
            const QVariant v = watched->property("veqItem");
            if (!v.isValid()) break;
            const auto index = static_cast<std::size_t>(v.toULongLong());
            for (const auto& b : bound_) {
                if (b.index != index || !b.table || !b.model || watched != b.table->viewport()) continue;
                const QModelIndex mi = b.table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                // A double click below the last row meets no cell and is left to the view.
                if (!mi.isValid()) break;
                BrowseModel* model = b.model;
                QTableView* table = b.table;
                if (!model->editable(mi.column())) {
                    pickRow(index, *model, mi.row());
                    // If picking the row has already ended the dialog, input lets this key go
                    // without effect.
                    key(ui::key::Enter);
                    return true;
                }
                // Brings the source to the row first, because the text typed is written to the
                // source's current row.
                input([&] { onRow(index, *model, mi.row()); });
                table->setCurrentIndex(mi);
                // The editor's keys are its own until it closes: Return commits the cell
                // and does not also reach the dialog.
                if (!cellEditing_.contains(table)) {
                    // Remembers the table, so that repeated double clicks don't add the same
                    // connection again.
                    cellEditing_.insert(table);
                    connect(table->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { editing_ = false; });
                }
                // Set before the editor opens, so that its first key already counts as its own.
                editing_ = true;
                table->edit(mi);
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            // sync moves the focus itself, and that must not come back as the user's wish.
            if (syncing_ || frozen_) break;
            auto* fe = static_cast<QFocusEvent*>(event);
            // Just a click changes the dialog's focus this way; focus moved by keys comes from the
            // dialog and is already known to it.
            if (fe->reason() != Qt::MouseFocusReason) break;
            const QVariant v = watched->property("veqItem");
            if (!v.isValid()) break;
            const auto index = static_cast<std::size_t>(v.toULongLong());
            input([&] { dialog_.setFocus(item(index)); });
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void DialogView::keyPressEvent(QKeyEvent* event) {
    // Keys that arrive at the view itself take the same way as those caught from the item widgets.
    if (const int code = keyCode(*event)) {
        key(code);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DialogView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Now with the frame the window really has.
    place();
}

void DialogView::closeEvent(QCloseEvent* event) {
    // The window's close box cancels the dialog.
    if (!frozen_ && !dialog_.ended()) input([&] { dialog_.end(ui::Cancelled); });
    event->accept();
}

// Finds an item's entry by its id, in upper or lower case. The result is null for an unknown id
// and for a hidden item, which has no entry.
const DialogView::Bound* DialogView::boundOf(std::string_view id) const {
    for (const auto& b : bound_)
        if (xb::upper(dialog_.items()[b.index].id) == xb::upper(id)) return &b;
    return nullptr;
}

QWidget* DialogView::widgetOf(std::string_view id) const {
    const Bound* b = boundOf(id);
    return b ? b->widget : nullptr;
}

// Compares addresses, so the item must be the one in the dialog's own list; a copy of it is not
// found.
QWidget* DialogView::widgetOf(const ui::Item& item) const {
    for (const auto& b : bound_)
        if (&dialog_.items()[b.index] == &item) return b.widget;
    return nullptr;
}

// Null also for an item that is not a browse, since make sets a table for that kind alone.
QTableView* DialogView::tableOf(std::string_view id) const {
    const Bound* b = boundOf(id);
    return b ? b->table : nullptr;
}

BrowseModel* DialogView::modelOf(std::string_view id) const {
    const Bound* b = boundOf(id);
    return b ? b->model : nullptr;
}

}  // namespace uiqt
