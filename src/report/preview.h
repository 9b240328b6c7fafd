#pragma once
// The screen preview of a laid-out report: one page at a time, scaled to the window,
// with buttons to the first, previous, next and last page. "Drucken" sends it to the
// run's printer, "PDF speichern" to a PDF file the user names, "Schließen" ends it as
// seen, "Abbruch" (or Escape) as cancelled by the user.
#include <QDialog>

#include "report/page.h"
#include "ui/backend.h"

class QLabel;
class QPushButton;

namespace report {

class PageView;

class PreviewWindow : public QDialog {
public:
    PreviewWindow(const Document& doc, const std::string& printer, const std::string& pdfFile,
                  QWidget* parent = nullptr);
    int pageCount() const;
    int currentPage() const { return page_; }  // 1-based
    void showPage(int n);                      // bounded to the document
    void first() { showPage(1); }
    void previous() { showPage(page_ - 1); }
    void next() { showPage(page_ + 1); }
    void last() { showPage(pageCount()); }
    QString pageLabel() const;
    const ui::PreviewAnswer& answer() const { return answer_; }

private:
    ui::PreviewAnswer answer_;
    const Document& doc_;
    PageView* view_;
    QLabel* label_;
    QPushButton *first_, *prev_, *next_, *last_;
    int page_ = 1;
};

// Shows the preview modally and answers what the user chose; `printer` names the
// printer of "Drucken", `pdfFile` the file "PDF speichern" proposes.
ui::PreviewAnswer runPreview(const Document& doc, const std::string& printer, const std::string& pdfFile);

}  // namespace report
