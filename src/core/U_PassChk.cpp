/*
 * Runs the login: it reads the settings of HeadM, asks the password through a replaceable callback
 * and maps the check's answer to full access, view-only access or refusal. After an accepted login
 * it asks the organisation name when none is stored.
 */
#include "core/U_PassChk.h"

#include <memory>

#include "core/LoginStore.h"
#include "core/U_PW.h"
#include "core/U_SetUphoujinmei.h"
#include "core/Ui.h"

TPassChk::TPassChk(const QString& connection, QObject* parent)
    : QObject(parent), connection_(connection) {
  askPassword = [this](bool showDefault) { return runPasswordDialog(showDefault); };
  askHoujinMei = [this] {
    TSetUphoujinmei dialog(connection_);
    dialog.exec();
    return dialog.houjinMei();
  };
}

TPassChk::~TPassChk() = default;

// Uses the dialog set with setPasswordDialog when there is one; otherwise a dialog is created and
// destroyed on return.
QString TPassChk::runPasswordDialog(bool showDefault) {
  std::unique_ptr<TPW> own;
  TPW* dialog = dialog_;
  if (!dialog) {
    own = std::make_unique<TPW>();
    dialog = own.get();
  }
  dialog->prepare(showDefault);
  dialog->exec();
  return dialog->password();
}

bool TPassChk::StartInt() {
  LoginStore store(connection_);
  store.prepare();
  const LoginSettings settings = store.read();
  houjinMei_ = settings.houjinMei;

  // Reset before asking, so a refused login leaves 0 behind.
  viewOnly_ = 0;
  // The default password is shown only while no user password is set.
  loginPassword_ = askPassword(!settings.userPasswordSet);
  switch (checkLoginPassword(settings, loginPassword_)) {
    case LoginAccess::Full:
      break;
    case LoginAccess::ViewOnly:
      viewOnly_ = 1;
      break;
    case LoginAccess::Refused:
      ui().information(QStringLiteral("ユーザーパスワードが違いますので、終了します。"));
      return false;
  }
  if (houjinMei_.isEmpty()) houjinMei_ = askHoujinMei();
  return true;
}
