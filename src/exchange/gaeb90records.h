#pragma once
// The records of a GAEB 90 file the exports write: offers of exchange phase 84 (D84) and
// cost estimates of phase 82 (D82). Every record is 80 characters: the type in columns
// 1-2, its content in 3-74, its running number as six digits in 75-80. Amounts are
// hundredths zero-filled, a sign in its own column where the record has one.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "xb/date.h"

namespace veq::gaeb {

// A value the file's columns cannot hold: the export is refused naming it.
struct NotWritable {
    std::string why;
};

// The numbering of a document's ordinal numbers: the widths of title levels 1 to 5 and of
// the position part, an item's index (exchange/itemindex.h) not counted; whether items
// carry an index. One number gives its own widths (01.02.0010 gives 2, 2 and 4; a title's
// number ends in "." and has no position part, 01.02. gives 2 and 2); a document's scheme
// is the widest of each level over all its numbers (`widest`), so that a position at
// depth 1 beside one at depth 2 (1.100 beside 2.1.10) keeps every part whole.
struct Scheme {
    std::array<int, 5> levels{};
    int position = 0;
    bool index = false;
};
Scheme schemeOf(std::string_view number);
// Each width the wider of the two, an index where either has one.
Scheme widest(const Scheme& a, const Scheme& b);

// The characters of the ordinal numbers of a GAEB 90 file and of its mask.
inline constexpr int kGaeb90Ordinal = 9;
// How many characters the scheme's numbers take, the index column (`index`) included,
// and the widths as the user reads them ("3+3+4+Index").
int ordinalWidth(const Scheme& s, bool index);
std::string widthsText(const Scheme& s, bool index);
// Whether its numbers fit GAEB 90's nine characters, of at most four title levels.
bool fitsGaeb90(const Scheme& s, bool index);

// The ordinal-number mask: "1" per character of level 1 ... "4" of level 4, "P" per
// character of the position part, then "I" where items carry an index (`index`), filled with "0" to 9.
std::string maskOf(const Scheme& s, bool index);
// The 9 characters of an ordinal number: the parts of `oz` (split at ".") right-aligned to
// their widths (a level the number lacks left blank), the last the position part unless
// it is a title's number, a position's index behind it. Throws NotWritable for a number
// the nine characters can't hold: cut, it would name another position.
std::string ordinal(std::string_view oz, const Scheme& s, bool title);

// The columns' number forms.
std::string hundredths(double amount, int width, std::string_view what);  // digits of |amount|
std::string quantity(double q);                                            // 0000012.500
std::string vatRate(double percent);                                       // 1900
std::string count(long n);                                                 // 00009

// A party's postal address as the XML files carry it.
struct PostalAddress {
    std::string name, street, postcode, town;
    bool complete() const { return !name.empty() && !street.empty() && !postcode.empty() && !town.empty(); }
};

// The values of the file's head.
struct FileHead {
    xb::Date date;
    std::string project;  // the job's project
    std::string client;   // the customer's first address line
    std::string bidder;   // the firm's first letterhead line
    double vat = 0;       // percent
    PostalAddress clientAddress;  // the customer's (the owner of the bill)
    PostalAddress firmAddress;    // the firm's own (the bidder)
};

// The records, each without its line end.
struct Records {
    long next = 0;  // the running number of the last record built
    std::string numbered(std::string body);  // body (74 characters) with the next number

    std::string head00(std::string_view phase, std::string_view mask);
    std::string head01(const xb::Date& date);
    std::string head02(std::string_view project);
    std::string head03(std::string_view client);
    std::string head04(std::string_view bidder);
    std::string head08();
    std::string text(std::string_view type, std::string_view line);  // T0, T1, T9, 12, 25
    std::string title11(std::string_view ordinal);
    std::string title31(std::string_view ordinal, bool withKind);  // D84: number in 3-12, "N" in 13
    std::string block20();
    std::string block26(std::string_view line);
    std::string position21(std::string_view ordinal, bool alternative, double qty, std::string_view unit);
    std::string prices23(std::string_view ordinal, double ep, double gb, std::string_view what);
    std::string end99(double sum, double vat, long n);
};

}  // namespace veq::gaeb
