#pragma once
// Key codes as the dialogs receive them. A key that yields a character arrives as that
// character's code (Ctrl+A..Ctrl+Z as 1..26, Tab 9, Enter 13, Esc 27); any other key as
// 65536 + its virtual-key code, plus 131072 with Shift, 262144 with Alt and 524288 with
// Ctrl.
namespace ui::key {

constexpr int Virtual = 65536;
constexpr int ShiftMod = 131072;
constexpr int AltMod = 262144;
constexpr int CtrlMod = 524288;

constexpr int ctrl(char letter) { return (letter >= 'a' ? letter - 'a' : letter - 'A') + 1; }
constexpr int vk(int virtualKey) { return Virtual + virtualKey; }
constexpr int shift(int code) { return code + ShiftMod; }
constexpr int alt(int code) { return code + AltMod; }
constexpr int withCtrl(int code) { return code + CtrlMod; }

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;

constexpr int PgUp = vk(0x21);
constexpr int PgDn = vk(0x22);
constexpr int End = vk(0x23);
constexpr int Home = vk(0x24);
constexpr int Left = vk(0x25);
constexpr int Up = vk(0x26);
constexpr int Right = vk(0x27);
constexpr int Down = vk(0x28);
constexpr int Insert = vk(0x2D);
constexpr int Delete = vk(0x2E);
constexpr int ShiftTab = shift(Tab);  // 131081: Tab with Shift keeps its character code

constexpr int fn(int n) { return vk(0x6F + n); }  // F1 .. F12
constexpr int F1 = fn(1);
constexpr int F4 = fn(4);

// Whether a code is a character (not a virtual key) that can be typed into a field.
constexpr bool isChar(int code) { return code >= 32 && code < Virtual && code != 127; }

}  // namespace ui::key
