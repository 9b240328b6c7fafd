#pragma once
// The line routines of the document print walk and the two line writers they share.
// Every routine works on the pass variables; on entry the walk stands on the line to
// handle, and a routine that consumes further lines leaves the walk on the last one.
#include <optional>
#include <string>
#include <string_view>

#include "print/passvars.h"

// A call of the line writer names only what differs from a plain text line.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace veq {

// Prices as the firm's setting rounds them ("N"/"2" cents, "J"/"1" ten cents, "0"/"E"
// units, "Z" tens, "H" hundreds, anything else cents), and amounts to cents.
double runde(double rundzahl, std::string_view runddf);
double grunde(double rundzahl);
// A price of `per` units as the firm's setting rounds it: the price of one unit by runde;
// the price of more units (a price per 100 m) keeps four places, rounded further only by a
// setting coarser than the cent: to the cent it would be a price per metre cut first.
double rundeJe(double price, double per, std::string_view runddf);
// An amount as a document prints it, German with two decimals: "1.500,00", "-3,50".
std::string belegBetrag(double amount);
// The text of a document line on its way to the print tables: unchanged.
inline const std::string& rw(const std::string& rwtext) { return rwtext; }

// A line-type key word: the field holds the word followed by blanks only.
bool isKey(std::string_view artsch, std::string_view word);
bool startsWith(std::string_view text, std::string_view start);
// Blank over the first 40 characters.
bool blank40(std::string_view text);

// One call of the line writer; the defaults are those of a plain text line.
struct Out {
    std::string pos = " ";
    double menge = 0;
    std::string me = " ", artsch = " ", text;
    double zw = 0, ep = 0, gp = 0;
    std::string valuta = " ";
    int feldnr = 0;  // 0 a new line; 6 unit price, 7 total, 99 page break of the last line
    std::string alt = "T";
    std::optional<double> lpreis = 0.0;
    std::optional<std::string> ttext;
    double lohn = 0;  // the wage a line of the end block takes from the wage stated (never adds)
    double pe = 1;    // the number of units zw and ep are the prices of (four places above 1)
};
void ppaus(PassVars& c, const Out& o);
// The wage share of an end block's line of `satz` percent: a line taking from the total
// takes its percentage of the wage stated so far; one adding to it adds no wage.
double endBlockWage(const PassVars& c, double satz);
// The picture of the line written last.
void ppbaus(PassVars& c, const std::string& px_bild, const std::string& p_bildtext);
// A text line / the empty line / the page-break flag on the last line.
void textLine(PassVars& c, const std::string& text);
void spacer(PassVars& c);
void pageBreak(PassVars& c);
// The dimension-text lines from the current line on, while `mitlang` wants them (or
// always): each one's two texts; the walk stands on the first line after them.
void dimensionTextLines(PassVars& c, bool always = false);
// The line passes the mark filter.
bool markPass(const WalkInput& c, const DocLine& l);

void anmaske11(PassVars& c);  // group article head
void anmaske12(PassVars& c);  // surcharge on a range of lines
void anmaske13(PassVars& c);  // closing-text block
void anmaske14(PassVars& c);  // overhead text block
void anmaske15(PassVars& c);  // project text block
void anmaske16(PassVars& c);  // overhead marker
void anmaske17(PassVars& c);  // discount marker
void anmaske18(PassVars& c);  // remaining payments
void anmaske19(PassVars& c);  // project marker
void anmaske20(PassVars& c);  // title header
void anmaske21(PassVars& c);  // title sum
void anmaske22(PassVars& c);  // position line
void anmaske23(PassVars& c);  // overhead block
void anmaske24(PassVars& c);  // project block
void anmaske26(PassVars& c);  // title summary
void anmaske27(PassVars& c);  // percentage line
void anmaske28(PassVars& c);  // end block: VAT, gross, amount due, cash discount
void anmaske29(PassVars& c);  // lump sum
void artausgabe(PassVars& c);  // article-number line

}  // namespace veq
