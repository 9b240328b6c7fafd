#pragma once
// The key-word lines of the order being captured: a text line corrected in its dialog,
// a page-break line stamped anew with the order, and an empty line after the current
// one. Each works on the current record of the order lines.
namespace veq {

// Line number and both texts of the current text line, written on OK only. True.
bool btextein();
// The current page-break line takes the order number, supplier and commission again;
// its number stays. True.
bool bumbruch();
// An empty line ("LEERZEILE") numbered 2 above the current line (2 on no line),
// carrying the order; it is the current record afterwards. True.
bool mAltL();

// A key-word line ("SEITENUMBRUCH", "LEERZEILE") appended at `apos` for the order.
void schluesselzeile(const char* wort, double apos);

}  // namespace veq
