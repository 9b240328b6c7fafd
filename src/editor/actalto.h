#pragma once
// A letter to the job's customer from a document template (Alt+O in the editor).
namespace veq {

// Hands the customer of work area 9 with the template "adresse" (or the one the user
// names, when the firm asks for it) to the office program; the document's work area is
// selected again afterwards. Answers true.
bool actaltO();

}  // namespace veq
