#pragma once
// The amounts of one payment on account in a document's block of remaining payments (its
// "RESTZAHLUNG" lines): the gross the payment came to (typed into R's list, or booked as a
// partial invoice) is what the paper deducts, to the cent. The line keeps its rate (LOHN),
// its net to the cent (BPREIS) and, where the document has the fields, its net to four
// places as the price of one unit (BPREIS2 with PE2 1), from which the gross comes back
// whole: a net cut to the cent and taxed again lands a cent off one time in six.
namespace veq {

struct Restzahlungsnetto {
    double netto = 0;   // to the cent, as the paper states it
    double netto4 = 0;  // to four places, the line's price of one unit
};

// The net of the gross payment `brutto` at `satz` %.
Restzahlungsnetto restzahlungsnetto(double brutto, double satz);

// The gross a line deducts, read back from what restzahlungsnetto made (`pe2` 1, `bpreis2`
// its net to four places); a line written without them (an older block) deducts its net
// to the cent with its VAT on it, as it always did.
double restzahlungsbrutto(double bpreis, double pe2, double bpreis2, double satz);

}  // namespace veq
