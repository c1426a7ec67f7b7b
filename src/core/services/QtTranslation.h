#pragma once
// Qt's own Japanese translation (standard buttons, file and print dialogs,
// context menus of edit boxes), loaded once at start-up.

class QCoreApplication;
class QTranslator;

namespace core {

// Loads "qtbase_ja" from Qt's translations folder, else from the
// "translations" folder beside the executable, and installs it on the
// application (which owns it). nullptr when no translation was found; the
// message service then sets the Japanese button texts itself.
QTranslator* installJapaneseQtTranslation(QCoreApplication& app);

}  // namespace core
