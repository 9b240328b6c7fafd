#include "report/facturx.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <regex>

#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include "report/error.h"
#include "report/workfile.h"

namespace report {

namespace {

// The Factur-X values and the extension schema that PDF/A asks for any schema beyond
// its own, as the Factur-X standard gives them.
constexpr const char* kFacturX = R"(<rdf:Description rdf:about="" xmlns:fx="urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#">
<fx:DocumentType>INVOICE</fx:DocumentType>
<fx:DocumentFileName>@FILE@</fx:DocumentFileName>
<fx:Version>1.0</fx:Version>
<fx:ConformanceLevel>@LEVEL@</fx:ConformanceLevel>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/" xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#" xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#">
<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType="Resource">
<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>
<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#</pdfaSchema:namespaceURI>
<pdfaSchema:prefix>fx</pdfaSchema:prefix>
<pdfaSchema:property><rdf:Seq>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>DocumentFileName</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The name of the embedded XML document</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>DocumentType</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The type of the hybrid document in capital letters, e.g. INVOICE or ORDER</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>Version</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The actual version of the standard applying to the embedded XML document</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>ConformanceLevel</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>The conformance level of the embedded XML document</pdfaProperty:description></rdf:li>
</rdf:Seq></pdfaSchema:property>
</rdf:li></rdf:Bag></pdfaExtension:schemas>
</rdf:Description>
)";

// The PDF date of now, as the embedded file's modification date.
std::string pdfNow() { return QUtil::qpdf_time_to_pdf_time(QUtil::get_current_qpdf_time()); }

}  // namespace

std::string facturXFileName(const std::string& level) {
    return level == "XRECHNUNG" ? "xrechnung.xml" : "factur-x.xml";
}

std::string facturXmp(const std::string& xmp, const std::string& level) {
    const std::size_t end = xmp.rfind("</rdf:RDF>");
    if (end == std::string::npos) throw Error("Die PDF-Datei trägt keine XMP-Metadaten");
    std::string facturX = kFacturX;
    facturX.replace(facturX.find("@FILE@"), 6, facturXFileName(level));
    facturX.replace(facturX.find("@LEVEL@"), 7, level);
    std::string out = xmp.substr(0, end) + facturX + xmp.substr(end);
    // The identification, as an attribute or as an element, whichever the writer used.
    static const std::regex partAttr(R"re(pdfaid:part=(["'])1(["']))re");
    static const std::regex partElem(R"(<pdfaid:part>1</pdfaid:part>)");
    static const std::regex confAttr(R"re(pdfaid:conformance=(["'])[ABab](["']))re");
    static const std::regex confElem(R"(<pdfaid:conformance>[ABab]</pdfaid:conformance>)");
    out = std::regex_replace(out, partAttr, "pdfaid:part=$013$2");
    out = std::regex_replace(out, partElem, "<pdfaid:part>3</pdfaid:part>");
    out = std::regex_replace(out, confAttr, "pdfaid:conformance=$01B$2");
    out = std::regex_replace(out, confElem, "<pdfaid:conformance>B</pdfaid:conformance>");
    if (out.find("pdfaid:part=\"3\"") == std::string::npos && out.find("pdfaid:part='3'") == std::string::npos &&
        out.find("<pdfaid:part>3</pdfaid:part>") == std::string::npos)
        throw Error("Die PDF-Datei ist kein Archiv-PDF (PDF/A)");
    return out;
}

void embedFacturX(const std::string& pdfPath, const std::string& xml, const std::string& level) {
    const std::string failure = "Die PDF-Datei " + pdfPath + " kann nicht ersetzt werden";
    std::optional<WorkFile> work;
    try {
        QPDF pdf;
        pdf.processFile(pdfPath.c_str());
        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (!metadata.isStream()) throw Error("Die PDF-Datei trägt keine XMP-Metadaten");
        const auto data = metadata.getStreamData(qpdf_dl_all);
        const std::string xmp(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        QPDFObjectHandle packet = QPDFObjectHandle::newStream(&pdf, facturXmp(xmp, level));
        packet.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        packet.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        root.replaceKey("/Metadata", packet);

        const std::string now = pdfNow();
        QPDFEFStreamObjectHelper stream = QPDFEFStreamObjectHelper::createEFStream(pdf, xml);
        stream.setSubtype("text/xml").setModDate(now);
        const std::string file = facturXFileName(level);
        QPDFFileSpecObjectHelper attachment = QPDFFileSpecObjectHelper::createFileSpec(pdf, file, stream);
        attachment.setDescription("Factur-X Invoice");
        QPDFObjectHandle attachmentObject = attachment.getObjectHandle();
        attachmentObject.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Alternative"));
        QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(file, attachment);
        QPDFObjectHandle af = QPDFObjectHandle::newArray();
        af.appendItem(attachmentObject);
        root.replaceKey("/AF", af);

        work.emplace(pdfPath, ".fx", failure);
        const int fd = work->release();
        std::unique_ptr<FILE, int (*)(FILE*)> out(::fdopen(fd, "wb"), &std::fclose);
        if (!out) {
            ::close(fd);
            throw Error(failure);
        }
        QPDFWriter w(pdf, work->path().c_str(), out.get(), false);
        w.setMinimumPDFVersion("1.7");
        w.write();
        if (std::fclose(out.release()) != 0) throw Error(failure);
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(std::string("Die E-Rechnung kann nicht in die PDF-Datei eingebettet werden: ") + e.what());
    }
    work->putInPlace();
}

}  // namespace report
