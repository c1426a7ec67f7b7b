/*
 * Tests password handling from the hash strings up to the login dialogs. PasswordHash produces
 * salted "pbkdf2-sha256$rounds$…" strings, and core::pbkdf2 must match Qt's QPasswordDigestor on
 * both its code paths. LoginStore turns the PM5 and PM4 numbers into hashes, and
 * checkLoginPassword compares typed text against them. TPassChk::StartInt decides the access level
 * and asks for a missing organisation name, and the TPW and TSetUphoujinmei dialogs are checked on
 * their own. LoginTest lowers the iteration count in SetUp and restores it in TearDown, because
 * the setting is global.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QTemporaryDir>

#include "core/services/PasswordHash.h"
#include "core/services/Pbkdf2.h"
#include "core/storage/LoginStore.h"
#include "corescreens/U_PW.h"
#include "corescreens/U_PassChk.h"
#include "corescreens/U_SetUphoujinmei.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"

namespace {

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::PasswordHash::setIterations(500);  // the rounds do not change what matches
  }
  void TearDown() override {
    core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
  }

  // Reads one HeadM column directly, bypassing the store; quoteId lets names such as 法人名 or PM5 be
  // used as given.
  QVariant raw(const QString& column) {
    return db::scalar(db::HM, QStringLiteral("SELECT %1 FROM \"HeadM\"").arg(db::quoteId(column)));
  }

  TestDM env;  // HeadM created by TMakeTable::MkheadM
};

}  // namespace

TEST(PasswordHash, SaltedAndCheckedExactly) {
  // Before any setIterations call, the default round count shows in the prefix.
  EXPECT_TRUE(core::PasswordHash::make(QStringLiteral("0012"))
                  .startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
  core::PasswordHash::setIterations(500);
  const QString a = core::PasswordHash::make(QStringLiteral("0012"));
  const QString b = core::PasswordHash::make(QStringLiteral("0012"));
  EXPECT_NE(a, b);  // own salt each
  EXPECT_TRUE(core::PasswordHash::matches(b, QStringLiteral("0012")));
  EXPECT_FALSE(core::PasswordHash::matches(b, QStringLiteral("12")));
  // Each malformed stored value must fail rather than match: an empty string, the plain password
  // itself, the hash cut after its third '$' field, and a copy claiming zero rounds.
  for (const QString& broken : {QString(), QStringLiteral("0012"), a.section('$', 0, 2),
                                QString(a).replace(QStringLiteral("$500$"), QStringLiteral("$0$"))})
    EXPECT_FALSE(core::PasswordHash::matches(broken, QStringLiteral("0012")))
        << broken.toStdString();
  // A plain TEST has no TearDown, so the global count is restored here by hand.
  core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
}

// The derivation of the stored hashes gives the bytes of Qt's PBKDF2: keys of
// one and of two blocks, passwords shorter than, as long as and longer than
// the HMAC's block, salts whose first message fills one or two blocks.
TEST(PasswordHash, TheKeyDerivationIsPbkdf2HmacSha256) {
  const auto bytes = [](int n, char c) { return QByteArray(n, c); };
  const struct {
    QByteArray password, salt;
    int rounds, keyBytes;
  } cases[] = {
      {"passwd", "salt", 1, 64},
      {"5174", bytes(16, '\x9c'), 1000, 32},
      {"", "", 2, 32},
      {bytes(64, 'p'), bytes(51, 's'), 3, 40},
      {bytes(65, 'p'), bytes(52, 's'), 5, 32},
      {bytes(100, 'q'), bytes(60, 's'), 4, 33},
      {QStringLiteral("パスワード").toUtf8(), bytes(130, 't'), 17, 96},
  };
  // The processor's SHA instructions where it has them, and the portable way.
  for (const bool portable : {false, true}) {
    // The portable switch is global, so it is turned back off after the loop.
    core::pbkdf2::usePortable(portable);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.password.toStdString() << (portable ? " portable" : ""));
      EXPECT_EQ(core::pbkdf2::sha256(c.password, c.salt, c.rounds, c.keyBytes).toHex(),
                QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, c.password, c.salt,
                                                   c.rounds, c.keyBytes)
                    .toHex());
    }
  }
  core::pbkdf2::usePortable(false);
  // RFC 7914, section 11.
  EXPECT_EQ(core::pbkdf2::sha256("passwd", "salt", 1, 64).toHex(),
            QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST_F(LoginTest, ComparisonTableThroughTheHashedStore) {
  using A = core::LoginAccess;
  struct Case {
    QString typed;
    core::LoginAccess expected;
  };
  struct Setting {
    int pm5, pm4;
    QList<Case> cases;
  };
  // With pm5 0, both 5174 and 8147 give Full and 00000 gives view-only, but a leading blank
  // refuses. With pm5 12, only the zero-padded "0012" matches, 5174 stops working, and 8147 still
  // gives Full.
  const QList<Setting> table = {
      {0,
       0,
       {{QStringLiteral("5174"), A::Full},
        {QStringLiteral("8147"), A::Full},
        {QStringLiteral("0000"), A::Refused},
        {QStringLiteral("00000"), A::ViewOnly},
        {QStringLiteral(" 5174"), A::Refused}}},
      {12,
       0,
       {{QStringLiteral("12"), A::Refused},
        {QStringLiteral("0012"), A::Full},
        {QStringLiteral("5174"), A::Refused},
        {QStringLiteral("8147"), A::Full},
        {QStringLiteral("00000"), A::ViewOnly}}},
      {12, 77, {{QStringLiteral("00077"), A::ViewOnly}, {QStringLiteral("00000"), A::Refused}}},
      {12345, 12345, {{QStringLiteral("12345"), A::Full}}},  // matches both
  };
  core::LoginStore store(db::HM);
  store.prepare();
  for (const Setting& s : table) {
    store.setUserPassword(s.pm5);
    store.setViewOnlyPassword(s.pm4);
    const core::LoginSettings settings = store.read();
    // userPasswordSet follows whether PM5 is non-zero, and it also decides whether the default is
    // offered.
    EXPECT_EQ(settings.userPasswordSet, s.pm5 != 0);
    for (const Case& c : s.cases)
      EXPECT_EQ(core::checkLoginPassword(settings, c.typed), c.expected)
          << s.pm5 << "/" << s.pm4 << " typed " << c.typed.toStdString();
  }
}

TEST_F(LoginTest, HeadMHoldsNoPasswordInClear) {
  // Passwords stored before the hashes existed are converted on the first start.
  db::exec(db::HM,
           QStringLiteral("INSERT INTO \"HeadM\" (\"法人名\", \"PM4\", \"PM5\") VALUES (?, ?, ?)"),
           {QStringLiteral("労組"), 98765, 4321});
  core::LoginStore store(db::HM);
  // prepare() does the conversion; afterwards both old numbers still log in at their old levels.
  store.prepare();
  EXPECT_EQ(core::checkLoginPassword(store.read(), QStringLiteral("4321")),
            core::LoginAccess::Full);
  EXPECT_EQ(core::checkLoginPassword(store.read(), QStringLiteral("98765")),
            core::LoginAccess::ViewOnly);

  db::Query q(db::HM);
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"HeadM\"")));
  ASSERT_TRUE(q.next());
  const QSqlRecord row = q.record();
  // Scans every column of the single row. Values in hash format are counted, and every other value
  // must contain none of the known passwords in clear.
  int hashes = 0;
  for (int i = 0; i < row.count(); ++i) {
    const QString value = row.value(i).toString();
    if (value.startsWith(QStringLiteral("pbkdf2-sha256$"))) {
      ++hashes;
      continue;
    }
    for (const char* secret : {"4321", "98765", "5174", "8147", "00000"})
      EXPECT_FALSE(value.contains(QLatin1String(secret))) << row.fieldName(i).toStdString();
  }
  EXPECT_EQ(hashes, 5);  // user, view-only, master, default user, default view-only
  // After conversion, PM5 and PM4 keep only 1 as a flag that a password is set; setting 0 below
  // turns the flag off again.
  EXPECT_EQ(raw(QStringLiteral("PM5")).toInt(), 1);
  EXPECT_EQ(raw(QStringLiteral("PM4")).toInt(), 1);
  EXPECT_FALSE(q.next());  // still one row

  store.setUserPassword(0);  // removed: the default applies again
  EXPECT_EQ(raw(QStringLiteral("PM5")).toInt(), 0);
  EXPECT_TRUE(raw(core::userHash).isNull());
  EXPECT_EQ(core::checkLoginPassword(store.read(), QStringLiteral("5174")),
            core::LoginAccess::Full);
}

TEST_F(LoginTest, StartIntDecidesAccessAndAsksForAMissingName) {
  ScriptedUi s;
  TDM& dm = env.dm();
  TPassChk chk;
  QString typed;
  QList<bool> defaults;
  int nameAsked = 0;
  // Replaces the two dialogs: askPassword records whether the default was offered and returns
  // typed, and askHoujinMei counts its calls and fills in a name.
  chk.askPassword = [&](bool showDefault) {
    defaults << showDefault;
    return typed;
  };
  chk.askHoujinMei = [&] {
    ++nameAsked;
    dm.HoujinMei = QStringLiteral("ぬらぽて労組");
  };

  typed = QStringLiteral("0000");
  // A wrong password shows the exit message and returns false before the name is ever asked.
  EXPECT_FALSE(chk.StartInt());
  EXPECT_EQ(s.texts(),
            QStringList{QStringLiteral("ユーザーパスワードが違いますので、終了します。")});
  EXPECT_EQ(nameAsked, 0);

  typed = QStringLiteral("00000");
  // With no view-only number set, 00000 logs in view-only. HeadM has no organisation name yet, so
  // the name is asked for once.
  EXPECT_TRUE(chk.StartInt());
  EXPECT_EQ(dm.ViewOnly, 1);
  EXPECT_EQ(dm.loginKey(), core::LoginKey(QStringLiteral("00000")));
  EXPECT_EQ(nameAsked, 1);

  // Each temporary store writes straight to HeadM, so the next StartInt sees both the password and
  // the stored name.
  core::LoginStore(db::HM).setUserPassword(12);
  core::LoginStore(db::HM).setHoujinMei(QStringLiteral("ぬらぽて　労組"));
  typed = QStringLiteral("0012");
  EXPECT_TRUE(chk.StartInt());
  EXPECT_EQ(dm.ViewOnly, 0);
  EXPECT_EQ(dm.loginKey(), core::LoginKey(QStringLiteral("0012")));
  EXPECT_EQ(dm.HoujinMei, QStringLiteral("ぬらぽて　労組"));  // as stored
  EXPECT_EQ(nameAsked, 1);
  EXPECT_EQ(defaults, (QList<bool>{true, true, false}));  // "5174" only while none is set
  EXPECT_EQ(s.texts().size(), 1);
}

TEST(TPW, PasswordBoxAndClosingCountAsOk) {
  TPW pw;
  EXPECT_EQ(pw.windowTitle(), QStringLiteral("ユーザーパスワード入力"));
  auto* box = pw.findChild<QLineEdit*>(QStringLiteral("Edit1"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->echoMode(), QLineEdit::Password);
  EXPECT_EQ(box->maxLength(), 5);
  EXPECT_FALSE(box->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*');

  // prepare(true) pre-fills the default 5174, and prepare(false) leaves the box empty.
  pw.prepare(true);
  EXPECT_EQ(pw.password(), QStringLiteral("5174"));
  pw.prepare(false);
  EXPECT_EQ(pw.password(), QString());

  box->setText(QStringLiteral("1234"));
  pw.show();
  pw.reject();  // Esc or the close box
  // Rejecting still leaves the result Accepted and keeps the typed text.
  EXPECT_EQ(pw.result(), QDialog::Accepted);
  EXPECT_EQ(pw.password(), QStringLiteral("1234"));
}

TEST_F(LoginTest, OrganisationNameDialogNeedsANameAndKeepsItsBlanks) {
  core::LoginStore(db::HM).prepare();
  TSetUphoujinmei dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("法人名登録"));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("DBEdit1"));
  auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_TRUE(box && ok);
  dialog.show();

  // A full-width space and an ASCII space only, which counts as no name.
  box->setText(QStringLiteral("　 "));
  ok->click();
  // While the name is blank, neither OK, reject nor close dismisses the dialog.
  dialog.reject();
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(env.dm().HoujinMei.isEmpty());
  EXPECT_TRUE(raw(QStringLiteral("法人名")).isNull());

  box->setText(QStringLiteral("ぬらぽて　労組"));
  ok->click();
  EXPECT_FALSE(dialog.isVisible());
  // The working copy in dm drops the full-width space, while HeadM stores the name exactly as
  // typed.
  EXPECT_EQ(env.dm().HoujinMei, QStringLiteral("ぬらぽて労組"));
  EXPECT_EQ(raw(QStringLiteral("法人名")).toString(), QStringLiteral("ぬらぽて　労組"));
}
