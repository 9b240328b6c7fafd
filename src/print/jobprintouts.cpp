#include "print/jobprintouts.h"

#include <stdexcept>

#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kLastJob = 99999;

struct Naming {
    std::string_view stem;
    bool jobList = false;         // a job list, named by the letter of its document kind
    bool supplierTail = false;    // "-" and the supplier's code may follow the number
    bool ownNumberNames = false;  // printouts named by their own numbers share the name
    bool heldAsProposed = false;  // the number as its dialog holds it (deliveryNoteNumber)
};

Naming naming(JobPrintout kind) {
    switch (kind) {
    case JobPrintout::JobListV: return {"V", true};
    case JobPrintout::JobListA: return {"A", true};
    case JobPrintout::JobListL: return {"L", true};
    case JobPrintout::JobListR: return {"R", true, false, true};
    case JobPrintout::JobListG: return {"G", true, false, true};
    case JobPrintout::Offer: return {"A"};
    case JobPrintout::OfferCopy: return {"AK"};
    case JobPrintout::BillOfQuantities: return {"LV"};
    case JobPrintout::BillOfQuantitiesCopy: return {"LVK"};
    case JobPrintout::Confirmation: return {"AB"};
    case JobPrintout::ConfirmationCopy: return {"ABK"};
    case JobPrintout::MeasurementList: return {"M"};
    case JobPrintout::ServiceJob: return {"KD"};
    case JobPrintout::PartsList: return {"S"};
    case JobPrintout::MaterialOrder: return {"MB", false, true};
    case JobPrintout::DeliveryNote: return {"LS-", false, false, false, true};
    }
    throw std::logic_error("unknown job printout");
}

bool digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// A delivery note's number as its dialog holds it, without the letters and the dash it
// is proposed with and without blanks ("LS-   42": "42").
std::string deliveryNoteNumber(const std::string& held) {
    std::string rest = xb::alltrim(held);
    for (const std::string_view part : {"LS", "-"})
        if (rest.rfind(part, 0) == 0) rest = xb::alltrim(rest.substr(part.size()));
    return rest;
}

}  // namespace

std::string jobPrintoutName(JobPrintout kind, const std::string& number, const std::string& supplier) {
    const Naming n = naming(kind);
    std::string name = std::string(n.stem) + (n.heldAsProposed ? deliveryNoteNumber(number) : number);
    if (n.supplierTail && !supplier.empty()) name += "-" + supplier;
    return name;
}

JobPrintout jobListPrintout(std::string_view kind) {
    for (const JobPrintout p : kJobPrintouts)
        if (naming(p).jobList && naming(p).stem == kind) return p;
    throw std::logic_error("no job list of the document kind " + std::string(kind));
}

std::size_t printedJob(const std::string& fileName) {
    const std::string name = xb::upper(fileName);
    if (name.size() < 5 || name.substr(name.size() - 4) != ".PDF") return 0;
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    for (const JobPrintout p : kJobPrintouts) {
        const Naming n = naming(p);
        if (n.ownNumberNames || stem.substr(0, n.stem.size()) != n.stem) continue;
        std::string_view number = stem.substr(n.stem.size());
        if (const std::size_t tail = number.find('-'); n.supplierTail && tail != std::string_view::npos) {
            if (tail + 1 == number.size()) continue;
            number = number.substr(0, tail);
        }
        if (!digits(number) || number.front() == '0' || number.size() > 5) continue;
        const std::size_t job = std::stoul(std::string(number));
        if (job <= kLastJob) return job;
    }
    return 0;
}

}  // namespace veq
