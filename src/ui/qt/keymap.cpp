#include "ui/qt/keymap.h"

#include "ui/keys.h"

namespace uiqt {

namespace {

// The virtual-key code of a key that yields no character, 0 when it has none.
int virtualKey(int k) {
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    switch (k) {
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_Pause: return 0x13;
        case Qt::Key_Print: return 0x2C;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x0D;
        case Qt::Key_Space: return 0x20;
        case Qt::Key_Backspace: return 0x08;
        case Qt::Key_Tab: return 0x09;
        default: return 0;
    }
}

int withModifiers(int vk, Qt::KeyboardModifiers mods) {
    int code = ui::key::vk(vk);
    if (mods & Qt::ShiftModifier) code += ui::key::ShiftMod;
    if (mods & Qt::AltModifier) code += ui::key::AltMod;
    if (mods & Qt::ControlModifier) code += ui::key::CtrlMod;
    return code;
}

}  // namespace

int keyCode(int k, Qt::KeyboardModifiers mods, const QString& text) {
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool shift = mods & Qt::ShiftModifier;
    switch (k) {
        case Qt::Key_Escape: return ui::key::Esc;
        case Qt::Key_Backtab: return ui::key::ShiftTab;
        case Qt::Key_Tab: return shift ? ui::key::ShiftTab : ui::key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!ctrl && !alt) return ui::key::Enter;
            break;
        case Qt::Key_Backspace:
            if (!ctrl && !alt) return ui::key::Backspace;
            break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return 0;
        default:
            break;
    }
    // AltGr (arriving as Ctrl+Alt) with a character: the character ("€", "@").
    if (ctrl && alt && !text.isEmpty()) {
        const char32_t c = text.toUcs4().value(0);
        if (ui::key::isChar(static_cast<int>(c))) return static_cast<int>(c);
    }
    // Ctrl with a letter is the letter's control character, as the old keyboard gave it.
    if (ctrl && !alt && k >= Qt::Key_A && k <= Qt::Key_Z) return ui::key::ctrl(static_cast<char>('A' + (k - Qt::Key_A)));
    // Alt (or Ctrl) with a letter or digit, the function and the moving keys: virtual keys.
    const bool letterOrDigit = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    const int vk = virtualKey(k);
    if (vk && (!letterOrDigit || alt || ctrl) && k != Qt::Key_Space) return withModifiers(vk, mods);
    if (k == Qt::Key_Space && (alt || ctrl)) return withModifiers(vk, mods);
    // A character: its code point.
    if (!text.isEmpty() && !ctrl && !alt) {
        const char32_t c = text.toUcs4().value(0);
        if (ui::key::isChar(static_cast<int>(c))) return static_cast<int>(c);
    }
    return 0;
}

}  // namespace uiqt
