/*
 * Turns the workstation's text settings into Qt fonts, colours and cell sizes. fontOf splits a
 * compound name into size, face and style words, classes the face as fixed, serif or sans serif,
 * and looks for an installed family in steps from the exact name down to the system font.
 * compoundName goes the other way, writing style words that fontOf reads back.
 */
#include "ui/qt/style.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "xb/text.h"

namespace uiqt {

namespace {

// Each match sets its flag and answers true in one assignment; flags are not cleared here, so
// style words add up.
bool isStyleWord(const std::string& w, bool& bold, bool& italic) {
    const std::string u = xb::lower(w);
    if (u == "bold" || u == "fett") return bold = true;
    if (u == "italic" || u == "kursiv") return italic = true;
    return false;
}

// Fixed faces are tested first. "MS Sans Serif" holds "serif", but its "sans" keeps it out of the
// serifs and it ends as SansSerif.
QFont::StyleHint hintOf(const std::string& face) {
    const std::string f = xb::lower(face);
    for (const char* fixed : {"courier", "mono", "fixed", "consol", "terminal", "lucida console"})
        if (f.find(fixed) != std::string::npos) return QFont::TypeWriter;
    for (const char* serif : {"times", "serif", "roman", "georgia", "garamond"})
        if (f.find(serif) != std::string::npos && f.find("sans") == std::string::npos) return QFont::Serif;
    return QFont::SansSerif;
}

// Faces drawn to the metrics of the common office faces, nearest first: a text laid out
// for the office face then takes the same room.
const std::vector<QString>& likeFaces(const std::string& face, QFont::StyleHint hint) {
    static const std::vector<QString> sans = {"Liberation Sans", "Arimo", "Nimbus Sans", "Helvetica"};
    static const std::vector<QString> narrow = {"Liberation Sans Narrow", "Arial Narrow", "Nimbus Sans Narrow"};
    static const std::vector<QString> serif = {"Liberation Serif", "Tinos", "Nimbus Roman", "Times"};
    static const std::vector<QString> mono = {"Liberation Mono", "Cousine", "Nimbus Mono PS", "Courier"};
    static const std::vector<QString> none;
    const std::string f = xb::lower(face);
    // Tested before the sans list, because "Arial Narrow" also holds "arial" and would get a face
    // of normal width.
    if (f.find("narrow") != std::string::npos || f.find("condensed") != std::string::npos) return narrow;
    if (hint == QFont::TypeWriter) return f.find("courier") != std::string::npos ? mono : none;
    if (hint == QFont::Serif) return f.find("times") != std::string::npos ? serif : none;
    for (const char* like : {"arial", "helvetica", "tahoma", "ms sans", "segoe"})
        if (f.find(like) != std::string::npos) return sans;
    return none;
}

// A family as the font database names it, without the foundry ("Nimbus Sans [urw]").
QString bareFamily(const QString& f) {
    const auto bracket = f.indexOf(" [");
    return bracket < 0 ? f : f.left(bracket);
}

// Each step walks the whole family list before a weaker one begins, so a better match late in the
// list still wins.
QString installedFace(const std::string& face, QFont::StyleHint hint) {
    const QString want = QString::fromStdString(face);
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(want, Qt::CaseInsensitive) == 0) return f;
    for (const QString& f : families)
        if (bareFamily(f).compare(bareFamily(want), Qt::CaseInsensitive) == 0) return bareFamily(f);
    // The list of like faces is the outer loop, so its order decides: for "Arial" with Arimo and
    // Nimbus Sans installed, Arimo is taken.
    for (const QString& like : likeFaces(face, hint))
        for (const QString& f : families)
            if (bareFamily(f).compare(like, Qt::CaseInsensitive) == 0) return bareFamily(f);
    if (hint == QFont::TypeWriter) {
        for (const QString& f : families)
            if (f.contains("Mono", Qt::CaseInsensitive) || f.contains("Courier", Qt::CaseInsensitive)) return f;
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    // Without a serif family the search goes on to the sans serif ones below, while the fixed
    // branch above always returns.
    if (hint == QFont::Serif)
        for (const QString& f : families)
            if (f.contains("Serif", Qt::CaseInsensitive) && !f.contains("Sans", Qt::CaseInsensitive)) return f;
    for (const QString& f : families)
        if (f.contains("Sans", Qt::CaseInsensitive) && !f.contains("Mono", Qt::CaseInsensitive)) return f;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QString qs(const std::string& s) { return QString::fromStdString(s); }

QFont fontOf(std::string_view compound, const QFont& fallback) {
    const std::string s = xb::alltrim(compound);
    const auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0) return fallback;
    char* end = nullptr;
    const std::string sizeText = s.substr(0, dot);
    const double size = std::strtod(sizeText.c_str(), &end);
    // `end` still at the start means no number was read; text after a number is tolerated, so
    // "10pt.Arial" gives 10.
    if (end == sizeText.c_str() || size <= 0) return fallback;

    // The rest: the face, then style words after a blank or a full stop.
    std::vector<std::string> words;
    std::string word;
    // seps[i] is the separator that followed words[i], so a face of several words is put together
    // again as it was written.
    std::vector<char> seps;
    for (char c : s.substr(dot + 1)) {
        if (c == ' ' || c == '.') {
            words.push_back(word);
            seps.push_back(c);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    words.push_back(word);
    // Style words are taken from the end only, and the first word always stays: "9.Arial fett"
    // drops fett and sets bold, while "10.Bold" asks for a face called Bold.
    bool bold = false, italic = false;
    while (words.size() > 1 && (words.back().empty() || isStyleWord(words.back(), bold, italic))) words.pop_back();
    std::string face;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) face.push_back(seps[i - 1]);
        face += words[i];
    }
    face = xb::alltrim(face);
    if (face.empty()) return fallback;

    const QFont::StyleHint hint = hintOf(face);
    QFont f(installedFace(face, hint));
    f.setStyleHint(hint);
    f.setPointSizeF(std::floor(size));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont fitted(const QFont& font, const QString& text, int width) {
    QFont f = font;
    // A font sized in pixels has no point size (Qt answers -1), so shrinking starts from 10.
    double size = f.pointSizeF() > 0 ? f.pointSizeF() : 10;
    while (QFontMetrics(f).horizontalAdvance(text) > width && size > 6) {
        // Rounding down makes the size fall at every step: 10, 9, 8, 7, 6. At 6 the loop ends even
        // if the text is still too wide.
        size = std::max(6.0, std::floor(size * 0.95));
        f.setPointSizeF(size);
    }
    return f;
}

std::string compoundName(const QFont& f) {
    const int size = f.pointSize() > 0 ? f.pointSize() : static_cast<int>(std::lround(f.pointSizeF()));
    std::string s = std::to_string(size) + "." + bareFamily(f.family()).toStdString();
    if (f.bold()) s += " fett";
    if (f.italic()) s += " kursiv";
    return s;
}

QColor colourOf(int number) {
    static const QColor list[16] = {
        QColor(255, 255, 255), QColor(0, 0, 0),       QColor(0, 0, 255),     QColor(255, 0, 0),
        QColor(255, 0, 255),   QColor(0, 160, 0),     QColor(0, 255, 255),   QColor(255, 255, 0),
        QColor(128, 128, 128), QColor(160, 190, 255), QColor(255, 160, 160), QColor(255, 190, 255),
        QColor(170, 240, 170), QColor(190, 255, 255), QColor(150, 90, 30),   QColor(212, 208, 200),
    };
    if (number < 0 || number > 15) return QColor();
    return list[number];
}

Cell cellOf(const Workstation& ws, int winx, int winy) {
    double cols = ws.wcol * ws.wx + ws.wx1;
    double rows = ws.wrow * ws.wy + ws.wy1;
    // A count that is not positive is replaced, which keeps the divisions below from dividing by
    // zero.
    if (cols <= 0) cols = ws.wcol > 0 ? ws.wcol : 200;
    if (rows <= 0) rows = ws.wrow > 0 ? ws.wrow : 40;
    Cell c;
    // With the default settings 1440 by 800 pixels give 1440 / 200 = 7.2 and 800 / 40 = 20.
    if (winx > 0) c.width = winx / cols;
    if (winy > 0) c.height = winy / rows;
    return c;
}

}  // namespace uiqt
