#pragma once
// What the customer has paid already, as the block of "RESTZAHLUNG" lines of the open
// document: the job's partial payments where the installation keeps them, else a down
// payment proposed from the invoicing program's payments.
namespace veq {

// Letter R. Answers whether it wrote; a cancel or a refusal changes neither the document
// nor the partial payments.
bool anzahl();

}  // namespace veq
