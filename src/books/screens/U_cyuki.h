#pragma once
// The notes editor of the statements screen: the department's notes file in a
// text area, saved when the editor closes (books/StatementNotes.h). In a
// view-only session or a locked data set the text is read-only and nothing is
// written.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Tcyuki : public QDialog {
  Q_OBJECT
 public:
  // Loads the notes of file (or the template while file does not exist).
  Tcyuki(const QString& file, const QString& templateFile, QWidget* parent = nullptr);

  QLabel* Label1;         // "貸借対照表の脚注"
  QPushButton* BitBtn1;   // close
  QPlainTextEdit* Memo1;  // the notes

 protected:
  // Saves before closing; stays open (text kept) when the user goes back to
  // the editor after a failed write or characters CP932 cannot hold.
  void done(int result) override;

 private:
  bool save();
  QString file_;
  bool readOnly_;
};

namespace books {
// Shows the notes editor of the current department modally.
void editStatementNotes(QWidget* parent);
}  // namespace books
