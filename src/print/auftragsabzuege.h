#pragma once
// What every invoice of a job deducts, and a job billed again after its invoice: the
// partial invoices its hand-over takes back (teilrechnungenDerSchlussrechnung, print/sorech3.h)
// and the payments on account typed into R's list, for its first invoice and a second one
// alike; and the question before a job already invoiced is billed once more.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "print/sorech3.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The own bookings of job `job`'s invoices ("AR") in DEBIT (`debit`, by its job order):
// its final invoices, in the job order. The area's order and record stay.
std::vector<std::uint32_t> schlussrechnungen(dbf::WorkArea& debit, const std::string& job);

// One invoice of a job as DEBIT carries it: its number and what its bookings hold together
// (the amount its latest paper states).
struct Abgerechnet {
    std::string rnr;
    double betrag = 0;
};

// The invoices of job `job` booked in DEBIT (`debit`), the one booked first first; none
// where `job` is empty. DEBIT's order is left at 1.
std::vector<Abgerechnet> rechnungenDesAuftrags(dbf::WorkArea& debit, const std::string& job);

// What invoice `beleg` (the number it is printed under; blank: a new one) of job `job`
// deducts, the one answer R's list, the print's check of the document's block and its
// paper follow: the partial invoices teilrechnungenDerSchlussrechnung names (the hand-over,
// the DATEV and OPOS runs ask that one), and whether it deducts the payments on account
// typed into R's list (TEILZAHL's records without a number), which no booking takes back:
// they go with the job's first invoice booked and its reprints, or with any invoice while
// none is booked. So a second invoice of a job already invoiced deducts nothing the first
// took back or deducted.
struct Abzuege {
    std::vector<Abschlag> teilrechnungen;
    bool anzahlungen = true;
};
Abzuege abzuegeDerRechnung(dbf::WorkArea& debit, const std::string& job, std::string_view beleg);

// Whether `beleg` is one of `rechnungen` (its booking's number).
bool eineDerRechnungen(const std::vector<Abgerechnet>& rechnungen, std::string_view beleg);

// "Auftrag 10002 ist mit Rechnung 10001 über 327,25 abgerechnet" (or "mit den Rechnungen
// 10001 (327,25) und 10004 (80,00)"), for a question naming what billed the job.
std::string abgerechnetText(const std::string& job, const std::vector<Abgerechnet>& rechnungen);

// Asked before a document of job `vorgang` is printed under `nummer` (the number the dialog
// left; blank: a new one) that bills the job again after its invoice: a partial invoice
// (`teilrechnung`), or an invoice under a number none of the job's booked invoices carries.
// The question names the job's invoices and what they billed, N proposed: true where the
// job is billed by no booked invoice yet, where the invoice is one of them printed again,
// or where the user answers J; false (nothing is drawn, printed or booked) on N or ESC.
// Without the booking file nothing is booked that could tell, and nothing is asked.
bool weiterAbrechnen(double vorgang, std::string_view nummer, bool teilrechnung);

}  // namespace veq
