#pragma once
// What the customer has paid already, as the block of "RESTZAHLUNG" lines of the open
// document: the job's partial payments where the installation keeps them, else a down
// payment proposed from the invoicing program's payments.
namespace veq {

// Letter R. Answers whether it wrote; a cancel or a refusal changes neither the document
// nor the partial payments.
bool anzahl();

// The copy of a job's lines into its invoice (jobs/aufcopy.cpp, through the action
// "abschlaege"): where the firm keeps partial payments and the invoice takes back partial
// invoices of its job (print/sorech3.h), the job's payments on account are taken over into
// the open document as R takes them over with its list confirmed as it stands, so that the
// invoice deducts them however its lines came. Answers whether it wrote.
bool abschlaegeUebernehmen();

}  // namespace veq
