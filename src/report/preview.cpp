/*
 * Shows one page of a laid-out document in a modal dialog and reports which button ended it. The
 * window itself neither prints nor writes a file: the buttons only record an answer, and the
 * caller of runPreview acts on it. Page changes go through showPage, which keeps the drawn page,
 * the label and the buttons in step.
 */
#include "report/preview.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "report/output.h"

namespace report {

// Draws the current page as large as the widget allows, afresh at each paint, so resizing needs no
// code of its own. It keeps a reference to the document, which must outlive it.
class PageView : public QWidget {
public:
    PageView(const Document& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
        setMinimumSize(420, 594);
    }
    void setPage(int n) {
        page_ = n;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // A document without pages leaves just the grey background.
        if (page_ < 1 || page_ > static_cast<int>(doc_.pages.size())) return;
        // The smaller ratio lets the whole page fit with 10 pixels left on each side. A 210 x 297
        // page in a 420 x 594 widget gives min(400 / 210, 574 / 297), about 1.905 pixels per
        // millimetre.
        const double scale = std::min((width() - 20) / doc_.width, (height() - 20) / doc_.height);
        const double w = doc_.width * scale, h = doc_.height * scale;
        // Moves the origin to the centred page's top left corner, from which the page model counts
        // its millimetres.
        p.translate((width() - w) / 2, (height() - h) / 2);
        p.fillRect(QRectF(0, 0, w, h), Qt::white);
        paintPage(p, doc_, doc_.pages[static_cast<std::size_t>(page_ - 1)], scale);
    }

private:
    const Document& doc_;
    int page_ = 1;
};

namespace {

// The file "PDF speichern" writes: asked through the front end's file dialog.
std::string askPdfFile(const std::string& proposed) {
    // Qt's own dialog serves only when no front end is set; either way an empty result means no
    // file was chosen.
    if (ui::hasBackend()) {
        ui::FileDialog request;
        request.startPath = proposed;
        request.title = "PDF speichern";
        request.filters = {"*.pdf", "*.PDF"};
        request.save = true;
        const std::vector<std::string> chosen = ui::backend().fileDialog(request);
        return chosen.empty() ? std::string() : chosen.front();
    }
    return QFileDialog::getSaveFileName(nullptr, QString::fromUtf8("PDF speichern"), QString::fromStdString(proposed),
                                        "PDF (*.pdf *.PDF)")
        .toStdString();
}

}  // namespace

PreviewWindow::PreviewWindow(const Document& doc, const std::string& printer, const std::string& pdfFile,
                             QWidget* parent)
    : QDialog(parent), doc_(doc) {
    setWindowTitle(QString::fromUtf8("Vorschau ") + QString::fromStdString(doc.title));
    view_ = new PageView(doc, this);
    label_ = new QLabel(this);
    first_ = new QPushButton(QString::fromUtf8("|<"), this);
    prev_ = new QPushButton(QString::fromUtf8("<"), this);
    next_ = new QPushButton(QString::fromUtf8(">"), this);
    last_ = new QPushButton(QString::fromUtf8(">|"), this);
    auto* print = new QPushButton(QString::fromUtf8("Drucken"), this);
    print->setToolTip(QString::fromStdString(printer));
    auto* save = new QPushButton(QString::fromUtf8("PDF speichern"), this);
    auto* close = new QPushButton(QString::fromUtf8("Schließen"), this);
    auto* cancel = new QPushButton(QString::fromUtf8("Abbruch"), this);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(prev_),
                       static_cast<QWidget*>(label_), static_cast<QWidget*>(next_),
                       static_cast<QWidget*>(last_)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(close);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(first_, &QPushButton::clicked, this, [this] { first(); });
    connect(prev_, &QPushButton::clicked, this, [this] { previous(); });
    connect(next_, &QPushButton::clicked, this, [this] { next(); });
    connect(last_, &QPushButton::clicked, this, [this] { last(); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The answer is set before accept() ends the dialog, since runPreview reads it as soon as
        // exec() returns.
        answer_ = {ui::PreviewAnswer::Print, {}};
        accept();
    });
    // Copied into the handler, which runs after the constructor's reference parameters have gone
    // out of scope.
    const QString proposed = QString::fromStdString(pdfFile);
    connect(save, &QPushButton::clicked, this, [this, proposed] {
        const std::string file = askPdfFile(proposed.toStdString());
        // With no file chosen the preview stays open and the answer unchanged.
        if (file.empty()) return;
        answer_ = {ui::PreviewAnswer::SavePdf, file};
        accept();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        answer_ = {ui::PreviewAnswer::Closed, {}};
        accept();
    });
    // Leaves the answer alone; runPreview turns any result other than Accepted into Cancelled.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    close->setDefault(true);
    // Comes last because it uses the view, the label and the four page buttons made above.
    showPage(1);
}

int PreviewWindow::pageCount() const {
    return static_cast<int>(doc_.pages.size());
}

void PreviewWindow::showPage(int n) {
    // The inner max keeps the upper bound from falling below 1, which std::clamp does not allow.
    // On page 3 of 3, next() asks for 4 and stays at 3; without pages the number stays 1 and all
    // four page buttons are disabled.
    page_ = std::clamp(n, 1, std::max(1, pageCount()));
    view_->setPage(page_);
    label_->setText(pageLabel());
    first_->setEnabled(page_ > 1);
    prev_->setEnabled(page_ > 1);
    next_->setEnabled(page_ < pageCount());
    last_->setEnabled(page_ < pageCount());
}

QString PreviewWindow::pageLabel() const {
    return QString("Seite %1 von %2").arg(page_).arg(pageCount());
}

ui::PreviewAnswer runPreview(const Document& doc, const std::string& printer, const std::string& pdfFile) {
    PreviewWindow w(doc, printer, pdfFile);
    if (w.exec() != QDialog::Accepted) return {ui::PreviewAnswer::Cancelled, {}};
    return w.answer();
}

}  // namespace report
