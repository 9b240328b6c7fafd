/*
 * Makes the names of customers' printouts and looks for such files on disk. The look builds its
 * names with the same function that callers use, so a changed naming rule reaches both. It tries
 * folder, kind and extension in turn and ends at the first file found.
 */
#include "common/customerprintouts.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "os/path.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string_view stemOf(CustomerPrintout kind) {
    switch (kind) {
    case CustomerPrintout::AccountStatement: return "KA";
    case CustomerPrintout::DataProtection: return "DSGVO";
    }
    // Reached by a kind without a case above, so a new kind needs one.
    throw std::logic_error("unknown customer printout");
}

}  // namespace

std::string customerPrintoutName(CustomerPrintout kind, const std::string& number) {
    const std::string held = xb::alltrim(number);
    const std::size_t first = held.find_first_not_of('0');
    // "0012" gives "12", "000" keeps one zero, and a blank number leaves the stem alone.
    return std::string(stemOf(kind)) + (first == std::string::npos ? (held.empty() ? held : "0") : held.substr(first));
}

std::string printoutOfCustomer(double number) {
    const PrintOptions& o = g<PrintOptions>();
    const std::string digits = xb::alltrim(xb::str(number, 10, 0));
    for (const std::string* folder : {&o.pdfpfad, &o.mailpfad}) {
        if (xb::alltrim(*folder).empty()) continue;
        std::filesystem::path native;
        try {
            native = os::native(xb::alltrim(*folder));
        } catch (const std::exception&) {
            continue;
        }
        for (const CustomerPrintout kind : kCustomerPrintouts)
            for (const char* extension : {".PDF", ".pdf"}) {
                const std::string name = customerPrintoutName(kind, digits) + extension;
                std::error_code ec;
                // symlink_status looks at the name itself, so a link whose target is gone still
                // counts. With `ec` an error does not throw and reads as not found.
                if (std::filesystem::exists(std::filesystem::symlink_status(native / name, ec))) return name;
            }
    }
    return {};
}

}  // namespace veq
