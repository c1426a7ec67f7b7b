#pragma once
// The rules of the chart-of-accounts editor (Tkamoku) without its window:
// where the chart lives (the data set, or a template folder), the option of
// department-specific sub-account names, the checks before an account row is
// written or deleted, the row colours and tax-class legends, and the CSV
// exchange of the chart folder.
//
// A locked data set is never written: every writing operation here refuses
// with lockedMessage().

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace masters {

class ChartEditor {
 public:
  // chartConnection: 'AAA', or in template mode a connection on the template
  // folder's database; chartFolder: the folder the CSV files are exchanged in
  // (with its trailing separator); locked: the data set is locked (a template
  // chart is refused then too), as it was when the editor opened; viewOnly:
  // the login is view-only (refused as when locked, with its own message).
  ChartEditor(const QString& chartConnection, const QString& chartFolder, bool templateMode,
              bool locked, bool viewOnly = false);

  const QString& connection() const { return connection_; }
  const QString& folder() const { return folder_; }
  bool templateMode() const { return templateMode_; }
  bool locked() const { return locked_; }
  bool viewOnly() const { return viewOnly_; }
  // What a refused change says: the lock's text, or the view-only login's.
  QString refusalText() const;

  // Option row Regist 151, field P2: 0 "する", 1 "しない" (the default, also for
  // an empty P2 or a missing row).
  static constexpr int kOptionRow = 151;
  static int readDepartmentNames();
  static void writeDepartmentNames(int value);

  // Checks before writing or deleting an account row; the refusal message, or
  // "" when allowed. An account used by journal lines keeps its code: the
  // code-change dialog moves the lines with it. (Template charts are not the
  // data set's: their codes are free.)
  QString refusalToDelete(const QString& code) const;
  QString refusalToChangeCode(const QString& oldCode, const QString& newCode) const;
  static QString refusalOfCode(const QString& code);
  // FlgD ("補助科目") of the account `code` about to take `FlgD`: anything but 1
  // drops the account's sub-accounts with every department's row when the
  // editor closes, refused while journal lines, opening balances or budgets
  // use one of them (SubAccounts::refusalToDropAll).
  QString refusalToChangeSubAccountFlag(const QString& code, const QVariant& FlgD) const;
  // FlgF (tax class) accepts 0 to 15.
  static QString refusalOfTaxClass(const QVariant& value);
  bool usedByJournal(const QString& code) const;

  // An account name as written when the user edits it: the blanks it starts
  // with (full-width "　" or half-width) show the account's level in the chart
  // and in every print of it. Typed text that starts with blanks of its own sets
  // the level anew; otherwise the stored name's leading blanks are put back in
  // front of it, so replacing the whole name keeps the level. An emptied name
  // stays empty.
  static QString keepLevelIndent(const QString& stored, const QString& typed);

  // Text colour of a grid row: blue for FlgG 11 or 920, red for FlgD 1 (blue
  // wins), none otherwise.
  static std::optional<QColor> rowColour(const QVariant& FlgD, const QVariant& FlgG);

  // The tax-class legend for head.PM3 (0 general, 1 simplified, else none).
  static QStringList taxLegend(int PM3);
  // The fixed help lines beside the grid.
  static QStringList helpLines();

  // CSV exchange in the chart folder. The fund-flow lines (kamoku2) belong to
  // the data set: in template mode they are neither written nor read. Imports
  // empty the tables and refill them, all or nothing; a missing file leaves its
  // table as it was. Failures are shown and end the handler silently.
  void exportChart() const;
  void importChart() const;
  void exportSubAccounts() const;
  void importSubAccounts() const;

  static QString lockedMessage();
  static QString notInputAccountMessage();
  static QString hiddenPanelWarning();

 private:
  void refuseWhenLocked() const;

  QString connection_;
  QString folder_;
  bool templateMode_;
  bool locked_;
  bool viewOnly_;
};

}  // namespace masters
