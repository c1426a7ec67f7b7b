// The voucher tools ("補助作業") under the login's restrictions, opened from
// the voucher entry screen as the treasurer opens them: a login allowed
// department 1 only runs no tool that acts on every department, moves no
// voucher from or into another department and loads none of another
// department's vouchers; a view-only login finds every tool disabled and
// refused, and leaves the data set's and the program folder's files as they
// were.

#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "RestrictedLogin.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/OpenDataSet.h"
#include "core/session/TDM.h"
#include "vouchers/DepartmentMover.h"
#include "vouchers/JournalRenumberer.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherImporter.h"
#include "vouchers/screens/U_Input_Work2.h"
#include "widgets/RadioGroup.h"

namespace {

class RestrictedTools : public RestrictedLogin {
 protected:
  template <typename T>
  static T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The learning boxes of the work folder, counted.
  static qint64 learnedRows() {
    return db::scalar(db::WWW, QStringLiteral("SELECT (SELECT COUNT(*) FROM WKTBL0) + "
                                              "(SELECT COUNT(*) FROM WKTBL1) + "
                                              "(SELECT COUNT(*) FROM tekiyou)"))
        .toLongLong();
  }
  // A digest of the lines of every department but the login's own.
  static QByteArray othersDigest() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral(
        "SELECT * FROM denpyou1 WHERE FlgT IS NULL OR FlgT <> ? ORDER BY SNo, Sub_No"));
    q.bind(0, kOwn).execOrThrow();
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) h.addData(r.value(i).toString().toUtf8() + '\x1f');
    }
    return h.result().toHex();
  }
  static int linesOf(int sno) {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE SNo = ?"), {sno})
        .toInt();
  }

  // Another data folder: a copy of the data set whose journal keeps voucher
  // `own` (department 1), `other` (department 2) and `mixed` (department 1
  // with its first line in department 3), all dated 1 May 2024.
  QString sourceFolder(int own, int other, int mixed) {
    const QString folder = folders.folder(QStringLiteral("handed-back"));
    db::exec(db::AAA, QStringLiteral("VACUUM INTO ?"),
             {QDir(folder).filePath(QStringLiteral("data.db"))});
    QString error;
    auto c = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error);
    EXPECT_TRUE(c.isOpen()) << error.toStdString();
    db::exec(c.name(), QStringLiteral("DELETE FROM denpyou1 WHERE SNo NOT IN (?, ?, ?)"),
             {own, other, mixed});
    db::exec(c.name(),
             QStringLiteral("UPDATE denpyou1 SET FlgT = 3 WHERE SNo = ? AND Sub_No = "
                            "(SELECT MIN(Sub_No) FROM denpyou1 WHERE SNo = ?)"),
             {mixed, mixed});
    db::exec(c.name(), QStringLiteral("UPDATE denpyou1 SET hizuke = '2024-05-01'"));
    return folder;
  }

  // Clicks a tool and expects it refused with `refusal` alone, before any
  // question, the journal as it was.
  void expectRefused(QPushButton* tool, const QString& refusal, const Journal& before) {
    ASSERT_NE(tool, nullptr);
    ui.clear();
    tool->click();
    QApplication::processEvents();
    EXPECT_EQ(ui.texts(), QStringList{refusal}) << tool->objectName().toStdString();
    EXPECT_EQ(journal(), before) << tool->objectName().toStdString();
  }
};

