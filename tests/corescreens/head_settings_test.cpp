/*
 * Tests the head settings screen Thead against a TestDM with a scripted message service. Opening
 * it shows the stored head values. Closing it with Button3 first checks the two passwords and
 * refuses without writing anything. Otherwise it stores the settings in MHead, the session's
 * modes, the print head DS_head and the login store. The tests read results back from those stores
 * rather than from the widgets.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>

#include "core/services/PasswordHash.h"
#include "core/storage/LoginStore.h"
#include "corescreens/U_head.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/LibEdit.h"

namespace {

class HeadScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Few hash iterations keep the password tests fast; TearDown restores the default for later
    // tests.
    core::PasswordHash::setIterations(500);
    core::LoginStore(db::HM).prepare();
    dm().writeHeadM({{QStringLiteral("法人名"), QStringLiteral("ぬらぽて労働組合")},
                     {QStringLiteral("郵便番号"), QStringLiteral("100-0001")},
                     {QStringLiteral("住所"), address},
                     {QStringLiteral("電話"), QStringLiteral("03-0000-0000")}});
    dm().writeMHead({{QStringLiteral("会計期首"), QDate(2023, 4, 1)},
                     {QStringLiteral("PM1"), 1},
                     {QStringLiteral("PM2"), 1},
                     {QStringLiteral("PM3"), 0},
                     {QStringLiteral("PM4"), QVariant()},
                     {QStringLiteral("PM5"), 0},
                     {QStringLiteral("職印１"), QStringLiteral("委員長")}});
    // The print head starts with only a placeholder 法人名; closing fills the dates, 郵便番号 and 住所
    // checked later.
    dm().writeDS_head({{QStringLiteral("法人名"), QStringLiteral("x")}});
  }
  void TearDown() override {
    core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations);
  }

  TDM& dm() { return env.dm(); }
  QVariant head(const QString& column) { return dm().MHead().value(column); }
  QVariant printHead(const QString& column) { return dm().DS_head().value(column); }
  core::LoginAccess login(const QString& typed) {
    return core::checkLoginPassword(core::LoginStore(db::HM).read(), typed);
  }

  template <class T>
  T* child(Thead& form, const char* name) {
    auto* w = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  void choose(Thead& form, const char* radio) { child<QRadioButton>(form, radio)->click(); }
  // Closes as the user would; true when the screen closed.
  bool close(Thead& form) {
    child<QPushButton>(form, "Button3")->click();
    return !form.isVisible();
  }

  // 30 full-width characters: 60 bytes, the print head keeps 40.
  const QString address = QString(30, QChar(0x4E00));
  TestDM env;
  ScriptedUi ui;
};

}  // namespace

// From the seeded head, PM1 1 checks RadioGroup1_1 and PM2 1 with PM3 0 checks RadioGroup2_0. The
// line-count group stays hidden, and both password boxes are masked and empty.
TEST_F(HeadScreen, ClosingStoresTheSettingsAndGivesThePrintHeadTheWholeYear) {
  Thead form(dm());
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("会計期首　データパス名【data/】"));
  EXPECT_EQ(child<QDateEdit>(form, "DBDateEdit1")->date(), QDate(2023, 4, 1));
  EXPECT_TRUE(child<QRadioButton>(form, "RadioGroup1_1")->isChecked());
  EXPECT_TRUE(child<QRadioButton>(form, "RadioGroup2_0")->isChecked());
  EXPECT_FALSE(child<QGroupBox>(form, "RadioGroup4")->isVisible());
  EXPECT_EQ(child<TLibEdit>(form, "DBEdit1")->text(), QStringLiteral("委員長"));
  for (const char* box : {"Edit1", "Edit2"}) {
    EXPECT_EQ(child<QLineEdit>(form, box)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(child<QLineEdit>(form, box)->text().isEmpty());
  }

  child<QDateEdit>(form, "DBDateEdit1")->setDate(QDate(2024, 4, 1));
  choose(form, "RadioGroup1_0");
  choose(form, "RadioGroup2_2");  // しない
  child<TLibEdit>(form, "DBEdit2")->setText(QStringLiteral("書記長"));
  ASSERT_TRUE(close(form));
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('|').toStdString();

  // RadioGroup2_2 stores PM3 2 with PM2 0, and ZeiMode follows PM3; RadioGroup1_0 gives
  // SeirekiMode 0.
  EXPECT_EQ(head(QStringLiteral("会計期首")).toDate(), QDate(2024, 4, 1));
  EXPECT_EQ(head(QStringLiteral("PM2")).toInt(), 0);
  EXPECT_EQ(head(QStringLiteral("PM3")).toInt(), 2);
  EXPECT_EQ(head(QStringLiteral("PM4")), QVariant(0));  // carried through, empty → 0
  EXPECT_EQ(head(QStringLiteral("PM9")).toInt(), 1);
  EXPECT_EQ(head(QStringLiteral("職印２")).toString(), QStringLiteral("書記長"));
  EXPECT_EQ(dm().SeirekiMode, 0);
  EXPECT_EQ(dm().ZeiMode, 2);
  EXPECT_EQ(dm().RenbanMode, 1);
  EXPECT_EQ(dm().HoujinMei, QStringLiteral("ぬらぽて労働組合"));
  // The print head gets the whole fiscal year from the new start: 2024-04-01 up to the day before
  // a year later, 2025-03-31.
  EXPECT_EQ(printHead(QStringLiteral("会計期首")).toDate(), QDate(2024, 4, 1));
  EXPECT_EQ(printHead(QStringLiteral("自期日")).toDate(), QDate(2024, 4, 1));
  EXPECT_EQ(printHead(QStringLiteral("至期日")).toDate(), QDate(2025, 3, 31));
  EXPECT_EQ(printHead(QStringLiteral("郵便番号")).toString(), QStringLiteral("100-0001"));
  // The address keeps its first 20 characters, the 40 bytes noted at the field.
  EXPECT_EQ(printHead(QStringLiteral("住所")).toString(), address.left(20));
}

TEST_F(HeadScreen, PasswordsAreCheckedBeforeAnythingIsStored) {
  struct Case {
    const char* user;
    const char* view;
    bool accepted;
  };
  // User 0012 and view 12345 are accepted; user 12, 0000 and 12a4, and view 1234 and 1234x, are
  // refused. A refusal shows one message naming パスワード and changes neither PM3 nor either stored
  // hash, so checking comes before any write.
  const Case cases[] = {
      {"12", "", false},    {"0000", "", false}, {"12a4", "", false}, {"", "1234", false},
      {"", "1234x", false}, {"0012", "", true},  {"", "12345", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.view);
    ui.clear();
    const QString userBefore = core::LoginStore(db::HM).read().userHash;
    const QString viewBefore = core::LoginStore(db::HM).read().viewHash;
    Thead form(dm());
    form.show();
    choose(form, "RadioGroup2_1");
    child<QLineEdit>(form, "Edit1")->setText(QString::fromLatin1(c.user));
    child<QLineEdit>(form, "Edit2")->setText(QString::fromLatin1(c.view));
    EXPECT_EQ(close(form), c.accepted);
    if (!c.accepted) {
      ASSERT_EQ(ui.messages().size(), 1);
      EXPECT_TRUE(ui.lastText().contains(QStringLiteral("パスワード")));
      EXPECT_EQ(head(QStringLiteral("PM3")).toInt(), 0);
      EXPECT_EQ(core::LoginStore(db::HM).read().userHash, userBefore);
      EXPECT_EQ(core::LoginStore(db::HM).read().viewHash, viewBefore);
      // Emptying the refused box lets the screen close.
      child<QLineEdit>(form, "Edit1")->clear();
      child<QLineEdit>(form, "Edit2")->clear();
      EXPECT_TRUE(close(form));
      // The close with empty boxes stored settings, so PM3 and PM9 are reset before the next case.
      dm().writeMHead({{QStringLiteral("PM3"), 0}, {QStringLiteral("PM9"), 0}});
    } else {
      EXPECT_TRUE(ui.texts().isEmpty());
    }
  }
  // The passwords of the last accepted cases hold: 0012 opens fully, 12345 view only, and 12 stays
  // refused.
  EXPECT_EQ(login(QStringLiteral("0012")), core::LoginAccess::Full);
  EXPECT_EQ(login(QStringLiteral("12")), core::LoginAccess::Refused);
  EXPECT_EQ(login(QStringLiteral("12345")), core::LoginAccess::ViewOnly);
  EXPECT_EQ(login(QStringLiteral("5174")),
            core::LoginAccess::Refused);  // the default no longer applies
}

TEST_F(HeadScreen, TheOldBuiltInUserPasswordGivesWayToTheDefault) {
  // The store holds the old built-in user number. Closing the screen with no password typed
  // replaces it with 5174.
  core::LoginStore(db::HM).setUserPassword(68203);
  ASSERT_EQ(login(QStringLiteral("68203")), core::LoginAccess::Full);
  Thead form(dm());
  form.show();
  ASSERT_TRUE(close(form));
  EXPECT_EQ(login(QStringLiteral("68203")), core::LoginAccess::Refused);
  EXPECT_EQ(login(QStringLiteral("5174")), core::LoginAccess::Full);
}

TEST_F(HeadScreen, SwitchingToTheSimplifiedMethodLeavesTheJournalsTaxClasses) {
  // The journal row carries LflgS 6 and RflgS 11; switching to RadioGroup2_1 sets PM3, PM9 and
  // ZeiMode to 1 but leaves both values as they were.
  db::exec(db::AAA,
           QStringLiteral("INSERT INTO \"denpyou1\" (\"SNo\", \"Sub_No\", \"hizuke\", \"LflgS\", "
                          "\"RflgS\") VALUES (1, 1, '2024-05-01', 6, 11)"));
  Thead form(dm());
  form.show();
  choose(form, "RadioGroup2_1");
  ASSERT_TRUE(close(form));
  EXPECT_EQ(head(QStringLiteral("PM3")).toInt(), 1);
  EXPECT_EQ(head(QStringLiteral("PM9")).toInt(), 1);
  EXPECT_EQ(dm().ZeiMode, 1);
  db::Query q(db::AAA);
  q.exec(QStringLiteral("SELECT \"LflgS\", \"RflgS\" FROM \"denpyou1\""));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 6);
  EXPECT_EQ(q.value(1).toInt(), 11);
}

TEST_F(HeadScreen, LinesPerVoucherIsRevealedOneWayWithAHiddenWayBack) {
  struct Case {
    int storedPM5;
    const char* message;
    bool enabled;
  };
  // For PM5 0 the warning shows and the choice is enabled. For PM5 1 a refusal shows and the
  // choice stays disabled until a double-click on Label1 enables it. Either way the flipped value
  // 1 - PM5 is stored, and MaxGyou becomes 99 for PM5 1 and 20 for 0.
  const Case cases[] = {
      {0,
       "１頁の最大仕訳数を選択できますが、通常は２０仕訳を選択してください。\n"
       "１度９９仕訳を選択してしまうと２０仕訳に戻すことは出来ません。",
       true},
      {1,
       "現在１伝票９９仕訳を選択されていますので、２０仕訳に戻すことはできません。\n"
       "変更の必要がある場合は当社までご連絡ください。",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedPM5);
    ui.clear();
    dm().writeMHead({{QStringLiteral("PM5"), c.storedPM5}});
    Thead form(dm());
    form.show();
    auto* choice = child<QGroupBox>(form, "RadioGroup4");
    // A double-click on the label before the choice is shown does nothing.
    QTest::mouseDClick(child<QLabel>(form, "Label1"), Qt::LeftButton);
    EXPECT_FALSE(choice->isVisible());
    // Only a double-click on Panel5 reveals the group and shows the message.
    QTest::mouseDClick(child<QLabel>(form, "Panel5"), Qt::LeftButton);
    EXPECT_TRUE(choice->isVisible());
    EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(choice->isEnabled(), c.enabled);
    EXPECT_TRUE(
        child<QRadioButton>(form, c.storedPM5 ? "RadioGroup4_1" : "RadioGroup4_0")->isChecked());
    QTest::mouseDClick(child<QLabel>(form, "Label1"), Qt::LeftButton);
    EXPECT_TRUE(choice->isEnabled());
    choose(form, c.storedPM5 ? "RadioGroup4_0" : "RadioGroup4_1");
    ASSERT_TRUE(close(form));
    EXPECT_EQ(head(QStringLiteral("PM5")).toInt(), 1 - c.storedPM5);
    EXPECT_EQ(dm().MaxGyou, c.storedPM5 ? 20 : 99);
  }
}

TEST_F(HeadScreen, SealPicturesAreReadAndRemoved) {
  // The picture is saved as BMP and its file bytes kept, so the stored value can be compared byte
  // for byte with what was read.
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString file = env.folders().folder(QStringLiteral("seal")) + QStringLiteral("in.bmp");
  ASSERT_TRUE(image.save(file, "BMP"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();

  Thead form(dm());
  // chooseBitmap returns the file so BtnRead3 reads it without a file dialog.
  form.chooseBitmap = [&] { return file; };
  form.show();
  child<QPushButton>(form, "BtnRead3")->click();
  EXPECT_FALSE(child<QLabel>(form, "DBImage3")->pixmap().isNull());
  ASSERT_TRUE(close(form));
  EXPECT_EQ(head(QStringLiteral("image3")).toByteArray(), bytes);  // stored as read

  Thead again(dm());
  again.show();
  EXPECT_FALSE(child<QLabel>(again, "DBImage3")->pixmap().isNull());
  // Clearing asks first: No keeps the picture, and Yes removes it, so after closing, the head
  // holds null.
  ui.answer(core::Answer::No);
  child<QPushButton>(again, "BtnClear3")->click();
  EXPECT_FALSE(child<QLabel>(again, "DBImage3")->pixmap().isNull());
  ui.answer(core::Answer::Yes);
  child<QPushButton>(again, "BtnClear3")->click();
  EXPECT_EQ(ui.texts(), QStringList(2, QStringLiteral("印影を削除します。")));
  EXPECT_TRUE(child<QLabel>(again, "DBImage3")->pixmap().isNull());
  ASSERT_TRUE(close(again));
  EXPECT_TRUE(head(QStringLiteral("image3")).isNull());
}
