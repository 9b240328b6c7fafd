#pragma once
// The screen preview of a laid-out report: one page at a time, scaled to the window,
// with buttons to the first, previous, next and last page. "Schließen" ends it as
// seen, "Abbruch" (or Escape) as cancelled by the user.
#include <QDialog>

#include "report/page.h"

class QLabel;
class QPushButton;

namespace report {

class PageView;

class PreviewWindow : public QDialog {
public:
    explicit PreviewWindow(const Document& doc, QWidget* parent = nullptr);
    int pageCount() const;
    int currentPage() const { return page_; }  // 1-based
    void showPage(int n);                      // bounded to the document
    void first() { showPage(1); }
    void previous() { showPage(page_ - 1); }
    void next() { showPage(page_ + 1); }
    void last() { showPage(pageCount()); }
    QString pageLabel() const;

private:
    const Document& doc_;
    PageView* view_;
    QLabel* label_;
    QPushButton *first_, *prev_, *next_, *last_;
    int page_ = 1;
};

// Shows the preview modally; answers true when it ended with "Schließen", false when
// the user cancelled.
bool runPreview(const Document& doc);

}  // namespace report
