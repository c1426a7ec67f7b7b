#pragma once
// TDM: the one shared data module of the program. It is created once in main,
// right after the main window, and lives until the end. It binds the three
// named databases ('HM' program folder, 'AAA' data folder, 'WWW' work folder),
// holds the program-wide state every subsystem reads (current department,
// data-set settings, run options, the open data set's value, display formats of
// the print head) and offers small parameterised helpers for the shared one-row and
// keyed tables (HeadM, head, Regist, BUMON).
//
// The current department is a code held here (CurBumonCode / BumonTBCode);
// no screen's cursor position is part of the shared state.
//
// Access: DM() returns the instance; constructing a TDM registers it, its
// destruction unregisters it (tests create one per test).

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/Scope.h"
#include "core/session/Access.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/LoginKey.h"
#include "core/session/OpenDataSet.h"

class QTemporaryDir;

class TDM : public QObject {
  Q_OBJECT
 public:
  // Runs DMCreate. Only one TDM may exist at a time.
  explicit TDM(QObject* parent = nullptr);
  ~TDM() override;

  // ---- operations ----

  // Module creation: constants, 'HM' bound to the current directory, 'AAA' and
  // 'WWW' closed, the private temporary folder created (errors ignored): a
  // folder of a unique name below the system's temporary folder, removed with
  // the module.
  void DMCreate();
  // Binds 'AAA' to DataPathName (created when missing; a relative name lies in
  // HomeDir), with the file's schema not trusted, and 'WWW' to WorkDir;
  // SeiriMode and MikessaiMode := 0. Throws db::DbError when a folder cannot be bound.
  void DataPath();
  // Loads the per-data-set constants from the data set's head (tax method,
  // internal-transaction mode, lines per voucher) and makes the data set's
  // tax labels and tables and statement titles. With the simplified method it
  // runs the 2019 tax-class shift once and marks head.PM9. Database errors
  // propagate (db::DbError).
  void ConstInitil();
  // The consumption-tax rates valid on Ddate, ZeiWarisu included: a new data
  // set value with those rates.
  void ConstInitil2(const QDate& Ddate);
  // Date text by SeirekiMode: Kubun 0 full date, 1 period start ("…日から"),
  // 2 period end ("…日まで"); any other SeirekiMode or Kubun gives "".
  // Defined in core/session/TDM_dates.cpp.
  QString dspDate(const QDate& Adate, int Kubun) const;
  // Sets the display formats (date patterns) of the print head's 会計期首,
  // 自期日 and 至期日 from the print head's period; P = 1 shows 至期日 as a plain date.
  void reki(int P);

  // The data set as opened, with what the department check last set of it
  // (date style, numbering, fiscal-year start), the lock and the access as
  // they stand: the value the screens hold and hand to computations, prints
  // and checks. It is made when the data set is opened and made anew whenever
  // one of the fields it is taken from (the folders, HoujinMei, RenbanMode,
  // SeirekiMode, NaitoriMode, MaxGyou, KaikeiKisyu, BumonF1Tbl, DataLock,
  // ViewOnly) or the access has changed since; a value once made never
  // changes, so a screen holding one keeps what it was opened with.
  std::shared_ptr<const core::OpenDataSet> dataSet() const;
  // A new data set value: the current one with `change` applied. The tax
  // labels and tables, the rates and the statement titles live only in the
  // value and change only this way.
  void amendDataSet(const std::function<void(core::OpenDataSet&)>& change);
  // The current department and the run options, with no period: the value a
  // period dialog completes with the period chosen (the screens that show a
  // run take the dialog's scope), and the one handed to runs that have no
  // period of their own choice.
  core::Scope scope() const;
  // What the login may touch of the open data set: the departments its text
  // opens (every one without department passwords) and the view-only flag.
  // Resolved again only when the department register or the login has
  // changed.
  core::Access access() const;
  // The login of the session: what was typed, kept only to resolve access.
  void setLoginKey(core::LoginKey key);
  const core::LoginKey& loginKey() const { return loginKey_; }

  // Number of BUMON rows of the data set (department 0 included); also stored
  // in BumonCount.
  int countBumon();

  // ---- department check and work-table builders (TDM_worktables.cpp) ----

  // The department check of every entry and report action, for the department
  // with this code: refuses a department that is not an input department when
  // Bchk is true ("ここは入力部門ではないので、選択できません。") and, with
  // department passwords in force (BumonPassF = 1), one whose password is not
  // the login's ("権限がないので、選択できません。"); sets the current
  // department state, refills the print head and, for a summary department
  // unless the options say without it, shows the merge dialog: false when it
  // is cancelled.
  bool BumonChk(bool Bchk, int code, core::DepartmentCheckOptions options = {});
  // The same for the department the main menu's list shows (BumonTBCode).
  bool BumonChk(bool Bchk, core::DepartmentCheckOptions options = {}) {
    return BumonChk(Bchk, BumonTBCode, options);
  }
  // The work journal of the current department (see core/journal/WorkJournal.h).
  void WdenpyoMake();
  // The work journal of a summary department over the chosen input departments
  // in one pass (emptied first); CurBumonCode/CurBumonStr are left unchanged.
  void WdenpyoMakeSum(const QList<int>& departments);
  // Work accounts from, and back to, the current department's per-department
  // rows; base rows of the monthly tables (see core/journal/WorkAccounts.h).
  void WkamokuCopy();
  void WkhojoCopy();
  void CopyWdataToMdata();
  void WtukibetuCopy();

