/*
 * Puts each gap from ungebuchteNummern into the report as a note; gaps found still end the step as
 * Done.
 */
#include "maintenance/numbergaps.h"

#include "maintenance/runreport.h"
#include "print/belegnummer.h"

namespace veq {

StepResult nameUnbookedNumbers(RunReport& report) {
    for (const Nummernluecke& gap : ungebuchteNummern()) {
        // From 1007 to 1009 reads "1007 bis 1009"; equal ends read "1007".
        const std::string numbers = gap.von == gap.bis ? gap.von : gap.von + " bis " + gap.bis;
        report.note(std::string(gap.gutschrift ? "Gutschriftsnummer " : "Rechnungsnummer ") + numbers +
                    " vergeben, nicht gebucht" + (gap.traeger.empty() ? "" : ": " + gap.traeger));
    }
    return StepResult::Done;
}

}  // namespace veq
