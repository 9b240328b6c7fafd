#pragma once
// The DATEV import file of an outside program ("EXTF"): its header line, the column line
// of a format, the rules of its fields and the file as bytes. The booking batch writes
// through it, and so can every other EXTF format (the debtor master data): a caller
// gives the header's values, the column names and the fields of each line as texts
// already formatted by the field helpers here.
//
// A file: the header line, the column line, one line per record; fields separated by
// ";" with no separator after the last, texts in double quotes with an inner double
// quote doubled, empty fields empty, amounts with the decimal comma and no thousands
// separator; every line ends in CR LF; the whole file in the Windows code page 1252.
#include <string>
#include <string_view>
#include <vector>

#include "xb/date.h"

namespace veq::extf {

// The values of the header line (31 fields of header version 700).
struct Header {
    int category = 21;                         // 21 booking batch, 16 debtors/creditors
    std::string formatName = "Buchungsstapel";
    int formatVersion = 13;                    // the category's current format version
    std::string created;                       // JJJJMMTTHHMMSSFFF
    long consultant = 0;                       // Beraternummer, 1001 to 9999999
    long client = 0;                           // Mandantennummer, 1 to 99999
    xb::Date fiscalYearStart;
    int accountLength = 4;                     // Sachkontenlänge, 4 to 8
    xb::Date from, to;                         // the period of a booking batch; empty for master data
    std::string label;                         // Bezeichnung, at most 30 characters
    std::string currency = "EUR";
};

// The header line's fields joined.
std::string headerLine(const Header& h);

// A debtor's person account as DATEV takes it: digits, one more than the account length
// (`accountLength`, the Sachkontenlänge), in the debtors' range (10000 to 69999 for 4).
bool personAccount(std::string_view konto, int accountLength);
// A G/L account (a revenue account) as DATEV takes it: digits, no more of them than the
// account length.
bool glAccount(std::string_view konto, int accountLength);
// The creation time as the header writes it: JJJJMMTTHHMMSSFFF, now.
std::string createdNow();

// The 125 column names of the booking batch, format version 13, as published.
const std::vector<std::string>& bookingColumns();
// The 254 column names of the debtors and creditors (category 16), format version 5, as published.
const std::vector<std::string>& debtorColumns();

// Field helpers.
// A text in double quotes, an inner double quote doubled.
std::string quoted(std::string_view text);
// A number with `places` decimals and the decimal comma, no thousands separator; the
// sign of a negative number in front.
std::string number(double value, int places);
// Day and month of a date as four digits ("0503"); "0000" for the empty date.
std::string ddmm(xb::Date d);
// The date as JJJJMMTT.
std::string yyyymmdd(xb::Date d);

// Fields joined by `separator` (none after the last).
std::string joinFields(const std::vector<std::string>& fields, char separator = ';');
// A record's line: its fields, then empty fields up to `columns`.
std::string recordLine(std::vector<std::string> fields, std::size_t columns);
// The file's bytes: the lines (UTF-8) each ended by CR LF, in code page 1252.
std::string fileBytes(const std::vector<std::string>& lines);

// The fiscal year's first day that a date lies in, for a fiscal year beginning on `day`.`month`.
xb::Date fiscalYearStart(xb::Date d, int day, int month);

// The document number in the form both DATEV files carry in Belegfeld 1: folded by
// punktwandel, then only letters, digits and $ & % * + - / kept, at most 36 characters.
std::string belegfeld1(std::string_view rnr);

}  // namespace veq::extf

namespace veq {

// Folds a document number for the accounting files: "," ":" "." ";" become "-", the
// umlauts and "ß" their two-letter forms; nothing else changes.
std::string punktwandel(std::string_view rnrdf);

}  // namespace veq
