#pragma once
// The read-only window of the article texts: its lines as static texts in up to three
// columns, under a head line and a rule, with one OK button.
#include <string>
#include <vector>

namespace veq {

struct Textfenster {
    std::string titel, hilfe, kopf;  // window title, help id, head line
    double hilfeSpalte = 45, kopfZeile = 5, regelZeile = 6, ersteZeile = 8;
    std::string regel;               // the rule under the head line
    int proSpalte = 40;              // lines per column
    double spalte[3] = {5, 50, 95};  // left edges of the columns
    std::string ende[3];             // what each column's lines end with
    double okZeile = 42;
};

// Shows `lines` in the window; a window left without OK sets `esca`.
void textfenster(const Textfenster& f, const std::vector<std::string>& lines);

}  // namespace veq
