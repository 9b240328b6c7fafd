#pragma once
// The customer-service form for a job: the job's customer, one of his service objects
// when the service program keeps one, the job date, the fitter and five text lines,
// printed through the report form chosen, again on "Noch eine Ausgabe J/N".

namespace veq {

void aufdru4();

}  // namespace veq
