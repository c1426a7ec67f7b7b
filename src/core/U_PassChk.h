#pragma once
// The login module: reads the login settings of HeadM, asks the password with
// the password dialog and decides between full access, view-only access and the
// end of the program; asks the organisation name when none is stored.

#include <QObject>
#include <QString>
#include <functional>

class TPW;

class TPassChk : public QObject {
  Q_OBJECT
 public:
  // connection: the program folder's database (db::HM), whose HeadM exists.
  explicit TPassChk(const QString& connection, QObject* parent = nullptr);
  ~TPassChk() override;

  // True when the program may go on; false after "ユーザーパスワードが違いますので、
  // 終了します。" (the caller ends the program).
  bool StartInt();

  // Results of the last StartInt.
  int viewOnly() const { return viewOnly_; }                // 0 full, 1 view-only
  QString loginPassword() const { return loginPassword_; }  // the typed text
  // 法人名 as stored, or the name without blanks after the organisation-name dialog.
  QString houjinMei() const { return houjinMei_; }

  // The dialogs, replaceable in tests. askPassword gets whether the default
  // password is shown and returns the typed text; askHoujinMei runs the
  // organisation-name dialog and returns the name without blanks.
  std::function<QString(bool showDefault)> askPassword;
  std::function<QString()> askHoujinMei;

  // The long-lived password dialog (created at start); one of its own when unset.
  void setPasswordDialog(TPW* dialog) { dialog_ = dialog; }

 private:
  QString runPasswordDialog(bool showDefault);
  QString connection_;
  TPW* dialog_ = nullptr;
  int viewOnly_ = 0;
  QString loginPassword_;
  QString houjinMei_;
};
