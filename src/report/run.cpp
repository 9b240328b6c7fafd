#include "report/run.h"

#include <filesystem>

#include <QApplication>
#include <QMessageBox>

#include "dbf/error.h"
#include "report/error.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/preview.h"
#include "xb/text.h"

namespace report {

namespace {

Run::PreviewHandler& previewHandler() {
    static Run::PreviewHandler handler;
    return handler;
}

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

void Run::setPreviewHandler(PreviewHandler handler) {
    previewHandler() = std::move(handler);
}

bool Run::fail(int code, std::string text) {
    error_ = {std::move(text), code};
    return false;
}

void Run::show(const std::string& text) const {
    if (!displayErrors_ || !onScreen()) return;
    QMessageBox::warning(nullptr, "Report", QString::fromStdString(text));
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
        auto [first, last] = pagesOf(*doc_, range_);
        if (dest_ == "D") {
            bool seen = previewHandler() ? previewHandler()(*doc_) : !onScreen() || runPreview(*doc_);
            r.status = seen ? 'N' : 'C';
            if (!seen) fail(kCancelled, "Ausgabe vom Benutzer abgebrochen");
            return r;
        }
        if (first <= last) {
            if (!outputFile_.empty()) {
                writePdf(*doc_, outputFile_, range_);
            } else if (isPdfPrinter(printer_)) {
                std::string name = std::filesystem::path(form_->name).stem().string() + ".PDF";
                writePdf(*doc_, (std::filesystem::current_path() / name).string(), range_);
            } else {
                printDocument(*doc_, printer_, copies_, range_);
            }
        }
        r.status = 'N';
    } catch (const std::exception& e) {
        fail(kOutputError, e.what());
        show(error_.text);
    }
    return r;
}

}  // namespace report