  // ---- shared tables ----

  // The one row of a single-row table: HeadM ('HM'), the data set's head
  // ('AAA', MHead) or the print head ('WWW', head / DS_head). An empty record
  // (no fields) when the table has no row.
  QSqlRecord HeadM() const;
  QSqlRecord MHead() const;
  QSqlRecord DS_head() const;
  // Writes the given columns of that row (inserting the row when the table is
  // empty). Column names are checked against the table; unknown names throw.
  void writeHeadM(const QVariantMap& values);
  void writeMHead(const QVariantMap& values);
  void writeDS_head(const QVariantMap& values);

  // Regist (program folder): the row with this ID, or nullopt.
  std::optional<QSqlRecord> readRegist(int ID) const;
  // Writes the given columns of row ID, appending the row the first time.
  // With a view-only login nothing is stored: the values are kept for this
  // run and read back over the stored row (a row not stored stays absent).
  void writeRegist(int ID, const QVariantMap& values);
  // Regist2 (data folder): the same; with a view-only login not written.
  std::optional<QSqlRecord> readRegist2(int ID) const;
  void writeRegist2(int ID, const QVariantMap& values);

  // BUMON of the data set: one department by code, and all rows in code order.
  std::optional<QSqlRecord> bumonRow(int code) const;
  QList<QSqlRecord> bumonRows() const;

  // Display format of a print-head field as set by reki ("" when none).
  QString dispHeadFormat(const QString& field) const { return dispHeadFormats_.value(field); }
  // The private temporary folder, with a trailing separator; empty when it
  // could not be made.
  QString tempDir() const;
  // Why the program folder's program.db cannot be used (empty, damaged, not
  // ours), as DMCreate found it; 'HM' is then left unbound and the start-up
  // ends with this message. Empty when it can be used.
  QString programFileRefusal() const { return programFileRefusal_; }

  // ---- program-wide state ----
  QString EditionCode;
  QString HoujinMei;
  QString HomeDir;       // program folder, without a trailing separator
  QString DataPathName;  // data folder, with a trailing separator
  QString WorkDir;       // program folder + "WKData" + separator
  // The last run of the program on this program folder did not end cleanly
  // (its lock was left behind): the next opening of a data set checks the data
  // and work files fully (datafile::Depth::Full) and then clears it.
  bool FullFileCheck = false;
  QString HelpURL;
  QString TemplateDir;  // template chart folder while the department register uses one

  int CurBumonCode = -1;
  QString CurBumonStr;
  QString CurBumonName;
  int SelBumonCode = 0;
  int BumonMode = 0;  // 1 input, 0 summary, 999 automatic apportionment
  int BumonF1 = 0;
  int BumonLevel = 0;
  int BumonCount = 0;
  // The department the main menu's list shows as current (the row the next
  // department check takes); -1 when none.
  int BumonTBCode = -1;
  std::array<int, 202> BumonF1Tbl{};  // F1 of rows 0..100, F2 in 101..201
  int BumonPassF = 0;

  int RenbanMode = 0;
  int SeirekiMode = 0;  // 0 era dates, 1 Western
  int ZeiMode = 0;      // 0 general, 1 simplified, 2 none
  int NaitoriMode = 0;
  int MaxGyou = 20;
  QDate KaikeiKisyu;
  int CodeLen = 5;
  int DataLock = -1;  // 1 locked, -1 not
  int ViewOnly = 0;
  // The data set may not be changed: locked, or opened for viewing only.
  bool writeLocked() const { return DataLock == 1 || ViewOnly != 0; }
  // What a refused change says while the data set is locked.
  static QString dataLockedText() { return core::OpenDataSet::lockedText(); }

  int SeiriMode = 0;
  int MikessaiMode = 0;
  int ShinnendoMode = 0;

  int Flg999Print = 1;

 private:
  void shiftTaxClasses2019(const QDate& switchDate);

  std::unique_ptr<QTemporaryDir> tempDir_;
  QString programFileRefusal_;
  // Display formats of the print head's date fields, by field name, set by reki.
  QMap<QString, QString> dispHeadFormats_;
  // The data set value last made (see dataSet()).
  mutable std::shared_ptr<const core::OpenDataSet> dataSet_;
  core::LoginKey loginKey_;
  int loginGeneration_ = 0;
  // The access last resolved, and what it was resolved of.
  mutable std::optional<core::Access> access_;
  // Regist values a view-only login chose in this run, by ID.
  QHash<int, QVariantMap> keptRegist_;
  mutable QString accessOf_;
};

// The shared data module (the one constructed); aborts when there is none.
TDM& DM();
// True while a TDM exists.
bool hasDM();
