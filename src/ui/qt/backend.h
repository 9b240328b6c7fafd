#pragma once
// The dialog layer's front end on Qt 6 Widgets. Modal dialogs are windows over the
// main window and run in a nested Qt event loop until they end; kept windows stay on
// the screen until the dialog layer closes them.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui/backend.h"
#include "ui/qt/style.h"

namespace uiqt {

class DialogView;
class MainWindowView;

class QtBackend : public ui::Backend {
public:
    // Installs itself as the front end; the destructor puts the previous one back. A
    // QApplication must exist.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    void setWorkstation(const Workstation& ws) { ws_ = ws; }
    const Workstation& workstation() const { return ws_; }
    // The window dialogs are parented to; the main window view registers itself.
    void setMainWindow(MainWindowView* w);
    QWidget* parentWidget() const;

    // The view of a dialog on the screen, and the innermost dialog running modally.
    DialogView* view(const ui::Dialog& d) const;
    DialogView* running() const { return running_.empty() ? nullptr : running_.back(); }

    // ui::Backend
    void run(ui::Dialog& dialog) override;
    void show(ui::Dialog& dialog) override;
    void close(ui::Dialog& dialog) override;
    void update(ui::Dialog& dialog) override;
    bool messageBox(const ui::MessageBox& box) override;
    std::vector<std::string> fileDialog(const ui::FileDialog& request) override;
    std::optional<std::string> fontPicker(const std::string& current) override;
    void tone(int hertz, int eighteenths) override;
    Size textSize(const std::string& text, const std::string& font) override;
    std::string clipboard() override;
    void setClipboard(const std::string& text) override;
    void mainWindowChanged(ui::MainWindow& model) override;

private:
    DialogView* open(ui::Dialog& dialog);

    ui::Backend* previous_ = nullptr;
    Workstation ws_;
    QPointer<MainWindowView> main_;
    std::map<const ui::Dialog*, DialogView*> views_;
    std::vector<DialogView*> running_;
};

}  // namespace uiqt
