#pragma once
// Opening an existing document of a job in the editor: the five entries of the document
// kinds, the job dialog with its minutes rule and list-price default, the job's prices
// and factors, and what the editor asked for when it closed.
#include <string>

namespace veq {

// The entries of the kinds: job list, offer, bill of quantities, invoice, credit note.
void vorsuchv();
void vorsucha();
void vorsuchl();
void vorsuchr();
void vorsuchg();

// "Angebot" while the kind is the offer, else `text` as it is.
std::string vorarten(const std::string& text);

// The document of kind `vor` of a job in the editor: the job dialog (or, with `fcopy`,
// the job in `numdf`), then the conversion or printout the editor asked for.
void vorsuch();

// The default of "Listenpreis als VK J/N" for the job of the dialog's field: the job's
// LPVK, else its customer's, else the firm's; "N" for a job not in the job master.
bool vdatsuch();

}  // namespace veq
