// The Leitweg-ID in its published form: the examples the receivers publish pass; what is
// cut, malformed or mistyped is named.
#include "common/leitwegid.h"

#include <gtest/gtest.h>

#include <string>

namespace veq {
namespace {

TEST(LeitwegId, PublishedExamplesPass) {
    for (const char* id : {"04011000-1234512345-06", "992-90009-96", "09564000-NUE0001-49", "04011000-900x999-08",
                           "04011000-12345-03", " 991-12345-73 "})
        EXPECT_EQ(leitwegIdFault(id), "") << id;
}

// The two check digits of `addresses` (ISO/IEC 7064 MOD 97-10), worked out here digit by
// digit over the decimal number the addresses spell (letters as 10 … 35).
std::string checkDigits(const std::string& addresses) {
    std::string number;
    for (char c : addresses) number += c >= 'A' ? std::to_string(c - 'A' + 10) : std::string(1, c);
    number += "00";
    int rest = 0;
    for (char c : number) rest = (rest * 10 + (c - '0')) % 97;
    const int check = 98 - rest;
    return (check < 10 ? "0" : "") + std::to_string(check);
}

// The coarse address in each shape the public description gives, and shapes it does not
// give: published receivers' IDs as they stand, computed ones with check digits worked
// out above (so that only the coarse address can be at fault).
TEST(LeitwegId, TheCoarseAddressHasAPublishedShape) {
    const struct {
        std::string id;
        const char* said;  // empty: taken
    } cases[] = {
        // Published.
        {"04011000-900X999-08", ""},   // a state's municipality with its fine address
        {"992-90009-96", ""},          // the federation and its order number
        {"09564000-NUE0001-49", ""},
        // Computed: every shape of a state, 01 to 16, and of the federation.
        {"01-" + checkDigits("01"), ""},                      // the state alone
        {"16-" + checkDigits("16"), ""},
        {"053-" + checkDigits("053"), ""},                    // and its government district
        {"05315-" + checkDigits("05315"), ""},                // and its district
        {"05315000-" + checkDigits("05315000"), ""},          // and a municipality (3 digits)
        {"053155001-" + checkDigits("053155001"), ""},        // or an association (4)
        {"053155001000-" + checkDigits("053155001000"), ""},  // or both (7)
        {"99-" + checkDigits("99"), ""},
        {"991-A1-" + checkDigits("991A1"), ""},
        // Computed: no state's code, no shape of the description.
        {"00-" + checkDigits("00"), "Kennzahl eines Bundeslandes"},
        {"17-" + checkDigits("17"), "Kennzahl eines Bundeslandes"},
        {"20-" + checkDigits("20"), "Kennzahl eines Bundeslandes"},
        {"98-" + checkDigits("98"), "Kennzahl eines Bundeslandes"},
        {"2000-" + checkDigits("2000"), "Kennzahl eines Bundeslandes"},
        {"0531-" + checkDigits("0531"), "aus 4 Ziffern"},          // a district without its district's second digit
        {"053150-" + checkDigits("053150"), "aus 6 Ziffern"},
        {"0531500-" + checkDigits("0531500"), "aus 7 Ziffern"},
        {"0531550010-" + checkDigits("0531550010"), "aus 10 Ziffern"},
        {"05315500100-" + checkDigits("05315500100"), "aus 11 Ziffern"},
        {"9912-" + checkDigits("9912"), "des Bundes aus 4 Ziffern"},
        {"99123456-" + checkDigits("99123456"), "des Bundes aus 8 Ziffern"},
    };
    for (const auto& c : cases) {
        const std::string fault = leitwegIdFault(c.id);
        if (std::string(c.said).empty()) {
            EXPECT_EQ(fault, "") << c.id;
        } else {
            EXPECT_NE(fault.find("Leitweg-ID"), std::string::npos) << c.id << ": " << fault;
            EXPECT_NE(fault.find(c.said), std::string::npos) << c.id << ": " << fault;
        }
    }
    // The check digits worked out here are the ones the published IDs carry.
    EXPECT_EQ(checkDigits("04011000900X999"), "08");
    EXPECT_EQ(checkDigits("99290009"), "96");
}

TEST(LeitwegId, WhatIsWrongIsNamed) {
    const std::string fifty = "04011000-" + std::string(38, '1') + "-06";
    const struct {
        std::string id;
        const char* said;
    } cases[] = {
        {"", "fehlt"},
        {"04011000 1234512345 06", "Zeichen außer Buchstaben, Ziffern"},
        {"04011000/1234512345/06", "Zeichen außer Buchstaben, Ziffern"},
        {"04011000-Müller-06", "Zeichen außer Buchstaben, Ziffern"},
        {fifty, "hat 50 Zeichen, höchstens 46"},
        {fifty.substr(0, 46), "Prüfziffer"},  // what a field of 46 would have kept
        {"0401100012345", "Grobadressierung, Feinadressierung"},
        {"04-11-22-33", "Grobadressierung, Feinadressierung"},
        {"4-1234-06", "Grobadressierung aus 2 bis 12 Ziffern"},
        {"0401100012345-06", "Grobadressierung aus 2 bis 12 Ziffern"},
        {"04A11000-1234-06", "Grobadressierung aus 2 bis 12 Ziffern"},
        {"04011000--06", "Feinadressierung aus 1 bis 30"},
        {"04011000-" + std::string(31, 'A') + "-06", "Feinadressierung aus 1 bis 30"},
        {"04011000-1234512345-6", "zweistelligen Prüfziffer"},
        {"04011000-1234512345-", "zweistelligen Prüfziffer"},
        {"04011000-1234512345-07", "Prüfziffer 07, richtig ist 06"},
        {"04011000-1234512354-06", "Prüfziffer 06"},  // two digits swapped
        {"991-12345-67", "Prüfziffer 67, richtig ist 73"},
    };
    for (const auto& c : cases) {
        const std::string fault = leitwegIdFault(c.id);
        EXPECT_NE(fault.find("Leitweg-ID"), std::string::npos) << c.id << ": " << fault;
        EXPECT_NE(fault.find(c.said), std::string::npos) << c.id << ": " << fault;
    }
}

}  // namespace
}  // namespace veq
