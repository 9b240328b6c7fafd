#include "report/run.h"

#include <filesystem>

#include <QApplication>

#include "dbf/error.h"
#include "report/error.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/preview.h"
#include "report/text_output.h"
#include "ui/backend.h"
#include "xb/text.h"

namespace report {

namespace {

// Whether windows reach a user: not on the offscreen and minimal platforms of tests
// and tools, where a modal preview would wait for ever.
bool onScreen() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

bool isPdfPrinter(const std::string& name) {
    return xb::upper(xb::alltrim(name)) == "PDF";
}

}  // namespace

Run::Run() = default;
Run::~Run() = default;

bool Run::fail(int code, std::string text) {
    error_ = {std::move(text), code};
    return false;
}

void Run::show(const std::string& text) const {
    if (!displayErrors_ || !ui::hasBackend()) return;
    ui::MessageBox box;
    box.title = "Report";
    box.lines = {text};
    ui::backend().messageBox(box);
}

// Where the report goes when it is not only looked at: the PDF file named, the PDF
// printer's file in the current folder, or the printer.
void Run::deliver(PageRange range, Result& r) {
    r.delivered = true;
    auto [first, last] = pagesOf(*doc_, range);
    if (first > last) return;
    if (!outputFile_.empty()) writePdf(*doc_, outputFile_, range);
    else if (isPdfPrinter(printer_)) writePdf(*doc_, pdfPrinterFile(), range);
    else printDocument(*doc_, printer_, copies_, range);
}

std::string Run::pdfPrinterFile() const {
    std::string name = std::filesystem::path(form_->name).stem().string() + ".PDF";
    return (std::filesystem::current_path() / name).string();
}

// The preview through the front end; with none, the window where a screen is, and
// passed over as seen where none is.
ui::PreviewAnswer Run::preview() const {
    ui::Preview p;
    p.title = doc_->title;
    for (const Page& page : doc_->pages) p.pageTexts.push_back(renderPageText(page));
    p.printer = printer_;
    p.pdfFile = outputFile_.empty() ? pdfPrinterFile() : outputFile_;
    const Document& doc = *doc_;
    const std::string printer = printer_, pdfFile = p.pdfFile;
    p.window = [&doc, printer, pdfFile] {
        return onScreen() ? runPreview(doc, printer, pdfFile) : ui::PreviewAnswer{};
    };
    if (ui::hasBackend()) return ui::backend().preview(p);
    return p.window();
}

bool Run::open(const std::string& formPath) {
    close();
    try {
        form_ = loadForm(formPath);
        return true;
    } catch (const FormError& e) {
        bool unreadable = e.element().empty();
        return fail(unreadable ? kFormUnreadable : kFormInvalid, e.what());
    }
}

void Run::close() {
    form_.reset();
    data_.reset();
    doc_.reset();
}

bool Run::setOutputDest(std::string_view code) {
    std::string c = xb::upper(xb::alltrim(code));
    if (c != "D" && c != "P") return fail(kBadSetting, "Ausgabeziel \"" + std::string(code) + "\" unbekannt");
    dest_ = c;
    return true;
}

bool Run::setPrinter(std::string_view name) {
    if (xb::alltrim(name).empty()) return fail(kBadSetting, "kein Drucker angegeben");
    printer_ = xb::alltrim(name);
    return true;
}

bool Run::setDataDir(std::string_view folder) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(std::string(folder), ec))
        return fail(kBadSetting, "Datenordner " + std::string(folder) + " nicht vorhanden");
    dataDir_ = folder;
    return true;
}

bool Run::setBeginPage(int page) {
    if (page < 1) return fail(kBadSetting, "Anfangsseite " + std::to_string(page) + " ungültig");
    range_.first = page;
    return true;
}

bool Run::setEndPage(int page) {
    if (page < 1) return fail(kBadSetting, "Endseite " + std::to_string(page) + " ungültig");
    range_.last = page;
    return true;
}

bool Run::setCopies(int copies) {
    copies_ = copies < 1 ? 1 : copies;
    return true;
}

bool Run::setDisplayErrors(int on) {
    displayErrors_ = on != 0;
    return true;
}

bool Run::setOutputFile(std::string_view path) {
    outputFile_ = path;
    return true;
}

bool Run::setArchival(bool on) {
    archival_ = on;
    return true;
}

void Run::setData(DataSet data) {
    data_ = std::move(data);
}

DataSet Run::loadData() {
    if (data_) {
        DataSet d = std::move(*data_);
        data_.reset();
        return d;
    }
    DataSet d;
    if (!form_->header.table.empty()) d.header = openTable(dataDir_, form_->header.table);
    if (!form_->lines.table.empty()) d.lines = openTable(dataDir_, form_->lines.table);
    if (!form_->letterhead.table.empty()) d.letterhead = openTable(dataDir_, form_->letterhead.table);
    // A section over the lines' or the header's table reads the rows the layout reads
    // for those, not the file a second time.
    for (const Section& s : form_->sections) {
        const bool readAlready = sameName(s.table.table, form_->lines.table) || sameName(s.table.table, form_->header.table);
        d.sections.push_back(readAlready ? nullptr : openTable(dataDir_, s.table.table));
    }
    return d;
}

Run::Result Run::execute() {
    Result r;
    error_ = {};
    if (!form_) {
        fail(kNotOpen, "kein Formular geöffnet");
        return r;
    }
    try {
        DataSet data;
        try {
            data = loadData();
        } catch (const dbf::Error& e) {
            throw Error(e.what());
        }
        doc_ = std::make_unique<Document>(layout(*form_, data));
        doc_->archival = archival_;
    } catch (const FormError& e) {
        fail(kFormInvalid, e.what());
        show(error_.text);
        return r;
    } catch (const std::exception& e) {
        fail(kDataError, e.what());
        show(error_.text);
        return r;
    }
    r.pages = static_cast<int>(doc_->pages.size());
    try {
        if (dest_ == "D") {
            const ui::PreviewAnswer a = preview();
            if (a.choice == ui::PreviewAnswer::Cancelled) {
                r.status = 'C';
                fail(kCancelled, "Ausgabe vom Benutzer abgebrochen");
                return r;
            }
            // A report meant for a PDF file gets its file also when it was only looked
            // at; "Drucken" sends it where it would have gone without the preview.
            if (a.choice == ui::PreviewAnswer::SavePdf) {
                writePdf(*doc_, a.file, range_);
                r.delivered = true;
            }
            if (a.choice == ui::PreviewAnswer::Print || !outputFile_.empty() || isPdfPrinter(printer_))
                deliver(range_, r);
        } else {
            deliver(range_, r);
        }
        r.status = 'N';
    } catch (const std::exception& e) {
        fail(kOutputError, e.what());
        show(error_.text);
    }
    return r;
}

}  // namespace report
