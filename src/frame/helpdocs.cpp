/*
 * Turns the built-in UTF-8 texts into one PDF per help document and reads the table of help ids.
 * Both paths draw on helpFiles(), where the entry "hilfen" is the table and the others are
 * documents. Text for a PDF passes through linesOf, wrapped and pdfString before textPdf assembles
 * the bytes by hand, so object numbers, stream lengths and byte offsets must agree with what is
 * written. A broken table or an unwritten document ends in std::runtime_error.
 */
#include "frame/helpdocs.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "os/filetools.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

const HelpFile* findHelpFile(std::string_view name) {
    for (const auto& f : helpFiles())
        if (f.name == name) return &f;
    return nullptr;
}

std::vector<std::string> linesOf(std::string_view text) {
    // A final newline adds no empty line, and an empty text gives no lines at all, which helpTitle
    // and textPdf allow for.
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// "H1000..H1099" and "H10-00..H10-36": every id from the first to the last, counting the
// trailing digits at their width; a plain id stands for itself.
std::vector<std::string> idsOf(const std::string& word) {
    const auto dots = word.find("..");
    if (dots == std::string::npos) return {word};
    const std::string first = word.substr(0, dots), last = word.substr(dots + 2);
    auto digitsFrom = [](const std::string& s) {
        std::size_t p = s.size();
        while (p > 0 && std::isdigit(static_cast<unsigned char>(s[p - 1]))) --p;
        return p;
    };
    const std::size_t p = digitsFrom(first);
    // Both ends need the same length, the same prefix and digits that begin at the same place; for
    // "H10-00..H10-36" p is 4 and the width 2.
    if (p == first.size() || first.size() != last.size() || first.substr(0, p) != last.substr(0, p) ||
        digitsFrom(last) != p)
        throw std::runtime_error("Hilfe-Kennungen: ungültiger Bereich " + word);
    const std::size_t width = first.size() - p;
    std::vector<std::string> ids;
    // No n has more digits than the end of the range, so the padding can't go below zero: 0
    // becomes "00", 36 stays "36". An end below the start gives no ids.
    for (long n = std::stol(first.substr(p)), end = std::stol(last.substr(p)); n <= end; ++n) {
        std::string digits = std::to_string(n);
        ids.push_back(first.substr(0, p) + std::string(width - digits.size(), '0') + digits);
    }
    return ids;
}

// A text of a PDF content stream in Helvetica's WinAnsi encoding.
std::string pdfString(std::string_view utf8) {
    std::string out = "(";
    // Conversion comes first, so that the escaping sees single CP1252 bytes; a bare bracket or
    // backslash would be read as PDF string syntax.
    for (char c : xb::fromUtf8(utf8, xb::CodePage::CP1252)) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

// Lines longer than `width` characters broken at blanks, the indent of a list line kept.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, std::size_t width) {
    std::vector<std::string> out;
    for (std::string line : lines) {
        while (xb::len(line) > width) {
            // Places count from 1. Looking at cut + 1 lets a full 92 characters stand when the
            // blank is at place 93.
            std::size_t cut = width;
            while (cut > 0 && xb::substr(line, cut + 1, 1) != " ") --cut;
            if (cut == 0) cut = width;
            out.push_back(xb::rtrim(xb::left(line, cut)));
            line = "  " + xb::alltrim(xb::substr(line, cut + 1));
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

std::string helpTitle(std::string_view text) {
    const auto lines = linesOf(text);
    return lines.empty() ? std::string() : xb::alltrim(lines.front());
}

std::vector<HelpEntry> helpEntries() {
    const HelpFile* table = findHelpFile("hilfen");
    if (!table) throw std::runtime_error("Die Tabelle der Hilfe-Kennungen fehlt");
    std::vector<HelpEntry> entries;
    for (const std::string& line : linesOf(table->text)) {
        std::istringstream words(line);
        std::string document, word;
        // Blank lines and lines starting with '#' give no rows; a line with a document but no ids
        // is still checked for its document.
        if (!(words >> document) || document.front() == '#') continue;
        if (!findHelpFile(document)) throw std::runtime_error("Hilfedokument " + document + " fehlt");
        while (words >> word)
            for (std::string& id : idsOf(word)) entries.push_back({std::move(id), document});
    }
    return entries;
}

std::string textPdf(std::string_view text) {
    constexpr int kTop = 800, kLeft = 56, kLead = 14, kLinesPerPage = 52;
    const std::vector<std::string> lines = wrapped(linesOf(text), 92);
    std::vector<std::string> pages;
    // An empty text still gets one page, as a page tree without pages would show nothing; 53 lines
    // make two.
    for (std::size_t first = 0; first < lines.size() || pages.empty(); first += kLinesPerPage) {
        std::string s = "BT\n";
        int y = kTop;
        for (std::size_t i = first; i < lines.size() && i < first + kLinesPerPage; ++i) {
            // i counts through the whole text, so only the first line of page one is a heading.
            const bool heading = i == 0;
            s += std::string(heading ? "/F2 15" : "/F1 10.5") + " Tf 1 0 0 1 " + std::to_string(kLeft) + " " +
                 std::to_string(y) + " Tm " + pdfString(lines[i]) + " Tj\n";
            // Page one runs from 800 over 772 down to 72, later pages from 800 to 86, so 52 lines
            // stay on the 842 high page.
            y -= heading ? 2 * kLead : kLead;
        }
        pages.push_back(s + "ET\n");
    }
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the fonts, then a page and its content each.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"};
    std::string kids;
    for (const std::string& content : pages) {
        // The number is the place in the list plus one: the first page is object 5 with its
        // content in 6, the second 7 and 8.
        const std::size_t page = objects.size() + 1;
        kids += std::to_string(page) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
                          "/F2 4 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    // The page tree had to wait for the page numbers; its empty slot kept number 2 for it.
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes, hence ten padded digits and the blank
    // before the newline.
    for (std::size_t off : offsets) {
        const std::string n = std::to_string(off);
        pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

void writeHelpDocuments(const std::string& dir) {
    namespace fs = std::filesystem;
    // A folder that can't be made is told by the first document's write.
    os::makeFolderPath(dir);
    for (const auto& f : helpFiles()) {
        // The id table is read by the program and gets no PDF.
        if (f.name == "hilfen") continue;
        const fs::path target = fs::path(dir) / (std::string(f.name) + ".pdf");
        if (os::writeWholeSharedFileCode(target.string(), textPdf(f.text)) != os::code::kOk)
            throw std::runtime_error("Hilfedokument " + target.string() + " konnte nicht geschrieben werden");
    }
}

}  // namespace veq
