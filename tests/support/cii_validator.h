#pragma once
// The published check of CII e-invoices (tests/fixtures/en16931-cii): the CII D16B schema
// through xmllint and the EN 16931 business rules (the schematron in its XSLT form)
// through Saxon, each run once over a whole folder, so that a batch of invoices costs one
// Java start. Shares no code with the writer.
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/command.h"

namespace testsupport {

class CiiBatch {
public:
    // The files to check are gathered in `folder` (made when missing).
    explicit CiiBatch(std::filesystem::path folder) : in_(std::move(folder) / "in") {
        std::filesystem::create_directories(in_);
    }

    // An e-invoice under its case's name (letters, digits, '-' and '_').
    void add(const std::string& name, const std::string& xml) {
        std::ofstream(in_ / (name + ".xml"), std::ios::binary) << xml;
    }
    // The e-invoice a Factur-X PDF carries.
    void addPdf(const std::string& name, const std::string& pdf) {
        add(name, commandOutput("qpdf --show-attachment=factur-x.xml '" + pdf + "' 2>/dev/null"));
    }

    // Per case: empty when it passes the schema and every fatal rule, else what failed
    // ("schema: …", "BR-CO-15 …"). A case missing from the answer was not checked: the
    // check itself could not run, and `error` says why.
    std::map<std::string, std::string> check(std::string& error) const {
        const std::string kit = std::string(VEQ_SOURCE_DIR) + "/tests/fixtures/en16931-cii/";
        std::map<std::string, std::string> verdicts;
        for (const auto& e : std::filesystem::directory_iterator(in_)) verdicts[e.path().stem().string()];
        if (verdicts.empty()) return verdicts;
        // xmllint prints "FILE validates" or "FILE:LINE: ... error ..." and "FILE fails to validate".
        const std::string schema = commandOutput("cd '" + in_.string() + "' && xmllint --noout --schema '" + kit +
                                                 "schema/CrossIndustryInvoice_100pD16B.xsd' *.xml 2>&1");
        std::size_t at = 0;
        while (at < schema.size()) {
            const std::size_t end = std::min(schema.find('\n', at), schema.size());
            const std::string line = schema.substr(at, end - at);
            at = end + 1;
            const std::size_t dot = line.find(".xml");
            if (dot == std::string::npos || line.find(" validates") != std::string::npos ||
                line.find("fails to validate") != std::string::npos)
                continue;
            std::string& v = verdicts[line.substr(0, dot)];
            if (v.size() < 400) v += "schema: " + line.substr(dot + 4) + "; ";
        }
        const std::filesystem::path out = in_.parent_path() / "svrl";
        std::filesystem::create_directories(out);
        const std::string saxon = commandOutput("java -jar /usr/share/java/Saxon-HE.jar -s:'" + in_.string() +
                                                "' -xsl:'" + kit + "EN16931-CII-validation.xslt' -o:'" +
                                                out.string() + "' 2>&1; echo \"rc=$?\"");
        if (saxon.find("rc=0") == std::string::npos) {
            error = "the rules did not run: " + saxon.substr(0, 600);
            return {};
        }
        for (auto& [name, v] : verdicts) {
            pugi::xml_document report;
            if (!report.load_file((out / (name + ".xml")).c_str())) {
                v += "no report of the rules; ";
                continue;
            }
            for (const pugi::xpath_node& f : report.select_nodes("//*[local-name()='failed-assert'][@flag='fatal']"))
                v += std::string(f.node().attribute("id").value()) + " " +
                     f.node().select_node("*[local-name()='text']").node().text().get() + "; ";
        }
        return verdicts;
    }

private:
    std::filesystem::path in_;
};

}  // namespace testsupport
