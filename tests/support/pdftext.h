#pragma once
// What a command prints, and the text of a PDF file as pdftotext reads it back (pages
// end with a form feed).
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::string pdfText(const std::string& pdf) {
    return capture("pdftotext -enc UTF-8 '" + pdf + "' -");
}

// The same with the page's layout kept: each printed line one line of text.
inline std::string pdfLayoutText(const std::string& pdf) {
    return capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
}

// The first amount of a printout's text written with a decimal point ("500.00",
// "1,500.00"), empty when every amount has the decimal comma; dates ("05.03.2024") are
// no amounts. (The patterns are compiled in pdftext.cpp, once: std::regex costs seconds
// of compiling in every source that uses it.)
std::string pointAmount(const std::string& text);

// The first date of a printout's text without its century ("18.01.27"), empty when
// every date has it ("19.12.2026").
std::string shortDate(const std::string& text);

}  // namespace testsupport
