#pragma once
// The forms of an installation as the version before the note of an invoice without VAT
// installed them (tests/fixtures/forms-earlier): every copy of today's document form,
// of its labour-cost variant and of each other form of the fixture in the
// installation's folders replaced by the earlier one, as an office that installed that
// version has them.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

namespace testsupport {

// The document form with the labour-cost part before its payment terms, as the
// installation makes the labour-cost variants.
inline std::string withLabourCosts(const std::string& document, const std::string& part) {
    const std::size_t place = document.find("  <!-- Payment terms");
    return place == std::string::npos ? document : document.substr(0, place) + part + document.substr(place);
}

// The form without the line of the service date and the corrected invoice (LEISTUNG,
// BEZUG), as an office that prints them otherwise has taken it out.
inline std::string withoutServiceDateLine(std::string form) {
    for (std::size_t at; (at = form.find("LEISTUNG")) != std::string::npos;) {
        const std::size_t from = form.rfind('\n', at) + 1, to = form.find('\n', at);
        form.erase(from, to == std::string::npos ? std::string::npos : to + 1 - from);
    }
    return form;
}

// Puts the earlier forms in place under `root`; answers the forms replaced.
inline std::vector<std::filesystem::path> installEarlierForms(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path today = fs::path(VEQ_SOURCE_DIR) / "reports";
    const fs::path earlier = fs::path(VEQ_FIXTURES) / "forms-earlier";
    const std::string document = readFile(today / "dokbasis.rrw");
    const std::string labour = withLabourCosts(document, readFile(today / "arbeitskosten.part"));
    const std::string oldDocument = readFile(earlier / "dokbasis.rrw");
    const std::string oldLabour = withLabourCosts(oldDocument, readFile(earlier / "arbeitskosten.part"));
    // Today's form and the earlier one in its place, for each form of the fixture: the
    // document form and its labour-cost variant under whatever name they were installed,
    // the others under their own.
    std::vector<std::pair<std::string, std::string>> forms = {{document, oldDocument}, {labour, oldLabour}};
    for (const auto& e : fs::directory_iterator(earlier))
        if (e.path().extension() == ".rrw" && e.path().filename() != "dokbasis.rrw")
            forms.emplace_back(readFile(today / e.path().filename()), readFile(e.path()));
    std::vector<fs::path> replaced;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".rrw") continue;
        const std::string form = readFile(e.path());
        for (const auto& [now, before] : forms)
            if (form == now) {
                writeFile(e.path(), before);
                replaced.push_back(e.path());
                break;
            }
    }
    return replaced;
}

}  // namespace testsupport
