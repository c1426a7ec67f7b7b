#pragma once
// TLibMail: opens an address with the desktop's program. The help labels of
// the screens and the main menu's web entries set HomePageAddress and call
// GoHomePage.
//
// Only web pages (http and https addresses with a host) and documents inside
// the program's manual folder are opened; anything else (other schemes,
// programs, files elsewhere) is refused without a message, like any other
// failure, and leaves FResult false.

#include <QObject>
#include <QString>

class QWidget;

class TLibMail : public QObject {
  Q_OBJECT
 public:
  explicit TLibMail(QObject* parent = nullptr);

  QString MailAddress;
  QString HomePageAddress = QStringLiteral("http://");

  // Opens HomePageAddress; FResult tells whether it was opened.
  void GoHomePage();
  bool FResult() const { return result_; }

  // The folder of the manual documents: "manual" in the program folder, the
  // one the application sets at start, else the current folder.
  static QString ManualFolder();
  static void setProgramFolder(const QString& folder);
  // The form in which an address may be opened (a web address or a file URL
  // of a manual document); an empty URL when it may not be opened.
  static QUrl allowedUrl(const QString& address);

 private:
  bool result_ = false;
};

namespace widgets {
// Opens the manual document or web page of a help button or label through
// TLibMail. When it cannot be opened (no browser or associated program, a
// missing document) the user is told so through the UI service, with the
// address to open by hand; false then.
bool openHelp(const QString& address);
QString helpNotOpenedText(const QString& address);

// The same for a web page of the main menu (news, home page).
bool openWebPage(const QString& address);
QString pageNotOpenedText(const QString& address);

// Makes a help panel (a label) open its document with openHelp when clicked.
void attachHelp(QWidget* panel, const QString& address);
}  // namespace widgets
