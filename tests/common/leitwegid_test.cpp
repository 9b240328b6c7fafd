// The Leitweg-ID in its published form: the examples the receivers publish pass; what is
// cut, malformed or mistyped is named.
#include "common/leitwegid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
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

// The coarse address is 2 to 12 digits opening with a state's code or the federation's,
// however a receiver's further digits divide: published
// receivers' IDs as they stand (the federation's with 8 and 5 digits among them, one the
// buyer reference of the XRechnung example in tests/fixtures), computed ones with check
// digits worked out above (so that only the coarse address can be at fault).
TEST(LeitwegId, TheCoarseAddressIsTwoToTwelveDigits) {
    const struct {
        std::string id;
        const char* said;  // empty: taken
    } cases[] = {
        // Published.
        {"04011000-900X999-08", ""},    // a state's municipality with its fine address
        {"992-90009-96", ""},           // the federation and its order number
        {"09564000-NUE0001-49", ""},
        {"99000000-18188-18", ""},      // the federation with 8 digits
        {"99661-WEBSERVICEOZG-28", ""}, // and with 5, a fine address of letters
        // Computed: the divisions the descriptions give, a state's and the federation's.
        {"01-" + checkDigits("01"), ""},                      // the state alone
        {"16-" + checkDigits("16"), ""},
        {"053-" + checkDigits("053"), ""},                    // and its government district
        {"05315-" + checkDigits("05315"), ""},                // and its district
        {"05315000-" + checkDigits("05315000"), ""},          // and a municipality (3 digits)
        {"053155001-" + checkDigits("053155001"), ""},        // or an association (4)
        {"053155001000-" + checkDigits("053155001000"), ""},  // or both (7)
        {"99-" + checkDigits("99"), ""},
        {"991-A1-" + checkDigits("991A1"), ""},
        // Computed: divisions the descriptions don't give, every length from 2 to 12.
        {"0531-" + checkDigits("0531"), ""},
        {"053150-" + checkDigits("053150"), ""},
        {"0531500-" + checkDigits("0531500"), ""},
        {"0531550010-" + checkDigits("0531550010"), ""},
        {"05315500100-" + checkDigits("05315500100"), ""},
        {"9912-" + checkDigits("9912"), ""},
        {"99123456-" + checkDigits("99123456"), ""},
        {"991234567890-X-" + checkDigits("991234567890X"), ""},
        // Computed: no state's code nor the federation's.
        {"00-" + checkDigits("00"), "Kennzahl eines Bundeslandes"},
        {"17-" + checkDigits("17"), "Kennzahl eines Bundeslandes"},
        {"98-" + checkDigits("98"), "Kennzahl eines Bundeslandes"},
        {"2000-" + checkDigits("2000"), "Kennzahl eines Bundeslandes"},
        // Computed: what is no coarse address at all.
        {"4-" + checkDigits("4"), "Grobadressierung aus 2 bis 12 Ziffern"},
        {"0531550010001-" + checkDigits("0531550010001"), "Grobadressierung aus 2 bis 12 Ziffern"},
        {"05A15-" + checkDigits("05A15"), "Grobadressierung aus 2 bis 12 Ziffern"},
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
    EXPECT_EQ(checkDigits("9900000018188"), "18");
    EXPECT_EQ(checkDigits("99661WEBSERVICEOZG"), "28");
}

// The buyer references of the e-invoice examples the project ships that are Leitweg-IDs
// (those opening with a digit; "XX" stands in where an example has none) are taken.
TEST(LeitwegId, TheShippedExamplesBuyerReferencesPass) {
    namespace fs = std::filesystem;
    const std::string open = "<ram:BuyerReference>", close = "</ram:BuyerReference>";
    std::set<std::string> ids;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VEQ_SOURCE_DIR) / "tests" / "fixtures")) {
        if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
            const auto from = at + open.size();
            const std::string id = xml.substr(from, xml.find(close, from) - from);
            if (!id.empty() && id[0] >= '0' && id[0] <= '9') ids.insert(id);
        }
    }
    EXPECT_TRUE(ids.count("99000000-18188-18")) << "the examples are read from " << VEQ_SOURCE_DIR;
    EXPECT_TRUE(ids.count("04011000-12345-03"));
    for (const auto& id : ids) EXPECT_EQ(leitwegIdFault(id), "") << id;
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
