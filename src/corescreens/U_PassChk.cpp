/*
 * Runs the login check: reads the stored login settings, asks the password through askPassword and
 * turns the answer into the session's ViewOnly flag and login key, or into a refusal. Both ask
 * hooks are set in the constructor and can be swapped before StartInt.
 */
#include "corescreens/U_PassChk.h"

#include <memory>

#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "core/storage/LoginStore.h"
#include "corescreens/U_PW.h"
#include "corescreens/U_SetUphoujinmei.h"
#include "platform/db/Database.h"

using namespace core;

TPassChk::TPassChk(QObject* parent) : QObject(parent) {
  askPassword = [this](bool showDefault) { return runPasswordDialog(showDefault); };
  askHoujinMei = [] {
    TSetUphoujinmei dialog;
    dialog.exec();
  };
}

TPassChk::~TPassChk() = default;

QString TPassChk::runPasswordDialog(bool showDefault) {
  // A dialog made here lives only until its text has been read and returned.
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
  TDM& dm = DM();
  LoginStore store(db::HM);
  store.prepare();
  const LoginSettings settings = store.read();
  dm.HoujinMei = settings.houjinMei;

  // Reset first, so a view-only flag from an earlier call does not carry over.
  dm.ViewOnly = 0;
  // The default password is offered only while no user password is stored.
  const QString typed = askPassword(!settings.userPasswordSet);
  // The session keeps what was typed only as its login key, for the
  // departments it opens.
  dm.setLoginKey(core::LoginKey(typed));
  // The login key is already set here, whichever access follows.
  switch (checkLoginPassword(settings, typed)) {
    case LoginAccess::Full:
      break;
    case LoginAccess::ViewOnly:
      dm.ViewOnly = 1;
      break;
    case LoginAccess::Refused:
      ui().information(QStringLiteral("ユーザーパスワードが違いますので、終了します。"));
      return false;
  }
  if (dm.HoujinMei.isEmpty()) askHoujinMei();
  return true;
}
