// The VAT id of a business in another member state, in each form that state issues:
// goods to him are an intra-community supply (K); an id one character short or long of
// every form, or of another shape, is none of his state's, and goods to him keep German
// VAT, the header page naming the id.
#include "common/vatcase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veq {
namespace {

struct State {
    const char* iso;       // the buyer's country
    const char* postcode;  // his post code (Northern Ireland's by "BT")
    std::vector<std::string> issued;  // one id of each form the state issues
    std::vector<std::string> none;    // ids of its code that no form of it has
};

// The forms as the states publish them (the Commission's VIES list), each written out
// here by hand: a table read off the program's own would test nothing.
const std::vector<State>& states() {
    static const std::vector<State> kStates = {
        {"AT", "1010", {"ATU12345678"}, {"ATU1234567", "ATU123456789", "AT12345678", "ATX12345678"}},
        {"BE", "1000", {"BE0123456789"}, {"BE012345678", "BE01234567890"}},
        {"BG", "1000", {"BG123456789", "BG1234567890"}, {"BG12345678", "BG12345678901"}},
        {"CY", "1010", {"CY12345678L"}, {"CY1234567L", "CY123456789L", "CY123456789"}},
        {"CZ", "11000", {"CZ12345678", "CZ123456789", "CZ1234567890"}, {"CZ1234567", "CZ12345678901"}},
        {"DK", "1000", {"DK12345678"}, {"DK1234567", "DK123456789"}},
        {"EE", "10111", {"EE123456789"}, {"EE12345678", "EE1234567890"}},
        {"GR", "10431", {"EL123456789"}, {"EL12345678", "EL1234567890", "GR123456789"}},
        {"ES", "28001", {"ESB12345678", "ES12345678Z", "ESX1234567L"}, {"ESB1234567", "ESB123456789"}},
        {"FI", "00100", {"FI12345678"}, {"FI1234567", "FI123456789"}},
        {"FR", "75001", {"FR40303265045", "FRAB123456789"}, {"FR4030326504", "FR403032650451"}},
        {"HR", "10000", {"HR12345678901"}, {"HR1234567890", "HR123456789012"}},
        {"HU", "1011", {"HU12345678"}, {"HU1234567", "HU123456789"}},
        {"IE", "D02", {"IE1234567T", "IE1A23456T", "IE1234567WA"}, {"IE123456T", "IE12345678T", "IE1234567"}},
        {"IT", "00100", {"IT12345678901"}, {"IT1234567890", "IT123456789012"}},
        {"LT", "01100", {"LT123456789", "LT123456789012"}, {"LT12345678", "LT1234567890", "LT1234567890123"}},
        {"LU", "1111", {"LU12345678"}, {"LU1234567", "LU123456789"}},
        {"LV", "1050", {"LV12345678901"}, {"LV1234567890", "LV123456789012"}},
        {"MT", "VLT1000", {"MT12345678"}, {"MT1234567", "MT123456789"}},
        {"NL", "1011", {"NL123456789B01"}, {"NL12345678B01", "NL123456789B012", "NL123456789X01"}},
        {"PL", "00001", {"PL1234567890"}, {"PL123456789", "PL12345678901"}},
        {"PT", "1000-001", {"PT123456789"}, {"PT12345678", "PT1234567890"}},
        {"RO", "010011", {"RO12", "RO123456", "RO1234567890"}, {"RO1", "RO12345678901"}},
        {"SE", "11120", {"SE123456789001"}, {"SE12345678900", "SE1234567890012"}},
        {"SI", "1000", {"SI12345678"}, {"SI1234567", "SI123456789"}},
        {"SK", "81101", {"SK1234567890"}, {"SK123456789", "SK12345678901"}},
        {"GB", "BT1 1AA", {"XI123456789", "XI123456789012", "XIGD123", "XIHA123"},
         {"XI12345678", "XI1234567890", "XIGD1234", "XIAB123"}},
    };
    return kStates;
}

TEST(VatIdForms, EveryFormOfEveryMemberStateMakesAnIntraCommunitySupply) {
    std::size_t forms = 0;
    for (const State& s : states())
        for (const std::string& id : s.issued) {
            SCOPED_TRACE(std::string(s.iso) + " " + id);
            EXPECT_EQ(vatCategory(0, s.iso, s.postcode, id, false, false), "K");
            EXPECT_FALSE(germanVatDue(s.iso, s.postcode, id, false));
            EXPECT_EQ(vatIdAbroadFault(s.iso, s.postcode, id, false), "");
            ++forms;
        }
    EXPECT_EQ(states().size(), 27u) << "every member state but Germany, and Northern Ireland";
    EXPECT_EQ(forms, 41u);
}

TEST(VatIdForms, AnIdOfNoFormOfItsStateKeepsGermanVatAndIsNamed) {
    for (const State& s : states())
        for (const std::string& id : s.none) {
            SCOPED_TRACE(std::string(s.iso) + " " + id);
            EXPECT_TRUE(germanVatDue(s.iso, s.postcode, id, false)) << "goods to him are taxed at home";
            EXPECT_NE(vatCategory(0, s.iso, s.postcode, id, false, false), "K");
            EXPECT_NE(vatIdAbroadFault(s.iso, s.postcode, id, false).find(id), std::string::npos)
                << "the header page names the id";
        }
}

// Goods to a business in Northern Ireland (the mark "XI", or "GB" with a post code of
// "BT") follow the EU's rules: an intra-community supply under his id of "XI" alone;
// under a German one, another member state's or a malformed one German VAT, as for a
// business in Austria under a German or a malformed id, and the header page says why.
TEST(VatIdForms, GoodsToNorthernIrelandAreAnIntraCommunitySupplyUnderAnIdOfXiAlone) {
    struct Case {
        const char* iso;
        const char* postcode;
        const char* vatId;
        const char* category;  // at 0 %; empty: German VAT due
        const char* note;      // what the header page says of the id
    };
    for (const Case& c : {Case{"GB", "BT1 1AA", "XI123456789", "K", ""},
                          Case{"XI", "BT1 1AA", "XI123456789", "K", ""},
                          Case{"XI", "", "XIGD123", "K", ""},
                          Case{"GB", "BT1 1AA", "DE811222333", "", "ist eine deutsche: deutsche USt"},
                          Case{"XI", "BT1 1AA", "DE811222333", "", "ist eine deutsche: deutsche USt"},
                          Case{"GB", "BT1 1AA", "ATU12345678", "", "ist keine nordirische (XI): deutsche USt"},
                          Case{"XI", "BT7 1NN", "IE1234567T", "", "ist keine nordirische (XI): deutsche USt"},
                          Case{"GB", "BT1 1AA", "XI12345", "", "ist keine nordirische (XI): deutsche USt"},
                          Case{"GB", "BT1 1AA", "GB123456789", "", "ist keine nordirische (XI): deutsche USt"},
                          Case{"AT", "1010", "DE811222333", "", "ist eine deutsche: deutsche USt"},
                          Case{"AT", "1010", "ATU1234567", "", "ist keine eines anderen EU-Staats: deutsche USt"},
                          Case{"GB", "EC1A 1BB", "ATU12345678", "G", ""}}) {
        SCOPED_TRACE(std::string(c.iso) + " " + c.postcode + " " + c.vatId);
        const std::string category = c.category;
        EXPECT_EQ(germanVatDue(c.iso, c.postcode, c.vatId, false), category.empty());
        EXPECT_EQ(vatCategory(0, c.iso, c.postcode, c.vatId, false, false), category.empty() ? "E" : category);
        const std::string note = vatIdAbroadFault(c.iso, c.postcode, c.vatId, false);
        if (*c.note == '\0') {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        }
        EXPECT_FALSE(germanVatDue(c.iso, c.postcode, c.vatId, true)) << "work is not taxed at home";
    }
}

}  // namespace
}  // namespace veq
