#pragma once
// The new-fiscal-year roll-over: the open data folder is copied into a new
// folder, the copy becomes the open data set, every department's balances and
// budgets are carried into the new year there, the total row's opening
// balances become the sums of the input departments', the closing year's
// vouchers are removed and the rest numbered again, the fiscal-year start
// moves on one year and the new folder joins the fiscal-year list. The closing
// year's folder and program.db are never written until the new year is done.
//
// The new year is built in a working folder of its own beside the new folder
// (see core/session/UnfinishedYear.h); it takes the new folder's name by one rename
// only when it is complete and checked, and then enters PathRec and
// HeadM.PathName1, stored relative to the program folder when it lies inside
// it. On any failure the old data set is bound again and nothing of the new
// year stays; a run killed midway leaves nothing that is listed or opened as
// a year, and the next roll-over or the next start removes what it left.

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

#include "core/session/OpenDataSet.h"

class TCalc1;

namespace masters {

class NewYearRollover {
 public:
  // The shared data module's side of the run, which the screen hands in
  // (masters/screens/RolloverModule.h): binding a data folder is the module's
  // own operation. The year-end steps take the run's scope; the module is
  // still told the department and modes of the run, so that it is left after
  // the run as the run leaves it (the last department carried, new-year mode
  // off).
  class Module {
   public:
    virtual ~Module() = default;
    // The module's data folder becomes `folder` (as stored) and the data and
    // work folders are bound again. Throws when a folder cannot be bound.
    virtual void bindDataFolder(const QString& folder) = 0;
    // The module's lock (DataLock): the new year is unlocked, a stopped run
    // gives the closing year's lock back.
    virtual void setLocked(bool locked) = 0;
    // The year-end run begins on the copied data set: its voucher numbering
    // (RenbanMode) and count of BUMON rows (BumonCount), every department
    // carried as an input department (BumonMode 1), new-year mode on.
    virtual void beginYearEnd(int renbanMode, int bumonCount) = 0;
    // Department d is carried next: the current department, with adjusting
    // and unsettled vouchers included.
    virtual void enterDepartment(int d) = 0;
    // The year-end run is over (new-year mode off).
    virtual void endYearEnd() = 0;
    // The new year's data set starts its fiscal year on `start` (KaikeiKisyu).
    virtual void setFiscalStart(const QDate& start) = 0;
    // The journal and ledger module the year-end steps run on.
    virtual TCalc1& ledgers() = 0;
  };

  // dataSet: the closing year as opened (program and data folder, lock);
  // module: the shared data module's side (see Module).
  NewYearRollover(core::OpenDataSet dataSet, std::unique_ptr<Module> module);

  // How a run ended.
  enum class Outcome {
    Done,     // the new year is open
    Refused,  // the folder name or the boundary was refused: the dialog stays
    Stopped   // not confirmed, or failed (its message shown): the old year is open
  };

  // The proposed boundary: the last day of the fiscal year of head.会計期首.
  QDate proposedBoundary() const;
  // The proposed name of the new folder (see nextFolderName).
  QString proposedFolder() const;
  // The name proposed for the year after the one stored as `current` whose
  // fiscal year starts in `year`: the current name without its trailing
  // separator and with the last occurrence of that year in its last folder
  // name replaced by the next year ("2023/" → "2024", "D:\会計\2023nen\" →
  // "D:\会計\2024nen"); a name without that year gives the next year alone.
  static QString nextFolderName(const QString& current, int year);

  // Called once per department with its number and the count of departments.
  std::function<void(int department, int count)> progress;

  // "実    行": checks the folder text and the boundary, asks, and rolls over.
  // Messages go through the UI service; a finished run says so.
  Outcome run(const QString& newFolderText, const QDate& boundary);

  // The folder a typed text names, absolute, with a trailing separator; a
  // relative name lies in the program folder. Empty when the text is not a
  // folder name (empty, or holding a character folder names cannot hold).
  QString folderOf(const QString& text) const;

  // Messages.
  static QString confirmText();
  static QString badNameText();
  static QString existsText();
  static QString badDateText();
  static QString doneText();

 private:
  void rollForward(const QString& folder, const QDate& boundary);
  // The rolled-over data set is sound and in its new year.
  void check(const QDate& newStart);

  core::OpenDataSet ds_;
  std::unique_ptr<Module> module_;
};

}  // namespace masters
