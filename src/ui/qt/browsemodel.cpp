/*
 * Presents a record source, which has one current position, as a Qt table. A cell asked for
 * through data() goes to fetch(), which answers from cache_ or lets read() load a block of rows
 * around it; the source is then moved back to the row it stood on, so that painting does not shift
 * the current row. reload() counts the rows anew, while refresh() only drops the cached values.
 * After an exception fetch() reads no more rows, and failure_ keeps the exception.
 */
#include "ui/qt/browsemodel.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "ui/qt/style.h"

namespace uiqt {

namespace {
constexpr int Block = 64;       // rows read at once around the row asked for
constexpr std::size_t Keep = 4096;  // cached rows kept before the cache starts over
}  // namespace

BrowseModel::BrowseModel(std::shared_ptr<ui::BrowseSource> source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {
    reload();
}

void BrowseModel::reload() {
    beginResetModel();
    cache_.clear();
    count_ = 0;
    if (source_ && !frozen_ && !source_->atEnd()) {
        // Counted from the positions alone, so with a filter the number can be higher than the
        // rows skip() reaches; read() shows the rest blank.
        const long n = source_->lastPos() - source_->firstPos() + 1;
        count_ = static_cast<int>(std::clamp<long>(n, 0, std::numeric_limits<int>::max()));
    }
    endResetModel();
}

void BrowseModel::refresh() {
    if (frozen_ || count_ == 0) return;
    cache_.clear();
    emit dataChanged(index(0, 0), index(count_ - 1, std::max(0, columnCount() - 1)));
}

bool BrowseModel::number(int col) const {
    return col >= 0 && static_cast<std::size_t>(col) < numbers_.size() && numbers_[static_cast<std::size_t>(col)];
}

int BrowseModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->columns.size());
}

int BrowseModel::currentRow() const {
    if (!source_ || frozen_ || failure_ || source_->atEnd() || count_ == 0) return -1;
    const long row = source_->pos() - source_->firstPos();
    return static_cast<int>(std::clamp<long>(row, 0, count_ - 1));
}

long BrowseModel::travel(long from, long to) const {
    const long last = count_ - 1;
    const long direct = std::labs(to - from);
    // Takes the shortest of three ways. With 1000 rows, 900 to 10 goes from the top (10 steps, not
    // 890) and 500 to 990 from the bottom (9 back from 999). The result is the row reached, which
    // differs from `to` when skip() falls short.
    if (to < direct && to <= last - to) {
        source_->goTop();
        return source_->skip(to);
    }
    if (last - to < direct) {
        source_->goBottom();
        return last + source_->skip(to - last);
    }
    return from + source_->skip(to - from);
}

bool BrowseModel::moveTo(int row) {
    if (!source_ || frozen_ || row < 0 || row >= count_ || source_->atEnd()) return false;
    const long from = currentRow();
    // Unlike read(), this leaves the source on the new row; false here means it stopped elsewhere.
    return travel(from, row) == row;
}

const BrowseModel::Cached* BrowseModel::fetch(int row) const {
    // The pointer goes into cache_ and holds only until the cache is cleared, so callers use it at
    // once.
    if (auto it = cache_.find(row); it != cache_.end()) return &it->second;
    if (!source_ || frozen_ || failure_ || source_->atEnd()) return nullptr;
    // Painting must not throw: a damaged table shows no further rows, and the dialog
    // learns of the failure at its next input.
    try {
        return read(row);
    } catch (...) {
        failure_ = std::current_exception();
        return nullptr;
    }
}

const BrowseModel::Cached* BrowseModel::read(int row) const {
    // Cleared before the block is read, so the row about to be returned stays in.
    if (cache_.size() > Keep) cache_.clear();

    const long origin = currentRow();
    // Row 100 gives first = 68 and loads up to 68 to 131; row 10 gives 0 and loads up to 0 to 63.
    const long first = std::max(0, row - Block / 2);
    const long at = travel(origin, first);
    if (at == first) {
        long r = first;
        for (int i = 0; i < Block && r < count_; ++i, ++r) {
            // The source already stands on the first row, so only the later ones need a skip. On a
            // break r is one past the last row read, just as after a full block.
            if (i > 0 && source_->skip(1) != 1) break;
            Cached c;
            c.cells = source_->row(true);
            for (const auto& col : source_->columns) c.colours.push_back(col.colour ? col.colour() : std::nullopt);
            cache_[static_cast<int>(r)] = std::move(c);
            ++rowsRead_;
        }
        travel(r - 1, origin);  // the source stands on the last row read
    } else {
        // `at` tells where the short move ended; the way back must start from there.
        travel(at, origin);
    }
    auto it = cache_.find(row);
    if (it == cache_.end()) {
        // Beyond the rows the source really has (a filter hides some): shown blank.
        cache_[row] = Cached{std::vector<std::string>(source_->columns.size()), {}};
        it = cache_.find(row);
    }
    return &it->second;
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count_) return {};
    const int col = index.column();
    switch (role) {
        case Qt::EditRole:
        case Qt::DisplayRole: {
            const Cached* c = fetch(index.row());
            if (!c || col >= static_cast<int>(c->cells.size())) return {};
            const QString cell = QString::fromStdString(c->cells[static_cast<std::size_t>(col)]);
            // Numbers are trimmed because they are aligned right, where trailing blanks would push
            // the digits out of line; an editor gets trimmed text in each column.
            return number(col) || role == Qt::EditRole ? cell.trimmed() : cell;
        }
        case Qt::TextAlignmentRole:
            return QVariant(static_cast<int>((number(col) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        case Qt::ForegroundRole: {
            const Cached* c = fetch(index.row());
            if (!c || col >= static_cast<int>(c->colours.size()) || !c->colours[static_cast<std::size_t>(col)]) return {};
            const QColor q = colourOf(*c->colours[static_cast<std::size_t>(col)]);
            return q.isValid() ? QVariant(q) : QVariant();
        }
        case Qt::BackgroundRole: {
            if (!source_) return {};
            // Row 0 is the first row, hence the odd one.
            const auto& colour = index.row() % 2 == 0 ? source_->oddColour : source_->evenColour;
            if (!colour) return {};
            const QColor q = colourOf(*colour);
            return q.isValid() ? QVariant(q) : QVariant();
        }
        default:
            return {};
    }
}

bool BrowseModel::editable(int col) const {
    return editor_ && source_ && col >= 0 && col < static_cast<int>(source_->columns.size()) &&
           source_->columns[static_cast<std::size_t>(col)].put;
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    return index.isValid() && editable(index.column()) ? f | Qt::ItemIsEditable : f;
}

bool BrowseModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // moveTo stands last, so an edit refused by the other tests does not move the source. When it
    // succeeds, editor_ runs with the source on the edited row, and refresh() makes the view read
    // the values again.
    if (role != Qt::EditRole || !index.isValid() || !editable(index.column()) || !moveTo(index.row())) return false;
    editor_(index.row(), index.column(), value.toString().toStdString());
    refresh();
    return true;
}

QVariant BrowseModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal || !source_ || section < 0 ||
        section >= static_cast<int>(source_->columns.size()))
        return {};
    return QString::fromStdString(source_->columns[static_cast<std::size_t>(section)].header);
}

}  // namespace uiqt
