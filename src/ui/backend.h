#pragma once
// The front end a dialog runs on. The dialog layer decides what every key and click
// does (ui::Dialog); a front end shows the items, turns the user's input into the
// dialog's operations and offers the platform's own windows: message box, file
// dialog, font picker, tone, printer test.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Dialog;
class MainWindow;

struct MessageBox {
    std::vector<std::string> lines;  // shown as given, nothing trimmed
    std::string title;
    std::string helpId;              // the message's help id, also in the first line by convention
    double wait = 0;                 // display time the caller asks for
    bool yesNo = false;              // a yes/no question instead of a plain message
    std::string font;
};

struct FileDialog {
    std::string startPath;           // folder and name or pattern ("C:\DATEN\*.dbf")
    std::string title;               // empty: the dialog's own title
    std::vector<std::string> filters;
    bool save = false;
    bool multiple = false;
};

// What the user did with a printout shown on screen before it goes out.
struct PreviewAnswer {
    enum Choice { Closed, Cancelled, Print, SavePdf };
    Choice choice = Closed;
    std::string file;  // SavePdf: the PDF file chosen
};

// A laid-out printout to show: its pages as text (for a front end without a screen and
// for the tests), and the engine's own window for a front end that has one.
struct Preview {
    std::string title;
    std::vector<std::string> pageTexts;
    std::string printer;                     // where "Drucken" sends it
    std::string pdfFile;                     // the name "PDF speichern" proposes
    std::function<PreviewAnswer()> window;   // shows the pages until the user chose
};

class Backend {
public:
    virtual ~Backend() = default;
    // Runs an opened dialog modally until it has ended. A front end that returns with
    // the dialog still running has it cancelled.
    virtual void run(Dialog& dialog) = 0;
    // Shows a dialog that stays open without waiting (waiting and progress windows,
    // kept windows); close() takes any shown dialog off the screen.
    virtual void show(Dialog& dialog) = 0;
    virtual void close(Dialog& dialog) = 0;
    // The dialog's items changed while it is shown (progress, refresh).
    virtual void update(Dialog&) {}
    // Answers the yes/no choice (true: yes); a plain message answers what the box gives.
    virtual bool messageBox(const MessageBox& box) = 0;
    // The chosen paths; empty when the user cancelled.
    virtual std::vector<std::string> fileDialog(const FileDialog& request) = 0;
    // The chosen compound font name ("10.Arial"); none when cancelled.
    virtual std::optional<std::string> fontPicker(const std::string& current) = 0;
    virtual void tone(int /*hertz*/, int /*eighteenths*/) {}
    // Width and height in pixels of a text in a compound font ("10.Arial"); a front
    // end without fonts answers an estimate from the point size.
    struct Size {
        double width = 0, height = 0;
    };
    virtual Size textSize(const std::string& text, const std::string& font);
    virtual bool printerReady() { return true; }
    // The clipboard that copy, cut and paste go through (plain text, UTF-8); a front end
    // without the platform's keeps its own.
    virtual std::string clipboard() { return clipboard_; }
    virtual void setClipboard(const std::string& text) { clipboard_ = text; }
    // Shows a printout before it goes out; the default opens the engine's window.
    virtual PreviewAnswer preview(const Preview& p) { return p.window ? p.window() : PreviewAnswer{}; }
    // The main window's menus, enabling or status line changed.
    virtual void mainWindowChanged(MainWindow&) {}

private:
    std::string clipboard_;
};

// Width and height in pixels of a text in a compound font, as the current front end
// measures it (an estimate when none is installed).
Backend::Size measureText(const std::string& text, const std::string& font);

// The current front end; throws std::logic_error when none was installed.
Backend& backend();
// Installs a front end (nullptr removes it); answers the one it replaces.
Backend* setBackend(Backend* b);
bool hasBackend();

}  // namespace ui
