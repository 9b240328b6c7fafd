/*
 * Shows the dialog layer's dialogs, message boxes and pickers as Qt windows. open() gives a dialog
 * its DialogView and keeps it in views_ under the dialog's address. run() waits in a nested event
 * loop and returns when the dialog has ended, while show() and update() return to a program that
 * goes on working. The views now in run() stand in running_, and the last of them is the parent of
 * the next window or message box.
 */
#include "ui/qt/backend.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialog.h"
#include "ui/qt/dialogview.h"
#include "ui/qt/mainwindowview.h"
#include "ui/qt/style.h"
#include "xb/text.h"

namespace uiqt {

namespace {

// A window shown without waiting that the user can act in (a progress window's
// "Abbruch"): it takes the input while the program works, and nothing else does.
bool takesInput(const ui::Dialog& dialog) {
    for (const ui::Item& it : dialog.items())
        if (it.kind == ui::ItemKind::Button) return true;
    return false;
}

// A path of the system's form ("C:\DATEN\*.dbf") split into folder and name or pattern.
std::pair<QString, QString> splitPath(const std::string& path) {
    std::string p = xb::strtran(path, "\\", "/");
    const auto slash = p.rfind('/');
    if (slash == std::string::npos) return {QString(), qs(p)};
    return {qs(p.substr(0, slash + 1)), qs(p.substr(slash + 1))};
}

}  // namespace

QtBackend::QtBackend() { previous_ = ui::setBackend(this); }

QtBackend::~QtBackend() {
    for (auto& [d, v] : views_) {
        v->freeze();
        delete v;
    }
    ui::setBackend(previous_);
}

void QtBackend::setMainWindow(MainWindowView* w) { main_ = w; }

QWidget* QtBackend::parentWidget() const {
    if (!running_.empty()) return running_.back();
    return main_.data();
}

DialogView* QtBackend::view(const ui::Dialog& d) const {
    auto it = views_.find(&d);
    return it == views_.end() ? nullptr : it->second;
}

DialogView* QtBackend::open(ui::Dialog& dialog) {
    // A view that is not frozen is used again, so run() after show() keeps the same window.
    if (DialogView* v = view(dialog)) {
        if (!v->frozen()) return v;
        // A window kept after its read whose dialog has gone; a new dialog took its place.
        views_.erase(&dialog);
        delete v;
    }
    auto* v = new DialogView(dialog, ws_, parentWidget());
    views_[&dialog] = v;
    v->place();
    return v;
}

void QtBackend::run(ui::Dialog& dialog) {
    DialogView* v = open(dialog);
    v->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The lambda refers to the local loop, so onEnded must be emptied before run() returns.
    v->onEnded = [&loop] { loop.quit(); };
    running_.push_back(v);
    v->show();
    if (QGuiApplication::platformName() != "offscreen") {
        v->raise();
        v->activateWindow();
    }
    v->sync();
    // A quit before exec() has no effect, so a dialog that has already ended must not enter the
    // loop: it would wait for an end that has passed.
    if (!dialog.ended()) loop.exec();
    running_.erase(std::find(running_.begin(), running_.end(), v));
    v->onEnded = nullptr;
    // The window may stay on the screen (kept windows); it takes no more input.
    v->freeze();
    // An exception must not pass through Qt's event loop; the view holds it, and it reaches
    // run()'s caller here, after running_ and onEnded have been reset.
    if (v->failure()) std::rethrow_exception(v->failure());
    if (dialog.options().after != ui::ReadOptions::After::Destroy) {
        // A kept window stays on the screen without blocking the others; Qt takes a
        // changed modality only from a hidden window.
        v->hide();
        v->setWindowModality(Qt::NonModal);
        v->show();
    }
}

void QtBackend::show(ui::Dialog& dialog) {
    DialogView* v = open(dialog);
    if (takesInput(dialog)) v->setWindowModality(Qt::ApplicationModal);
    v->show();
    v->sync();
    // Lets the window paint while clicks and keys stay queued until user input is processed again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtBackend::close(ui::Dialog& dialog) {
    auto it = views_.find(&dialog);
    if (it == views_.end()) return;
    DialogView* v = it->second;
    // Out of the map first, so that view() no longer finds a window that is being taken down.
    views_.erase(it);
    v->freeze();
    v->hide();
    delete v;
}

void QtBackend::update(ui::Dialog& dialog) {
    if (DialogView* v = view(dialog)) {
        // A click handled by the event call below can close this dialog and delete v, so v must
        // not be used after it.
        v->sync(true);
        // The user's clicks reach only a window that takes input, which is modal then.
        if (!v->frozen())
            QCoreApplication::processEvents(v->isModal() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
}

bool QtBackend::messageBox(const ui::MessageBox& box) {
    QStringList lines;
    for (const auto& l : box.lines) lines << qs(l);
    QMessageBox m(parentWidget());
    m.setWindowTitle(qs(box.title.empty() ? std::string("Nachrichtenfenster") : box.title));
    m.setObjectName(qs(box.helpId));
    m.setText(lines.join('\n'));
    m.setFont(fontOf(box.font.empty() ? ws_.textFont1 : box.font, m.font()));
    QPalette pal = m.palette();
    // A colour that gives no valid QColor leaves the palette's own in place.
    if (colourOf(ws_.messageText).isValid()) pal.setColor(QPalette::WindowText, colourOf(ws_.messageText));
    if (colourOf(ws_.messageBackground).isValid()) pal.setColor(QPalette::Window, colourOf(ws_.messageBackground));
    m.setPalette(pal);
    if (box.yesNo) {
        QPushButton* yes = m.addButton("&Ja", QMessageBox::YesRole);
        m.addButton("&Nein", QMessageBox::NoRole);
        m.setDefaultButton(yes);
        m.exec();
        // Only "Ja" gives true; "Nein" and closing the window give false.
        return m.clickedButton() == static_cast<QAbstractButton*>(yes);
    }
    m.addButton("OK", QMessageBox::AcceptRole);
    m.exec();
    return true;
}

std::vector<std::string> QtBackend::fileDialog(const ui::FileDialog& request) {
    auto [folder, name] = splitPath(request.startPath);
    // A folder that is empty or does not exist gives way to the current one; the name part is
    // still used.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::currentPath();
    QFileDialog dlg(parentWidget(), qs(request.title), folder);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile
                                 : request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filters;
    for (const auto& f : request.filters) filters << qs(f);
    // With no filters given, "C:\DATEN\*.dbf" offers "*.dbf" as the filter; a plain name without
    // "*" or "?" is preselected instead.
    const bool pattern = name.contains('*') || name.contains('?');
    if (pattern && filters.isEmpty()) filters << name;
    if (!filters.contains("*.*") && !filters.contains("*")) filters << "*";
    dlg.setNameFilters(filters);
    if (!pattern && !name.isEmpty()) dlg.selectFile(name);
    std::vector<std::string> out;
    if (dlg.exec() == QDialog::Accepted)
        for (const QString& f : dlg.selectedFiles()) out.push_back(QDir::toNativeSeparators(f).toStdString());
    return out;
}

std::optional<std::string> QtBackend::fontPicker(const std::string& current) {
    QFontDialog dlg(fontOf(current, QApplication::font()), parentWidget());
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return compoundName(dlg.selectedFont());
}

// Pitch and length are ignored; each tone is the system's beep.
void QtBackend::tone(int, int) { QApplication::beep(); }

ui::Backend::Size QtBackend::textSize(const std::string& text, const std::string& font) {
    const QFontMetricsF fm(fontOf(font, QApplication::font()));
    return {fm.horizontalAdvance(qs(text)), fm.height()};
}

// The system's clipboard; other programs take and give line ends as single line feeds.
std::string QtBackend::clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

// The counterpart of the memo's paste, which makes each line end a carriage return and line feed
// again.
void QtBackend::setClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(qs(xb::strtran(text, "\r\n", "\n")));
}

void QtBackend::mainWindowChanged(ui::MainWindow& model) {
    // Only the model that the registered window shows matters; a change in another one is ignored.
    if (main_ && &main_->model() == &model) main_->changed();
}

}  // namespace uiqt
