#pragma once
// The user password: its file, its salted one-way form, the check against it and the
// screen "Änderung Anwenderpasswort" that sets, changes or removes it.
#include <string>
#include <string_view>

namespace veq {

// The password file: "\VEQ\VEQ\VEQ.XPF" on the program drive, one fixed place of the
// installation whatever folder the program was started from.
std::string passwortDatei();

struct Passwort {
    bool present = false;  // the file exists and could be read
    std::string pw;        // blank: no password
    bool set() const;      // a password is set
};

Passwort pwLesen();
// Writes `pw` (the one-way form, or blank) as a new file renamed over the old one.
bool pwSchreiben(std::string_view pw);

// The one-way form of a password: a random salt and a salted hash of its normalised
// text (trimmed, upper case).
std::string pwForm(std::string_view password);
// Whether a typed password matches `pw` (its one-way form, or the older plain text).
bool pwGleich(std::string_view typed, std::string_view pw);
// True for a value in the one-way form.
bool pwEinweg(std::string_view pw);

// The check of the start: true when no password is set or `typed` matches. A plain
// value that matches is replaced in the file by its one-way form.
bool pwPruefen(std::string_view typed);

// The screen. Afterwards `esca` is true when the user cancelled.
void passwerf();

}  // namespace veq
