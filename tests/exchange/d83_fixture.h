#pragma once
// GAEB 90 records written by hand from the record layouts: each text at its column, 80
// characters, the running number in columns 75-80, CR LF.
#include <string>
#include <utility>
#include <vector>

#include "xb/codepage.h"
#include "xb/text.h"

namespace veq::test {

// One record of `type` with each text at its 1-based column.
inline std::string rec(const std::string& type, std::vector<std::pair<int, std::string>> fields = {}, int number = 0) {
    std::string r = xb::padr(type, 80);
    for (const auto& [col, text] : fields)
        r = xb::left(r, col - 1) + text + xb::substr(r, col + static_cast<long>(xb::len(text)), 80);
    r = xb::left(xb::padr(r, 80), 74) + xb::padl(std::to_string(number), 6, U'0');
    return r + "\r\n";
}

// The bytes of the records as a file carries them (code page 850).
inline std::string d83(const std::vector<std::string>& records) {
    std::string all;
    for (const auto& r : records) all += r;
    return xb::fromUtf8(all, xb::CodePage::CP850);
}

// A bill of quantities of two title levels (mask 1122PPPPI): a contract text, title 01
// with sub-title 01.01, a position of 12,345 m³ with price, short and long text, an
// alternative, and both title ends.
inline std::vector<std::string> twoLevelBill() {
    return {rec("00", {{3, "83"}, {63, "1122PPPPI"}}, 1),
            rec("T1", {{3, "Vertragstext eins"}}, 2),
            rec("11", {{3, "01"}}, 3),
            rec("12", {{3, "Rohbau"}}, 4),
            rec("11", {{3, "0101"}}, 5),
            rec("12", {{3, "Elektroinstallation"}}, 6),
            rec("21", {{3, "01010010"}, {12, "N"}, {24, "00000012345"}, {35, "m³"}}, 7),
            rec("23", {{13, "0000012345"}}, 8),
            rec("25", {{3, "Kabelkanal verlegen"}}, 9),
            rec("26", {{3, "Kabelkanal verlegen"}}, 10),
            rec("26", {{3, "aus Kunststoff, grau"}}, 11),
            rec("21", {{3, "01010020"}, {12, "e"}, {23, "-"}, {24, "       12.5"}, {35, "Stck"}}, 12),
            rec("25", {{3, "Alternative Leuchte"}}, 13),
            rec("31", {{3, "0101"}}, 14),
            rec("31", {{3, "01"}}, 15),
            rec("99", {}, 16)};
}

// The ordinal numbers of the records of `type` ("21", "23") of a GAEB 90 file as a
// receiver reads them, by the mask of its record 00 (columns 63-71; "1" … "4" the title
// levels, "P" the position part, "I" the index, "0" unused): the non-blank parts joined by
// ".", an index behind one blank ("1.100", "01.0010 a").
inline std::vector<std::string> maskedNumbers(const std::string& bytes, const std::string& type) {
    std::vector<std::string> out;
    std::string mask;
    for (std::size_t at = 0; at + 80 <= bytes.size(); at += 82) {
        if (bytes.compare(at, 2, "00") == 0) mask = bytes.substr(at + 62, 9);
        if (bytes.compare(at, 2, type) != 0) continue;
        const std::string ordinal = bytes.substr(at + 2, 9);
        std::string number, part, index;
        char group = 0;
        const auto close = [&] {
            const std::string p = xb::alltrim(part);
            if (!p.empty()) number += (number.empty() ? "" : ".") + p;
            part.clear();
        };
        for (std::size_t k = 0; k < mask.size(); ++k) {
            if (mask[k] == 'I') index = xb::alltrim(ordinal.substr(k, 1));
            if (mask[k] == 'I' || mask[k] == '0') continue;
            if (mask[k] != group) close();
            group = mask[k];
            part += ordinal[k];
        }
        close();
        out.push_back(index.empty() ? number : number + " " + index);
    }
    return out;
}

}  // namespace veq::test