TEST_F(RestrictedTools, ALoginHeldToOneDepartmentRunsNoToolOnAnotherDepartment) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(DM().access().allowsAll());
  const QList<int> own = vouchersOf(kOwn, 2);
  const QList<int> other = vouchersOf(2, 1);
  ASSERT_EQ(own.size(), 2);
  ASSERT_EQ(other.size(), 1);
  const QString source = sourceFolder(own[0], other[0], own[1]);
  // A department-1 voucher of several lines whose last line is of department 2.
  const int mixed =
      db::scalar(db::AAA, QStringLiteral("SELECT SNo FROM denpyou1 GROUP BY SNo HAVING "
                                         "MIN(FlgT) = 1 AND MAX(FlgT) = 1 AND COUNT(*) >= 2 "
                                         "ORDER BY SNo LIMIT 1"))
          .toInt();
  ASSERT_GT(mixed, 0);
  db::exec(db::AAA,
           QStringLiteral("UPDATE denpyou1 SET FlgT = 2 WHERE SNo = ? AND Sub_No = "
                          "(SELECT MAX(Sub_No) FROM denpyou1 WHERE SNo = ?)"),
           {mixed, mixed});
  const Journal before = journal();
  const qint64 learned = learnedRows();
  const qint64 ofTwo = linesOfDepartment(2);
  const qint64 ofThree = linesOfDepartment(3);
  const QString code =
      db::scalar(db::AAA, QStringLiteral("SELECT Lcode FROM denpyou1 WHERE SNo = ?"), {other[0]})
          .toString();

  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    part<QPushButton>(w, "BtnWork")->click();
    w->close();
  });
  script.on(QStringLiteral("Input_Work2"), [&](QWidget* w) {
    const QString all = core::Access::allDepartmentsText();
    // １ the range delete over another department's voucher.
    part<QLineEdit>(w, "Edit1")->setText(QString::number(other[0]));
    part<QLineEdit>(w, "Edit2")->setText(QString::number(other[0]));
    expectRefused(part<QPushButton>(w, "BtnDelete"), all, before);
    // ２ renumbering, ４ code re-assignment (its form does not open), ５
    // learning boxes, ８ ９ tax classes, 11 sub-account codes.
    expectRefused(part<QPushButton>(w, "BtnRenumber"), all, before);
    expectRefused(part<QPushButton>(w, "BtnReNo"), all, before);
    expectRefused(part<QPushButton>(w, "BtnLearn"), all, before);
    EXPECT_EQ(learnedRows(), learned);
    part<QLineEdit>(w, "EditZ1")->setText(QStringLiteral("1"));
    part<QLineEdit>(w, "EditZ2")->setText(QStringLiteral("9"));
    expectRefused(part<QPushButton>(w, "BtnTaxSet"), all, before);
    part<QLineEdit>(w, "EditOld")->setText(QStringLiteral("3"));
    part<QLineEdit>(w, "EditNew")->setText(QStringLiteral("4"));
    expectRefused(part<QPushButton>(w, "BtnTaxChange"), all, before);
    part<QLineEdit>(w, "Edit3")->setText(code);
    expectRefused(part<QPushButton>(w, "BtnHojoDelete"), all, before);
    EXPECT_TRUE(w->isVisible());  // every refused tool leaves the screen open

    // ７ the department change, then 10 the load (their forms' steps below).
    ui.clear();
    part<QPushButton>(w, "BtnBhenkou")->click();
    EXPECT_EQ(journal(), before);
    EXPECT_TRUE(w->isVisible());  // nothing moved, nothing renumbered
    part<QPushButton>(w, "BtnLoad")->click();
    part<QPushButton>(w, "BtnClose")->click();
  });
  script.on(QStringLiteral("denpyo_Bhenkou"), [&](QWidget* w) {
    auto* sourceList = part<QComboBox>(w, "ComboBox1");
    auto* targetList = part<QComboBox>(w, "ComboBox2");
    auto* run = part<QPushButton>(w, "BtnRun");
    const auto entryOf = [](QComboBox* list, int code) { return list->findData(code); };
    // Chosen in a list: another department is refused and the list goes back.
    targetList->setCurrentIndex(entryOf(targetList, 2));
    emit targetList->activated(targetList->currentIndex());
    EXPECT_EQ(ui.lastText(), core::Access::noRightText());
    EXPECT_EQ(targetList->currentIndex(), 0);
    sourceList->setCurrentIndex(entryOf(sourceList, 3));
    emit sourceList->activated(sourceList->currentIndex());
    EXPECT_EQ(ui.lastText(), core::Access::noRightText());
    EXPECT_EQ(sourceList->currentIndex(), 0);
    // Run anyway with the lists set: out of department 1, and into it.
    struct Move {
      int from, to, source, target;
    };
    for (const Move& m : {Move{own[0], own[0], kOwn, 2}, Move{other[0], other[0], 2, kOwn}}) {
      part<QLineEdit>(w, "Edit1")->setText(QString::number(m.from));
      part<QLineEdit>(w, "Edit2")->setText(QString::number(m.to));
      sourceList->setCurrentIndex(entryOf(sourceList, m.source));
      targetList->setCurrentIndex(entryOf(targetList, m.target));
      ui.clear();
      ui.answer(core::Answer::Yes);
      run->click();
      EXPECT_EQ(ui.lastText(), core::Access::noRightText()) << m.source << "→" << m.target;
      EXPECT_EQ(journal(), before) << m.source << "→" << m.target;
    }
    // Department 1's lines of a voucher that also holds a line of department 2.
    part<QLineEdit>(w, "Edit1")->setText(QString::number(mixed));
    part<QLineEdit>(w, "Edit2")->setText(QString::number(mixed));
    sourceList->setCurrentIndex(entryOf(sourceList, kOwn));
    targetList->setCurrentIndex(entryOf(targetList, kOwn));
    ui.clear();
    ui.answer(core::Answer::Yes);
    run->click();
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("伝票番号【%1】は").arg(mixed) + core::Access::noRightText());
    EXPECT_EQ(journal(), before);
    part<QPushButton>(w, "BtnClose")->click();
  });
  script.on(QStringLiteral("denpyo_load"), [&](QWidget* w) {
    part<QLineEdit>(w, "Edit1")->setText(source);
    part<QDateEdit>(w, "DateEdit1")->setDate(QDate(2024, 5, 1));
    part<QDateEdit>(w, "DateEdit2")->setDate(QDate(2024, 5, 31));
    ui.clear();
    ui.answer(core::Answer::Yes);
    part<QPushButton>(w, "BtnRun")->click();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();

  // The load took the department-1 voucher only and said what it left out.
  EXPECT_EQ(journalRows(), before.rows + linesOf(own[0]));
  EXPECT_EQ(linesOfDepartment(2), ofTwo);
  EXPECT_EQ(linesOfDepartment(3), ofThree);
  const int others = linesOf(other[0]) + linesOf(own[1]);
  EXPECT_TRUE(ui.texts().contains(
      QStringLiteral("%1件の仕訳の読み込みが完了しました。\n"
                     "二度読み込みをすると、重複読込になりますのでご注意ください。\n"
                     "権限のない部門を含む伝票の仕訳%2件は読み込んでいません。")
          .arg(linesOf(own[0]))
          .arg(others)))
      << ui.texts().join(u'|').toStdString();
}

TEST_F(RestrictedTools, LoadingOnlyAnotherDepartmentsVouchersLeavesTheJournalAsItWas) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  const QList<int> other = vouchersOf(2, 2);
  const QList<int> third = vouchersOf(3, 1);
  ASSERT_EQ(other.size(), 2);
  ASSERT_EQ(third.size(), 1);
  const QString source = sourceFolder(other[0], other[1], third[0]);
  const Journal before = journal();
  const QByteArray others = othersDigest();
  ModalScript script;
  script.on(QStringLiteral("Input3"), [&](QWidget* w) {
    part<QPushButton>(w, "BtnWork")->click();
    w->close();
  });
  script.on(QStringLiteral("Input_Work2"), [&](QWidget* w) {
    part<QPushButton>(w, "BtnLoad")->click();
    part<QPushButton>(w, "BtnClose")->click();
  });
  script.on(QStringLiteral("denpyo_load"), [&](QWidget* w) {
    part<QLineEdit>(w, "Edit1")->setText(source);
    part<QDateEdit>(w, "DateEdit1")->setDate(QDate(2024, 4, 1));
    part<QDateEdit>(w, "DateEdit2")->setDate(QDate(2025, 3, 31));
    ui.clear();
    ui.answer(core::Answer::Yes);
    part<QPushButton>(w, "BtnRun")->click();
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("0件の仕訳の読み込みが完了しました。")))
        << ui.lastText().toStdString();
  });
  clickEntry(app::Entry::Input3, kOwn);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journal(), before);
  EXPECT_EQ(othersDigest(), others);
}

