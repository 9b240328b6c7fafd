#pragma once
// Qt's own windows (file dialog, font picker, message boxes, the edit menus of fields)
// speak German like the rest of the screen: the German catalogue of Qt's base library,
// from the translations the system installs for Qt.
class QTranslator;

namespace uiqt {

// Loads the catalogue and installs it in the running application; answers the
// translator (owned by the application), or nullptr when the system has none.
QTranslator* installQtGerman();

}  // namespace uiqt
