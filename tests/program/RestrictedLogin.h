#pragma once
// The program as main() builds it under the login's restrictions: department
// passwords in force (HeadM.PM8 = 1) with the login's text opening department
// 1 and the total row only, or a view-only login. What a test checks after
// each attempt: the journal unchanged (its rows and a digest of them), or the
// data set's file unchanged byte for byte.

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "ProgramFixture.h"

class RestrictedLogin : public ProgramFixture {
 protected:
  enum class Mode { Departments, ViewOnly };

  // The department the login opens, and the password of every other one.
  static constexpr int kOwn = 1;
  static constexpr int kOtherPassword = 9999;

  Mode mode = Mode::Departments;

  void prepare() override {
    const QString data = summary.dataDir + QStringLiteral("data.db");
    if (mode == Mode::ViewOnly) {
      // The view-only password while none is set; no department chosen for
      // summation, so that a click on the list would mark one.
      password = QStringLiteral("00000");
      execOn(data, QStringLiteral("UPDATE BUMON SET F11 = NULL"));
      return;
    }
    execOn(summary.programDir + QStringLiteral("program.db"),
           QStringLiteral("UPDATE HeadM SET PM8 = 1"));
    // Stored in clear, as an older data set holds them: the opening keeps
    // only their hashes.
    execOn(data, QStringLiteral("UPDATE BUMON SET F2 = %1").arg(kOtherPassword));
    execOn(data, QStringLiteral("UPDATE BUMON SET F2 = %1 WHERE code IN (0, %2)")
                     .arg(password, QString::number(kOwn)));
  }

  // One statement on a database file, outside the program's connections.
  static void execOn(const QString& file, const QString& sql) {
    const QString name = QStringLiteral("restricted-prepare");
    {
      QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      d.setDatabaseName(file);
      ASSERT_TRUE(d.open()) << file.toStdString();
      QSqlQuery q(d);
      ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
  }

  // ---- what the tests compare ----
  static qint64 journalRows() {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong();
  }
  // Every column of every line, in key order.
  static QByteArray journalDigest() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT * FROM denpyou1 ORDER BY SNo, Sub_No, rowid"));
    while (q.next()) {
      const QSqlRecord r = q.record();
      for (int i = 0; i < r.count(); ++i) {
        h.addData(r.value(i).toString().toUtf8());
        h.addData(QByteArrayView("\x1f"));
      }
      h.addData(QByteArrayView("\x1e"));
    }
    return h.result().toHex();
  }
  struct Journal {
    qint64 rows = 0;
    QByteArray digest;
    bool operator==(const Journal&) const = default;
  };
  static Journal journal() { return {journalRows(), journalDigest()}; }
  // The data set's file as it stands on disk.
  QByteArray dataFileDigest() const {
    QFile f(summary.dataDir + QStringLiteral("data.db"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
  }
  QByteArray programFileDigest() const {
    QFile f(summary.programDir + QStringLiteral("program.db"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
  }

  // Voucher numbers whose lines are all of one department, the first few.
  static QList<int> vouchersOf(int department, int count = 3) {
    QList<int> out;
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral(
        "SELECT SNo FROM denpyou1 GROUP BY SNo HAVING MIN(FlgT) = ? AND MAX(FlgT) = ? "
        "ORDER BY SNo LIMIT ?"));
    q.bind(0, department).bind(1, department).bind(2, count).execOrThrow();
    while (q.next()) out << q.value(0).toInt();
    return out;
  }
  static qint64 linesOfDepartment(int department) {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgT = ?"),
                      {department})
        .toLongLong();
  }
};
