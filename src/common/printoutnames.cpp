#include "common/printoutnames.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "os/listing.h"
#include "os/path.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kLastJob = 99999;
constexpr std::size_t kLastPersonNumber = 99999;  // PERSNR's five places

struct Naming {
    std::string_view stem;
    bool jobList = false;         // a job list, named by the letter of its document kind
    bool supplierTail = false;    // "-" and the supplier's code may follow the number
    bool ownNumberNames = false;  // printouts named by their own numbers share the name
    bool heldAsProposed = false;  // the number as its dialog holds it (deliveryNoteNumber)
    bool kindLetter = false;      // the document kind's letter stands before the number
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
    case JobPrintout::Analysis: return {"Analyse_Auftrag_", false, false, false, false, true};
    case JobPrintout::Note: return {"Auftragsmemo"};
    case JobPrintout::DataSheet: return {"Kundenliste"};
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

std::string jobPrintoutName(JobPrintout kind, const std::string& number, const std::string& tail) {
    const Naming n = naming(kind);
    if (n.kindLetter) {
        if (tail.size() != 1) throw std::logic_error("a job's analysis without its document kind");
        return std::string(n.stem) + tail + number;
    }
    std::string name = std::string(n.stem) + (n.heldAsProposed ? deliveryNoteNumber(number) : number);
    if (n.supplierTail && !tail.empty()) name += "-" + tail;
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
        if (n.ownNumberNames || stem.substr(0, n.stem.size()) != xb::upper(std::string(n.stem))) continue;
        std::string_view number = stem.substr(n.stem.size());
        if (n.kindLetter) number = number.substr(std::min<std::size_t>(1, number.size()));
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

std::vector<std::string> jobPrintoutBeginnings(std::size_t job) {
    const std::string number = std::to_string(job);
    std::vector<std::string> out;
    const auto add = [&out](std::string name) {
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    };
    for (const JobPrintout p : kJobPrintouts) {
        const Naming n = naming(p);
        if (n.ownNumberNames) continue;
        if (!n.kindLetter) {
            add(jobPrintoutName(p, number));
            continue;
        }
        // The document kinds' letters are those their job lists are named by.
        for (const JobPrintout list : kJobPrintouts)
            if (naming(list).jobList) add(jobPrintoutName(p, number, std::string(naming(list).stem)));
    }
    return out;
}

std::vector<std::string> exchangeBeginnings(std::size_t job) {
    std::vector<std::string> out;
    for (char letter = 'A'; letter <= 'Z'; ++letter) out.push_back(letter + std::to_string(job) + ".");
    return out;
}

std::string bidExchangeName(const std::string& document) { return xb::upper(xb::alltrim(document)); }

std::size_t exchangedJob(const std::string& fileName) {
    const std::string name = xb::upper(fileName);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < 2) return 0;
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    if (extension.size() != 3 || (extension[0] != 'D' && extension[0] != 'X') || extension[1] != '8' ||
        !digits(extension.substr(2)))
        return 0;
    const std::string_view number = std::string_view(name).substr(1, dot - 1);
    if (name[0] < 'A' || name[0] > 'Z' || !digits(number) || number.front() == '0' || number.size() > 5) return 0;
    return std::stoul(std::string(number));
}

namespace {

// A number as PERSNR holds it (or as a number's text), blanks and leading zeros dropped.
std::string plainNumber(const std::string& number) {
    const std::string held = xb::alltrim(number);
    const std::size_t first = held.find_first_not_of('0');
    return first == std::string::npos ? (held.empty() ? held : "0") : held.substr(first);
}

std::string_view stemOf(CustomerPrintout kind) {
    switch (kind) {
    case CustomerPrintout::AccountStatement: return "KA";
    case CustomerPrintout::DataProtection: return "DSGVO";
    case CustomerPrintout::DunningLetter: return "Mahnung";
    case CustomerPrintout::CustomerData: return "Kundendaten";
    case CustomerPrintout::ServiceForm: return "K";
    case CustomerPrintout::Note: return "Kundenmemo";
    case CustomerPrintout::ObjectNote: return "Objektmemo";
    case CustomerPrintout::NoteSheet: return "Kundennotiz";
    }
    throw std::logic_error("unknown customer printout");
}

bool namedWithObject(CustomerPrintout kind) {
    return kind == CustomerPrintout::ServiceForm || kind == CustomerPrintout::ObjectNote;
}

std::string_view stemOf(SupplierPrintout kind) {
    switch (kind) {
    case SupplierPrintout::SupplierData: return "Liefererdaten";
    case SupplierPrintout::Order: return "MBL";
    case SupplierPrintout::Note: return "Lieferermemo";
    case SupplierPrintout::NoteSheet: return "Lieferernotiz";
    }
    throw std::logic_error("unknown supplier printout");
}

// The number `stem` begins a printout's file name with ("KA12.PDF": 12 for "KA"), a
// dash and an object after it where `withObject`; 0 where the name is not so made.
std::size_t numberAfter(const std::string& fileName, std::string_view stem, bool withObject) {
    const std::string name = xb::upper(fileName);
    if (name.size() < 5 || name.substr(name.size() - 4) != ".PDF") return 0;
    const std::string upperStem = xb::upper(std::string(stem));
    std::string_view rest = std::string_view(name).substr(0, name.size() - 4);
    if (rest.substr(0, upperStem.size()) != upperStem) return 0;
    rest = rest.substr(upperStem.size());
    if (const std::size_t dash = rest.find('-'); withObject && dash != std::string_view::npos) {
        if (dash + 1 == rest.size()) return 0;
        rest = rest.substr(0, dash);
    }
    if (!digits(rest) || rest.front() == '0' || rest.size() > 5) return 0;
    return std::stoul(std::string(rest));
}

}  // namespace

std::string customerPrintoutName(CustomerPrintout kind, const std::string& number, const std::string& object) {
    std::string name = std::string(stemOf(kind)) + plainNumber(number);
    if (namedWithObject(kind) && !xb::alltrim(object).empty()) name += "-" + xb::alltrim(object);
    return name;
}

std::size_t printedCustomer(const std::string& fileName) {
    for (const CustomerPrintout kind : kCustomerPrintouts)
        if (const std::size_t n = numberAfter(fileName, stemOf(kind), namedWithObject(kind))) return n;
    return 0;
}

std::vector<std::string> customerPrintoutBeginnings(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::vector<std::string> out;
    for (const CustomerPrintout kind : kCustomerPrintouts) out.push_back(customerPrintoutName(kind, digits));
    return out;
}

std::size_t printedSupplier(const std::string& fileName) {
    for (const SupplierPrintout kind : kSupplierPrintouts)
        if (const std::size_t n = numberAfter(fileName, stemOf(kind), false)) return n;
    return 0;
}

std::vector<std::string> supplierPrintoutBeginnings(std::size_t number) {
    std::vector<std::string> out;
    for (const SupplierPrintout kind : kSupplierPrintouts)
        out.push_back(supplierPrintoutName(kind, std::to_string(number)));
    return out;
}

std::string supplierPrintoutName(SupplierPrintout kind, const std::string& number) {
    return std::string(stemOf(kind)) + plainNumber(number);
}

std::string unaddressedOrderPrintoutName(const std::string& orderNumber) {
    return "Materialbestellung_" + xb::alltrim(orderNumber);
}

namespace {

// How a file of a number is looked for: among the names of its folder's listing that
// begin as the number's names do (a name that may go on after the number, as a paper of
// a customer's object does), or by each of the number's names itself with each
// extension, one look at each (names that end with the number: a supplier's papers).
enum class Look { Listing, Names };

// The first name (in upper case, the smallest) of a file in one of `folders` that
// `carried` reads back as `number`: among the names `beginnings` with each of
// `extensions`, one look at each, and by `look` among the names of the folder's listing
// that begin with one of `beginnings` too.
std::string fileLying(std::size_t number, const std::vector<const std::string*>& folders,
                      const std::vector<std::string>& beginnings, const std::vector<const char*>& extensions,
                      std::size_t (*carried)(const std::string&), Look look = Look::Listing) {
    std::string first;
    for (const std::string* folder : folders) {
        if (xb::alltrim(*folder).empty()) continue;
        std::filesystem::path native;
        try {
            native = os::native(xb::alltrim(*folder));
        } catch (const std::exception&) {
            continue;
        }
        std::vector<std::string> names;
        if (look == Look::Listing) names = os::namesBeginningWith(native.string(), beginnings);
        for (const std::string& base : beginnings)
            for (const char* extension : extensions) names.push_back(base + extension);
        for (const std::string& name : names) {
            std::error_code ec;
            if (carried(name) != number || (!first.empty() && xb::upper(name) >= xb::upper(first)) ||
                !std::filesystem::exists(std::filesystem::symlink_status(native / name, ec)))
                continue;
            first = name;
        }
    }
    return first;
}

// A printout of `number` in the PDF or the mail folder, as fileLying finds it.
std::string printoutLying(std::size_t number, const std::vector<std::string>& beginnings,
                          std::size_t (*carried)(const std::string&), Look look) {
    const PrintOptions& o = g<PrintOptions>();
    return fileLying(number, {&o.pdfpfad, &o.mailpfad}, beginnings, {".PDF", ".pdf"}, carried, look);
}

// A customer's or a supplier's number as the namer's readers hold it; 0 for none it names.
std::size_t heldNumber(double number) {
    const bool whole = number >= 1 && number <= static_cast<double>(kLastPersonNumber) &&
                       number == static_cast<double>(static_cast<std::size_t>(number));
    return whole ? static_cast<std::size_t>(number) : 0;
}

}  // namespace

std::string printoutOfCustomer(double number) {
    const std::size_t n = heldNumber(number);
    return n == 0 ? std::string() : printoutLying(n, customerPrintoutBeginnings(n), &printedCustomer, Look::Listing);
}

std::string printoutOfSupplier(double number) {
    const std::size_t n = heldNumber(number);
    // A supplier's paper ends with his number: each of his names is looked at itself,
    // and the folder, which holds every paper of the office, is not listed.
    return n == 0 ? std::string() : printoutLying(n, supplierPrintoutBeginnings(n), &printedSupplier, Look::Names);
}

std::size_t customerOfOrderTable(const std::string& fileName) {
    const std::string name = xb::upper(fileName);
    if (name.size() < 4) return 0;
    const std::string_view extension = std::string_view(name).substr(name.size() - 4);
    if (extension != ".DBF" && extension != ".NTX") return 0;
    const std::string_view base = std::string_view(name).substr(0, name.size() - 4);
    const std::size_t dash = base.find('-');
    if (dash == std::string_view::npos || base.size() - dash != 4 || !digits(base.substr(dash + 1))) return 0;
    const std::string_view objectKey = base.substr(0, dash);
    if (!digits(objectKey) || objectKey.size() < 4 || objectKey.front() == '0') return 0;
    const std::string_view customer = objectKey.substr(0, objectKey.size() - 3);
    if (customer.size() > 5) return 0;
    return std::stoul(std::string(customer));
}

std::string orderTableOfCustomer(double number) {
    const std::size_t n = heldNumber(number);
    if (n == 0) return {};
    return fileLying(n, {&g<Folders>().kdaufpfad}, {std::to_string(n)}, {}, &customerOfOrderTable);
}

}  // namespace veq
