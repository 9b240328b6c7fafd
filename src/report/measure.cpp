/*
 * Turns texts and fonts into millimetres by measuring in dots on a tiny image set to 1200 dpi. The
 * constructor fetches one metrics object per form font, and the other methods pick it by the
 * font's index, where an index out of range throws.
 */
#include "report/measure.h"

#include <cstdlib>

#include <QFont>
#include <QFontMetricsF>
#include <QApplication>
#include <QImage>
#include <QString>

#include "report/fontmetrics.h"
#include "report/fonts.h"

namespace report {

void ensureGuiApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "veq";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

namespace {
// Measured at the PDF output's resolution, so that what fits here fits there.
constexpr double kDpi = 1200.0;
// One dot is 25.4 / 1200, about 0.021 mm; widths are multiplied by it and limits divided by it.
constexpr double kMmPerDot = 25.4 / kDpi;
}  // namespace

struct Measure::Impl {
    QImage device{1, 1, QImage::Format_ARGB32};
    // Not owned: the pointers come from FontMetrics::of and are not deleted here.
    std::vector<FontMetrics*> fonts;
};

Measure::Measure(const std::vector<Font>& fonts) : impl_(std::make_unique<Impl>()) {
    ensureGuiApplication();
    // The resolution must be set before the metrics are fetched for this device: 1200 / 0.0254
    // rounds to 47244 dots per metre.
    impl_->device.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
    impl_->device.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
    for (const Font& f : fonts) impl_->fonts.push_back(&FontMetrics::of(qtFont(f), &impl_->device));
}

Measure::~Measure() = default;

double Measure::width(int font, std::string_view text) const {
    return impl_->fonts.at(static_cast<std::size_t>(font))
               ->width(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) *
           kMmPerDot;
}

double Measure::lineHeight(int font) const {
    return impl_->fonts.at(static_cast<std::size_t>(font))->lineSpacing() * kMmPerDot;
}

// An empty text or paragraph still gives one empty line, so blank lines keep their height.
std::vector<std::string> Measure::wrap(int font, std::string_view text, double width) const {
    FontMetrics& fm = *impl_->fonts.at(static_cast<std::size_t>(font));
    const double limit = width / kMmPerDot;
    std::vector<std::string> out;
    QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    all.remove(QChar('\r'));
    for (const QString& para : all.split(QChar('\n'))) {
        QString rest = para;
        while (true) {
            while (rest.endsWith(QChar(' '))) rest.chop(1);
            if (fm.width(rest) <= limit) {
                out.push_back(rest.toStdString());
                break;
            }
            // The longest head that fits, then back to its last blank.
            qsizetype fit = 0;
            double used = 0;
            while (fit < rest.size()) {
                double next = used + fm.advance(rest.at(fit));
                if (next > limit) break;
                used = next;
                ++fit;
            }
            // At least one character is taken even if it is too wide, or the loop would never end.
            if (fit == 0) fit = 1;
            // The search starts at the character after the head: "aaa bbb" with room for three
            // cuts at 3 and keeps "aaa" whole.
            qsizetype cut = rest.lastIndexOf(QChar(' '), fit);
            qsizetype take = cut > 0 ? cut : fit;
            out.push_back(rest.left(take).toStdString());
            rest = rest.mid(take);
            while (rest.startsWith(QChar(' '))) rest.remove(0, 1);
            if (rest.isEmpty()) break;
        }
    }
    return out;
}

}  // namespace report