TEST_F(RestrictedTools, AViewOnlyLoginFindsEveryToolDisabledAndRefusedAndWritesNothing) {
  mode = Mode::ViewOnly;
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(DM().access().viewOnly());
  const QByteArray data = dataFileDigest();
  const QByteArray program = programFileDigest();
  const Journal before = journal();
  ModalScript script;
  script.on(QStringLiteral("Input_Work2"), [&](QWidget* w) {
    for (const char* name : {"BtnDelete", "BtnRenumber", "BtnReNo", "BtnLearn", "BtnBhenkou",
                             "BtnTaxSet", "BtnTaxChange", "BtnLoad", "BtnHojoDelete"}) {
      auto* b = part<QPushButton>(w, name);
      ASSERT_NE(b, nullptr);
      EXPECT_FALSE(b->isEnabled()) << name;
      b->click();
    }
    // ６ is a setting of the program folder: not changed by a view-only login.
    auto* perDepartment = part<widgets::RadioGroup>(w, "RadioGroup2");
    EXPECT_FALSE(perDepartment->isEnabled());
    perDepartment->setItemIndex(1 - perDepartment->itemIndex());
    // The renumbering the department change starts refuses by itself.
    ui.clear();
    qobject_cast<TInput_Work2*>(w)->renumber(false);
    EXPECT_EQ(ui.texts(), QStringList{core::Access::viewOnlyText()});
    // Every tool's logic refuses the view-only login with its reason.
    const core::OpenDataSet ds = *DM().dataSet();
    using vouchers::JournalTools;
    const std::function<bool()> tools[] = {
        [&] {
          return JournalTools::deleteRange(ds, QStringLiteral("1"), QStringLiteral("999999"));
        },
        [&] { return vouchers::JournalRenumberer().renumber(ds, 0, DM().BumonCount); },
        [&] { return JournalTools::rebuildLearning(ds); },
        [&] {
          return JournalTools::setTaxClasses(ds, QDate(2024, 4, 1), QDate(2025, 3, 31),
                                             QStringLiteral("1"), QStringLiteral("9"),
                                             JournalTools::ClearAll);
        },
        [&] { return JournalTools::changeTaxClass(ds, QStringLiteral("3"), QStringLiteral("4")); },
        [&] { return JournalTools::removeSubCodes(ds, QStringLiteral("11100"), QString()); },
        [&] { return JournalTools::reassignCodes(ds); },
        [&] {
          return vouchers::DepartmentMover::move(ds, QStringLiteral("1"), QStringLiteral("999999"),
                                                 1, 2, true);
        },
        [&] {
          return vouchers::VoucherImporter::load(ds, folders.root(), QDate(2024, 4, 1),
                                                 QDate(2025, 3, 31)) >= 0;
        },
    };
    for (const auto& tool : tools) {
      ui.clear();
      EXPECT_FALSE(tool());
      EXPECT_EQ(ui.texts(), QStringList{core::Access::viewOnlyText()});
    }
    part<QPushButton>(w, "BtnClose")->click();
  });
  // The tools screen as the entry screen opens it.
  core::screens().open(QStringLiteral("TInput_Work2"), window.get());
  QApplication::processEvents();
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(journal(), before);
  EXPECT_EQ(dataFileDigest(), data);
  EXPECT_EQ(programFileDigest(), program);
}

}  // namespace
