#pragma once
// The login module: reads the login settings of the program folder's HeadM,
// asks the password with the password dialog and decides between full access,
// view-only access and the end of the program; asks the organisation name when
// none is stored. Results go to the shared data module: ViewOnly, the login
// key and HoujinMei; a refusal is StartInt's false.

#include <QObject>
#include <QString>
#include <functional>

class TPW;

class TPassChk : public QObject {
  Q_OBJECT
 public:
  // Needs HeadM of 'HM' (TMakeTable::MkheadM).
  explicit TPassChk(QObject* parent = nullptr);
  ~TPassChk() override;

  // True when the program may go on; false after "ユーザーパスワードが違いますので、
  // 終了します。" (the caller ends the program).
  bool StartInt();

  // The dialogs, replaceable in tests. askPassword gets whether the default
  // password is shown and returns the typed text; askHoujinMei runs the
  // organisation-name dialog, which sets HoujinMei.
  std::function<QString(bool showDefault)> askPassword;
  std::function<void()> askHoujinMei;

  // The long-lived password dialog (created at start); one of its own when unset.
  void setPasswordDialog(TPW* dialog) { dialog_ = dialog; }

 private:
  QString runPasswordDialog(bool showDefault);
  TPW* dialog_ = nullptr;
};
