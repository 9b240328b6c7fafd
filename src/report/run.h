#pragma once
// One report run as the system's print wrapper drives it: open a form, say where it
// goes (preview or printer), the printer, the data folder, the pages and the copies,
// then execute. Every setting answers whether it was taken; a refusal or a failed run
// leaves its text and code in lastError(). Nothing here throws.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "report/form.h"
#include "report/page.h"
#include "report/rows.h"
#include "ui/backend.h"

namespace report {

// Error codes of lastError().
enum ErrorCode {
    kNoError = 0,
    kFormUnreadable = 1,   // the form file is missing or unreadable
    kFormInvalid = 2,      // damaged form, unknown field, element or font
    kDataError = 3,        // a table of the data folder is missing or damaged
    kOutputError = 4,      // the PDF file or the printer refused
    kBadSetting = 5,       // a setting out of range
    kNotOpen = 6,          // no form open
    kCancelled = 7,        // the user cancelled the preview
};

class Run {
public:
    struct Result {
        char status = 'E';       // 'N' done, 'C' cancelled by the user, 'E' failed
        int pages = 0;           // pages of the laid-out report
        bool delivered = false;  // it went to the printer or to a PDF file, not only to the screen
    };
    struct ErrorInfo {
        std::string text;
        int code = kNoError;
    };

    Run();
    ~Run();

    // Reads and checks the form; false when it cannot be used.
    bool open(const std::string& formPath);
    bool isOpen() const { return form_.has_value(); }
    void close();

    // "D" screen preview, "P" printer. After a preview the report goes out only when
    // the user chose "Drucken" (to the run's printer) or "PDF speichern" (to the file
    // chosen), or when it is meant for a PDF file (the PDF printer or an output file),
    // which is then written as without the preview; a cancelled preview outputs nothing.
    bool setOutputDest(std::string_view code);
    const std::string& outputDest() const { return dest_; }
    // A printer by its name; "PDF" is the PDF printer, which writes the report into the
    // current folder as the form's base name + ".PDF".
    bool setPrinter(std::string_view name);
    // Where the form's tables are read (empty: the current folder).
    bool setDataDir(std::string_view folder);
    // Pages from and to, 1-based; an end of 999 (or any page past the last) is the end.
    bool setBeginPage(int page);
    bool setEndPage(int page);
    int beginPage() const { return range_.first; }
    int endPage() const { return range_.last; }
    // Copies; 0 or less is taken as 1.
    bool setCopies(int copies);
    int copies() const { return copies_; }
    // Whether a failed run also shows its message on screen itself (on by default).
    bool setDisplayErrors(int on);
    // A PDF file to write instead of printing, whatever the printer.
    bool setOutputFile(std::string_view path);
    // Whether the PDFs of the run are archive PDFs (PDF/A-1b); off by default.
    bool setArchival(bool on);

    // Rows to print instead of the tables of the data folder (for printouts that have
    // their lines at hand, and for tests); used by the next execute() only.
    void setData(DataSet data);

    Result execute();

    const ErrorInfo& lastError() const { return error_; }
    // The report laid out by the last execute(), when it got that far.
    const Document* document() const { return doc_ ? doc_.get() : nullptr; }

private:
    bool fail(int code, std::string text);
    // Messages and the preview go through the front end (ui::backend()) when one is
    // installed, so that the headless front end sees and answers them.
    void show(const std::string& text) const;
    ui::PreviewAnswer preview() const;
    void deliver(PageRange range, Result& r);
    std::string pdfPrinterFile() const;
    DataSet loadData();

    std::optional<Form> form_;
    std::string dest_ = "P";
    std::string printer_;
    std::string dataDir_;
    std::string outputFile_;
    PageRange range_;
    int copies_ = 1;
    bool displayErrors_ = true;
    bool archival_ = false;
    std::optional<DataSet> data_;
    std::unique_ptr<Document> doc_;
    ErrorInfo error_;
};

}  // namespace report
