#pragma once
// The Qt font of a form font, the same for measuring and for drawing.
#include <QFont>

#include "report/form.h"

namespace report {

inline QFont qtFont(const Font& f) {
    QFont q(QString::fromStdString(f.family));
    q.setPointSizeF(f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

}  // namespace report
