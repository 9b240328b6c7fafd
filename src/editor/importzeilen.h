#pragma once
// What the article-list imports share: the lines a file gives, checked whole before the
// first one is written; the writer that appends them after the document's last line,
// all of them or none; F10 released while an import runs; the file chosen and read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xb/value.h"

namespace veq {

struct Vormaske;

// One document line an import writes.
struct Importzeile {
    std::vector<std::pair<std::string, xb::Value>> felder;  // fields in writing order (no APOS)
    bool wertmaske = false;   // the value mask completes the line unattended
    std::string artsch;       // article number (value mask and master lookups)
    double menge = 0;
    Importzeile& set(std::string field, xb::Value value) {
        felder.emplace_back(std::move(field), std::move(value));
        return *this;
    }
};

// The lines of a file, or why the file is refused (naming its record).
struct Einlesung {
    std::vector<Importzeile> zeilen;
    std::string fehler;
    bool ok() const { return fehler.empty(); }
};

// A number field of a record: blank is 0, anything but digits refuses the record.
std::optional<double> ziffern(const std::string& field);

// The numbers the lines get after the last line `last`: each the next multiple of 100
// above the one before; none when a number would pass 999999.
std::optional<std::vector<double>> zeilennummern(double last, std::size_t count);

// Appends the lines after the document's last line of the editor's document, numbered
// by zeilennummern; with `teil` each takes the TEIL of that last line. Lines with
// `wertmaske` go through the value mask without its dialog. When an append fails, the
// lines written so far are removed again. Answers whether every line was written.
bool zeilenSchreiben(Vormaske& v, const std::vector<Importzeile>& zeilen, bool teil);

// F10 has no key action while an import runs; every way out binds it to vorhelp again.
class F10Frei {
public:
    F10Frei();
    ~F10Frei();
    F10Frei(const F10Frei&) = delete;
    F10Frei& operator=(const F10Frei&) = delete;
};

// The file chosen in the file dialog (folder, filter, title); none when the interface
// menu's dialog was not confirmed, the dialog was cancelled or it answered its filter.
std::optional<std::string> importDatei(const std::string& folder, const std::string& filter, const std::string& title);
// The largest file an import into a document takes: a document's lines end at line
// number 999999, some 10,000 lines; a file many times larger holds what none can.
inline constexpr std::uintmax_t kImportGrenze = std::uintmax_t(64) << 20;

// The whole file of an import, its size asked before a byte is read, past a UTF-8
// byte-order mark (the same file as without it): none when it cannot be read or is larger
// than `grenze` bytes, each refused in the message window naming the file (and the
// limit), before the file takes any memory.
std::optional<std::string> importInhalt(const std::string& path, std::uintmax_t grenze = kImportGrenze);

// Runs an import of the file `path`; a memory failure anywhere in it (reading, checking,
// writing: the document's change rolls back) ends in the German message, nothing stored.
void ohneSpeicherNichts(const std::string& path, const std::function<void()>& einlesen);

namespace testing {
// Called with the bytes of an import read whole, before they are checked (a test makes
// the memory fail there).
extern std::function<void()> afterImportRead;
}

// The refusal of a file in the message window; nothing has been written.
void importAbgelehnt(const std::string& grund);

}  // namespace veq
