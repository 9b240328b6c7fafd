#pragma once
// The program's event loop on the Qt front end: the main window model on the screen,
// its hot keys, and Qt's event loop as the loop of the program.
#include <memory>

#include "frame/menuframe.h"
#include "ui/qt/backend.h"
#include "ui/qt/mainwindowview.h"

class QtShell : public veq::Shell {
public:
    explicit QtShell(uiqt::QtBackend& backend);
    ~QtShell() override;

    void openMainWindow(ui::MainWindow& window, int winx, int winy) override;
    void loop() override;
    void end() override;

    uiqt::MainWindowView* view() const { return view_.get(); }

private:
    uiqt::QtBackend& backend_;
    std::unique_ptr<uiqt::MainWindowView> view_;
    bool ended_ = false;
};
