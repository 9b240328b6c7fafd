#pragma once
// A browse source as a Qt table model, read lazily: only the rows a view paints are
// read, a block at a time around the row asked for, and the source's current row (the
// work area's record pointer) is put back after each read.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QFont>

#include "ui/browse.h"

namespace uiqt {

class BrowseModel : public QAbstractTableModel {
public:
    explicit BrowseModel(std::shared_ptr<ui::BrowseSource> source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // Cells of the columns that can be written are editable once an editor is set; it
    // gets the row and column (0-based) and the text typed, and writes it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void setEditor(std::function<void(int row, int col, const std::string& text)> editor) { editor_ = std::move(editor); }
    bool editable(int col) const;

    // The row (0-based) of the source's current record; -1 when empty.
    int currentRow() const;
    // Makes `row` the source's current row; false when it does not exist.
    bool moveTo(int row);
    // Reads the row count and drops every cached row (the source changed).
    void reload();
    // Drops the cached rows and repaints them (the rows or the current row changed).
    void refresh();
    // Stops reading the source (its dialog ended): rows already read stay shown.
    void freeze() { frozen_ = true; }
    // What a read of the source threw; the model then reads nothing more.
    std::exception_ptr failure() const { return failure_; }
    // The columns that show numbers: their cells stand to the right, without the blanks
    // of the number's format.
    void setNumberColumns(std::vector<bool> numbers) { numbers_ = std::move(numbers); }
    // How many rows were read from the source so far.
    long rowsRead() const { return rowsRead_; }

private:
    struct Cached {
        std::vector<std::string> cells;
        std::vector<std::optional<int>> colours;
    };
    bool number(int col) const;
    const Cached* fetch(int row) const;
    const Cached* read(int row) const;
    // Moves the source from the row it is at to `row`, by the shortest way.
    long travel(long from, long to) const;

    std::shared_ptr<ui::BrowseSource> source_;
    int count_ = 0;
    bool frozen_ = false;
    std::vector<bool> numbers_;
    std::function<void(int, int, const std::string&)> editor_;
    mutable std::map<int, Cached> cache_;
    mutable long rowsRead_ = 0;
    mutable std::exception_ptr failure_;
};

}  // namespace uiqt
