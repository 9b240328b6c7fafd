#include "report/output.h"

#include <algorithm>
#include <map>
#include <optional>

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "report/error.h"
#include "report/fontmetrics.h"
#include "report/fonts.h"
#include "report/measure.h"
#include "report/workfile.h"

namespace report {

std::pair<int, int> pagesOf(const Document& doc, PageRange range) {
    return {std::max(1, range.first), std::min<int>(range.last, static_cast<int>(doc.pages.size()))};
}

namespace {

const QImage& cachedImage(const std::string& file) {
    static std::map<std::string, QImage> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        if (cache.size() > 64) cache.clear();
        it = cache.emplace(file, QImage(QString::fromStdString(file))).first;
    }
    return it->second;
}

int qtAlign(Align a) {
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// The texts of a document drawn on one device, the metrics of each font and size kept
// from page to page.
class TextPainter {
public:
    explicit TextPainter(const Document& doc) : doc_(doc) {}

    // A one-line text in its box, aligned, its top at the box's top. A text of plain
    // characters is placed here as Qt's line layout would place it (the box's top, then
    // the font's ascent; a right or centred text moved by its width) and drawn from its
    // baseline, as the glyph run its characters make where shaping it would give the
    // same (FontMetrics), without laying out a line for it; any other text is laid out
    // by Qt.
    void draw(QPainter& p, const TextRun& t, const QRectF& box) {
        const QString text = QString::fromStdString(t.text);
        if (!FontMetrics::plain(text)) {
            flush(p);
            p.drawText(box, qtAlign(t.align) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, text);
            return;
        }
        FontMetrics& fm = *metrics_;
        double x = box.x();
        if (t.align == Align::Right) x += box.width() - fm.width(text);
        else if (t.align == Align::Center) x += (box.width() - fm.width(text)) / 2;
        const QPointF baseline(x, box.y() + fm.ascent());
        if (const std::optional<QGlyphRun> run = fm.glyphRun(text)) {
            add(p, baseline, *run);
        } else {
            flush(p);
            p.drawText(baseline, text);
        }
    }

    // Draws the glyphs gathered and not drawn yet; at the end of a page and before any
    // text drawn otherwise, so that texts are drawn in their order.
    void flush(QPainter& p) {
        if (glyphs_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(gatheredFont_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        p.drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
    }

    // The painter's font as a page starts: the one it had before the page was begun.
    void pageBegun() { font_ = -1, size_ = -1, metrics_ = nullptr; }

    // Each font and size of the document is made once for the device, not at each
    // change of the painter's font.
    void setFont(QPainter& p, const TextRun& t) {
        if (t.font == font_ && t.size == size_) return;
        auto it = made_.find({t.font, t.size});
        if (it == made_.end()) {
            Font f = doc_.fonts.at(static_cast<std::size_t>(t.font));
            if (t.size > 0) f.size = t.size;
            p.setFont(qtFont(f));
            it = made_.emplace(std::pair{t.font, t.size}, Made{p.font(), &FontMetrics::of(p.font(), p.device())}).first;
        } else {
            p.setFont(it->second.font);
        }
        metrics_ = it->second.metrics;
        font_ = t.font;
        size_ = t.size;
    }

private:
    // The PDF writer wraps each glyph run drawn in a text object of its own, with its
    // font, colour and state: the texts that follow one another in one font (the fields
    // of the printed lines) are gathered into one run, each glyph at the place its own
    // text's run would have given it.
    void add(QPainter& p, const QPointF& baseline, const QGlyphRun& run) {
        if (!glyphs_.isEmpty() && run.rawFont() != gatheredFont_) flush(p);
        if (glyphs_.isEmpty()) gatheredFont_ = run.rawFont();
        glyphs_.append(run.glyphIndexes());
        for (const QPointF& at : run.positions()) positions_.append(baseline + at);
    }

    struct Made {
        QFont font;
        FontMetrics* metrics;
    };
    const Document& doc_;
    std::map<std::pair<int, double>, Made> made_;
    FontMetrics* metrics_ = nullptr;  // of the painter's font
    int font_ = -1;
    double size_ = -1;
    QRawFont gatheredFont_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

void paintPage(QPainter& p, const Page& page, double dotsPerMm, TextPainter& texts) {
    p.save();
    texts.pageBegun();
    // Font sizes are points, which the device turns into its own dots: a screen at 96
    // dpi draws them as large as a page at full size would. The page is therefore drawn
    // at the device's own dots per millimetre and scaled as a whole to the size asked
    // for, so that texts keep their size to the lines and boxes at every scale, the
    // preview's as the PDF's.
    const double s = p.device() ? p.device()->logicalDpiY() / 25.4 : dotsPerMm;
    p.scale(dotsPerMm / s, dotsPerMm / s);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const BoxItem& b : page.boxes) {
        QPen pen(Qt::black, b.width * s);
        p.setPen(pen);
        p.setBrush(b.fill ? QBrush(QColor(225, 225, 225)) : Qt::NoBrush);
        p.drawRect(QRectF(b.x * s, b.y * s, b.w * s, b.h * s));
    }
    p.setBrush(Qt::NoBrush);
    for (const LineItem& l : page.lines) {
        p.setPen(QPen(Qt::black, l.width * s));
        p.drawLine(QPointF(l.x1 * s, l.y1 * s), QPointF(l.x2 * s, l.y2 * s));
    }
    for (const ImageItem& i : page.images) {
        const QImage& img = cachedImage(i.file);
        if (img.isNull()) continue;
        QSizeF box(i.w * s, i.h * s);
        QSizeF size = QSizeF(img.size()).scaled(box, Qt::KeepAspectRatio);
        p.drawImage(QRectF(i.x * s, i.y * s, size.width(), size.height()), img);
    }
    p.setPen(Qt::black);
    for (const TextRun& t : page.texts) {
        texts.setFont(p, t);
        texts.draw(p, t, QRectF(t.x * s, t.y * s, t.w * s, t.h * s));
    }
    texts.flush(p);
    p.restore();
}

// Paints the pages of a range onto a device that has begun; newPage moves on.
template <typename NewPage>
int paintPages(QPainter& p, const Document& doc, PageRange range, double dotsPerMm, NewPage newPage) {
    auto [first, last] = pagesOf(doc, range);
    TextPainter texts(doc);
    for (int n = first; n <= last; ++n) {
        if (n > first) newPage();
        paintPage(p, doc.pages[static_cast<std::size_t>(n - 1)], dotsPerMm, texts);
    }
    return std::max(0, last - first + 1);
}

}  // namespace

void paintPage(QPainter& p, const Document& doc, const Page& page, double dotsPerMm) {
    TextPainter texts(doc);
    paintPage(p, page, dotsPerMm, texts);
}

int writePdf(const Document& doc, const std::string& path, PageRange range) {
    ensureGuiApplication();
    const std::string failure = "PDF-Datei nicht schreibbar: " + path;
    WorkFile work(path, ".part", failure);
    int pages = 0;
    {
        QFile file;
        const int fd = work.release();
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw Error(failure);
        }
        QPdfWriter pdf(&file);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QSizeF(doc.width, doc.height), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QString::fromStdString(doc.title));
        pdf.setCreator("VEQ");
        if (doc.archival) pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        QPainter p;
        if (!p.begin(&pdf)) throw Error(failure);
        pages = paintPages(p, doc, range, 1200 / 25.4, [&] { pdf.newPage(); });
        if (!p.end()) throw Error(failure);
        if (!file.flush() || file.error() != QFileDevice::NoError) throw Error(failure);
        file.close();
    }
    work.putInPlace();
    return pages;
}

std::vector<std::string> machinePrinters() {
    ensureGuiApplication();
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

int printDocument(const Document& doc, const std::string& printer, int copies, PageRange range) {
    ensureGuiApplication();
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer));
    if (info.isNull()) throw Error("Drucker " + printer + " nicht gefunden");
    QPrinter dev(info, QPrinter::HighResolution);
    dev.setFullPage(true);
    dev.setPageSize(QPageSize(QSizeF(doc.width, doc.height), QPageSize::Millimeter));
    dev.setCopyCount(std::max(1, copies));
    dev.setDocName(QString::fromStdString(doc.title));
    QPainter p;
    if (!p.begin(&dev)) throw Error("Drucker " + printer + " nimmt den Auftrag nicht an");
    int pages = paintPages(p, doc, range, dev.resolution() / 25.4, [&] { dev.newPage(); });
    p.end();
    return pages;
}

}  // namespace report
