/*
 * Tests the data lock kept in the LockF table. DataLockStore writes one marker row and judges the
 * lock from the first row it finds. The TLockFm dialog asks for confirmation before it locks and
 * refuses a second lock. Its date picker's calendar shows Japanese names even when the default
 * locale is C. ScriptedUi supplies the answers to the dialog's questions and records their texts,
 * and FixedClock sets the date the picker starts from. Each test runs on a fresh TestDM data set
 * and reads LockF back through rows().
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/storage/DataLockStore.h"
#include "corescreens/U_LockFm.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "support/TestFolders.h"

namespace {

class LockTest : public ::testing::Test {
 protected:
  // Lists each LockF row as "Fkey Fdate" in key order, so one expected list checks the whole
  // table; after one lock on 2024-05-31 that list is just "9271 2024-05-31".
  QStringList rows() {
    QStringList out;
    db::Query q(db::AAA);
    q.exec(QStringLiteral("SELECT \"Fkey\", \"Fdate\" FROM \"LockF\" ORDER BY 1"));
    while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
  }

  TestDM env;  // the data set's tables created by TMakeTable
};

}  // namespace

TEST_F(LockTest, LockIsWrittenOnceAndReadFromTheFirstRow) {
  const core::DataLockStore store(db::AAA);
  EXPECT_FALSE(store.read().locked);
  EXPECT_EQ(store.lock(QDate(2024, 5, 31)), core::DataLockStore::Result::Locked);
  // Even a later date is refused once a lock exists, and the stored date stays the first one.
  EXPECT_EQ(store.lock(QDate(2025, 1, 1)), core::DataLockStore::Result::AlreadyLocked);
  EXPECT_EQ(rows(), QStringList{QStringLiteral("9271 2024-05-31")});
  EXPECT_TRUE(store.read().locked);
  EXPECT_EQ(store.read().date, QDate(2024, 5, 31));

  // A first row without the marker blocks a lock but does not lock.
  db::exec(db::AAA, QStringLiteral("DELETE FROM \"LockF\""));
  db::exec(db::AAA, QStringLiteral("INSERT INTO \"LockF\" VALUES (1, '2023-03-31')"));
  // lock() refuses as soon as any first row exists, while read() reports locked only when that row
  // carries the marker key.
  EXPECT_EQ(store.lock(QDate(2024, 5, 31)), core::DataLockStore::Result::AlreadyLocked);
  EXPECT_FALSE(store.read().locked);
}

TEST_F(LockTest, DialogAsksFirstAndRefusesASecondLock) {
  ScriptedUi s;
  FixedClock clock(QDate(2024, 6, 10));
  TLockFm form;
  form.show();
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
            QStringLiteral("ロックするデータパス名 ： ") + env.folders().dataDir());
  auto* date = form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
  auto* run = form.findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_TRUE(date && run);
  EXPECT_EQ(date->date(), QDate(2024, 6, 10));
  EXPECT_EQ(run->text(), QStringLiteral("実　　行"));

  // Answering No keeps the dialog open and writes nothing.
  s.answer(core::Answer::No);
  run->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(rows().isEmpty());

  date->setDate(QDate(2024, 5, 31));
  s.answer(core::Answer::Yes);
  run->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(rows(), QStringList{QStringLiteral("9271 2024-05-31")});
  // Each click asks one confirmation, so the refused run and the accepted run leave the same text
  // twice.
  EXPECT_EQ(s.texts(), QStringList(2, QStringLiteral("実行してもよいですか。")));

  s.clear();
  form.show();
  s.answer(core::Answer::Yes);
  run->click();
  // With a lock already present, a Yes still ends in the already-locked message, the table is
  // untouched and the dialog closes.
  EXPECT_EQ(s.lastText(), QStringLiteral("このデータは既にロックされています。"));
  EXPECT_EQ(rows(), QStringList{QStringLiteral("9271 2024-05-31")});
  EXPECT_FALSE(form.isVisible());

  form.show();
  // Button2 closes the dialog without writing a row.
  form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(rows().size(), 1);
}

TEST_F(LockTest, CalendarPopUpIsJapaneseWhateverTheSystemLocale) {
  // A system set to English (LANG=C.UTF-8, say).
  struct DefaultLocale {
    QLocale before;
    DefaultLocale() { QLocale::setDefault(QLocale::c()); }
    ~DefaultLocale() { QLocale::setDefault(before); }
  } english;
  ScriptedUi s;
  FixedClock clock(QDate(2024, 6, 10));
  TLockFm form;
  form.show();
  auto* date = form.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
  ASSERT_TRUE(date);
  // A click on the box's arrow: the calendar pop-up.
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
  QCalendarWidget* calendar = date->calendarWidget();
  ASSERT_TRUE(calendar);
  EXPECT_TRUE(calendar->isVisible());
  auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_TRUE(month);
  // The fixed date falls in June, so the month button must read in Japanese form rather than
  // English.
  EXPECT_EQ(month->text(), QStringLiteral("6月"));
  // The row of day names above the days.
  auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_TRUE(days);
  QStringList names;
  for (int c = 0; c < days->model()->columnCount(); ++c)
    names << days->model()->index(0, c).data().toString();
  EXPECT_TRUE(names.contains(QStringLiteral("月")) && names.contains(QStringLiteral("日")))
      << names.join(u',').toStdString();
  // Hides the pop-up window so it does not outlive the form.
  calendar->window()->hide();
}
