#pragma once
// Qt's keys turned into the dialogs' key codes (ui/keys.h): a key that yields a
// character is that character's code (Ctrl+A..Ctrl+Z 1..26, Tab 9, Enter 13, Esc 27);
// any other key is 65536 + its virtual-key code, plus 131072 with Shift, 262144 with
// Alt and 524288 with Ctrl (F1 65648, Shift+F6 196725, Alt+A 327745, Ctrl+F6 589941).
#include <QKeyEvent>
#include <QString>

namespace uiqt {

// 0 for a key that has no code (a modifier pressed alone, an unknown key).
int keyCode(int qtKey, Qt::KeyboardModifiers mods, const QString& text);
inline int keyCode(const QKeyEvent& e) { return keyCode(e.key(), e.modifiers(), e.text()); }

}  // namespace uiqt
