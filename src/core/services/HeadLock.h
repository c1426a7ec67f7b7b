#pragma once
// Advisory lock files (QLockFile):
//  - HeadLock keeps two users from editing the settings of one data set at the
//    same time: "head.lock" in the data folder, held while a settings screen
//    is open;
//  - InstanceLock keeps one running program per program folder (the programs
//    would share the work file): "program.lock" in the work folder, held while
//    the program runs.
// A lock left by a program that no longer runs on this machine is taken over
// without a word. A lock that is empty or unreadable, or held from another
// machine, may be a leftover of a program that ended there: the refusal then
// asks whether to take it over.

#include <QLockFile>
#include <QString>

namespace core {

class AdvisoryLock {
 public:
  explicit AdvisoryLock(const QString& fileName);
  ~AdvisoryLock();
  AdvisoryLock(const AdvisoryLock&) = delete;
  AdvisoryLock& operator=(const AdvisoryLock&) = delete;

  // Takes the lock without waiting; false when another program holds it.
  bool tryLock();
  bool isLocked() const { return file_.isLocked(); }
  // The lock file was there when this lock was taken: the program that held
  // it ended without letting go (or the user took it over).
  bool wasLeftBehind() const { return leftBehind_; }

  // Who holds the lock when tryLock() failed: a running program of this
  // machine (the lock is certainly in use), or else a holder that cannot be
  // checked from here (another machine, or an empty or unreadable file);
  // holderText then describes it for the take-over question.
  bool heldOnThisMachine(QString* holderText) const;

  // Takes the lock even though another program seems to hold it (after the
  // user agreed). False when it is still in use.
  bool takeOver();

  // tryLock(); when that fails, refusal as a message box when the holder runs
  // on this machine, else questionLead with the take-over question (warning,
  // Yes/No, No by default); Yes takes the lock over. An empty questionLead is
  // the refusal.
  bool acquire(const QString& refusal, const QString& questionLead = QString());

  QString fileName() const { return fileName_; }

 private:
  QString fileName_;
  QLockFile file_;
  bool leftBehind_ = false;
};

class HeadLock : public AdvisoryLock {
 public:
  // dataFolder: the folder of the open data set.
  explicit HeadLock(const QString& dataFolder) : AdvisoryLock(fileName(dataFolder)) {}
  static QString fileName(const QString& dataFolder);
  // "他のユーザーが編集中なので実行できません。"
  static QString inUseText();
};

class InstanceLock : public AdvisoryLock {
 public:
  // workFolder: the program folder's work folder (created when missing).
  explicit InstanceLock(const QString& workFolder);
  static QString fileName(const QString& workFolder);
  // The program is already running on the program folder; the start ends.
  static QString alreadyRunningText(const QString& programFolder);
  // The same, leading the take-over question.
  static QString seemsRunningText(const QString& programFolder);
};

}  // namespace core
