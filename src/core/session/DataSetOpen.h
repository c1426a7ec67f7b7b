#pragma once
// Opening a data set: binds the data folder ('AAA') and the work folder
// ('WWW'), upgrades an old data set after asking, creates and upgrades the
// tables, gives a new data set its fiscal year, loads the departments' flags
// and the per-data-set settings, converts old data once (the 2019 tax classes,
// ratios in percent) and reads the data lock.
//
// Start-up and every menu action that changes the data folder or its structure
// call open(). A failure shows its message and ends the program: open() then
// leaves through endProgram() (a SilentAbort), so callers run it inside their
// handler (runHandler) and do nothing further. A data file that cannot be used
// leaves with DataFolderRefused instead, before anything is bound to it.

#include <QString>

#include "core/services/SilentAbort.h"
#include "core/session/OpeningCheck.h"

class TDM;

namespace core {

// The data folder's file cannot be used (empty, damaged, not a data file of
// this program, or holding triggers or views): its message has been shown and
// nothing was written to it. The caller offers the data-folder dialog.
struct DataFolderRefused : SilentAbort {};

// What the main window shows after an opening.
struct OpenedDataSet {
  // "データパス名【" + data folder + "】": the window caption and `LabelPath`.
  QString caption;
  // The data set is locked: `LabelLock` shows lockText and the "データロック"
  // entry is hidden; otherwise `LabelLock` is hidden and the entry shown.
  bool locked = false;
  QString lockText;
};

class DataSetOpener {
 public:
  explicit DataSetOpener(TDM& dm) : dm_(dm) {}

  // Opens the data set of dm.DataPathName (a relative name lies in dm.HomeDir).
  OpenedDataSet open();

  // Starts the checks of the data folder HeadM names and of the work folder,
  // which open() takes when nothing has changed by then (OpeningCheck.h): the
  // start-up calls it before the login. Checks only; nothing is opened.
  void checkAhead();

  // Messages of the failures that end the program: any step ("予期しないエラー…",
  // a line break, "もう一度起動してください。"), table creation ("…(Make AAA)",
  // "…(Make WWW)") and a data set that cannot be used ("データのバージョンが…").
  // A failing step's message is followed by a line naming its cause and the
  // folder or file when they are known (read-only, no space, in use:
  // WriteFailure.h).
  static QString unexpectedErrorText();
  static QString makeTablesErrorText(const QString& database);
  static QString oldVersionText();
  // Refusals of a data folder that cannot be used, each followed by the line
  // naming its cause (OpenFailure.h); the data-folder dialog follows them.
  static QString refusedText(const QString& folder);
  static QString notCreatedText(const QString& folder);
  static QString tooLongText(const QString& folder);

  // Tests: the page limit of the file a new data set is made in (0: none), so
  // that making it fails as on a full disk (SQLite's "database or disk is full").
  static void setNewFilePageLimit(int pages);

 private:
  QString dataFile() const;  // the data folder's database file
  QString workFile() const;  // the work folder's
  core::OpeningDepths depths() const;
  QString workFolderOfHome() const;
  void bindDataFolder();
  void createDataSet(const QString& folder);
  [[noreturn]] void refuseWithCause(const QString& text, const QString& engineMessage);
  template <typename F>
  void dataStep(const QString& failureText, const QStringList& files, F&& body);
  void upgradeOldDataSet();
  void initialiseHead();
  void loadDepartments();
  void readLock(OpenedDataSet& result);

  [[noreturn]] static void fail(const QString& message);
  [[noreturn]] void refuseOldVersion();

  TDM& dm_;
  QString workSetAside_;  // the damaged work file set aside by this opening
};

}  // namespace core
