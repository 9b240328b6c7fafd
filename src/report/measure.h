#pragma once
// Text measurement for the layout: widths and line heights of the form's fonts, in
// millimetres, as the PDF and printer outputs will draw them.
#include <memory>
#include <string_view>
#include <vector>

#include "report/form.h"

namespace report {

// Qt's fonts and the preview need an application object. The program has one; tests and
// tools that render reports call this first (offscreen when there is no display).
void ensureGuiApplication();

class Measure {
public:
    explicit Measure(const std::vector<Font>& fonts);
    ~Measure();
    double width(int font, std::string_view text) const;
    double lineHeight(int font) const;
    // Breaks a text into lines no wider than `width`: at line ends, at blanks where
    // it can, inside a word that is wider than the whole line.
    std::vector<std::string> wrap(int font, std::string_view text, double width) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace report
