/*
 * AdvisoryLock wraps a QLockFile whose stale time is zero, so age alone never frees a lock.
 * acquire first calls tryLock; when that fails, heldOnThisMachine reads the holder's pid and host
 * to choose between a plain refusal and a take-over question, and takeOver removes the file and
 * retries. HeadLock and InstanceLock add nothing but the file name inside their folder and their
 * message texts.
 */
#include "core/services/HeadLock.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "core/services/Ui.h"

namespace core {

AdvisoryLock::AdvisoryLock(const QString& fileName) : fileName_(fileName), file_(fileName) {
  // Never stale by age: a settings screen may stay open for hours.
  file_.setStaleLockTime(0);
}

AdvisoryLock::~AdvisoryLock() {
  if (file_.isLocked()) file_.unlock();
}

// Existence is read before tryLock because a successful tryLock creates the file; a file that was
// already there and could still be taken was left behind by its holder.
bool AdvisoryLock::tryLock() {
  // Already held by this object: true at once, leaving leftBehind_ as the first successful call
  // set it.
  if (file_.isLocked()) return true;
  const bool existed = QFileInfo::exists(fileName_);
  if (!file_.tryLock(0)) return false;
  leftBehind_ = existed;
  return true;
}

// acquire calls this only after tryLock failed. getLockInfo fails on an empty or unreadable file,
// which gives false and a text naming the file; a host equal to this machine's means a live holder
// here.
bool AdvisoryLock::heldOnThisMachine(QString* holderText) const {
  qint64 pid = 0;
  QString host;
  QString application;
  if (!file_.getLockInfo(&pid, &host, &application)) {
    if (holderText)
      *holderText = QStringLiteral("ロックファイル「%1」は、空か読み取れないファイルです。")
                        .arg(QDir::toNativeSeparators(fileName_));
    return false;
  }
  if (host == QSysInfo::machineHostName()) return true;
  if (holderText)
    *holderText = QStringLiteral("ロックファイル「%1」は、別のコンピュータ（%2）のものです。")
                      .arg(QDir::toNativeSeparators(fileName_), host);
  return false;
}

bool AdvisoryLock::takeOver() {
  if (tryLock()) return true;
  // removeStaleLockFile forces the file away whatever its age; the second tryLock can still fail
  // when the file cannot be removed or another program takes it first.
  file_.removeStaleLockFile();
  return tryLock();
}

bool AdvisoryLock::acquire(const QString& refusal, const QString& questionLead) {
  if (tryLock()) return true;
  QString holder;
  // A holder on this machine is refused outright, without offering a take-over.
  if (heldOnThisMachine(&holder)) {
    ui().information(refusal);
    return false;
  }
  // Taking a lock over may let two users write: No is the default.
  if (!confirmed(ui().ask(
          {(questionLead.isEmpty() ? refusal : questionLead) + QStringLiteral("\n\n") + holder +
               QStringLiteral("\nそのコンピュータで会計ソフトが正常に終了しなかったときに残ったもの"
                              "であれば、ロックを引き継いで実行できます。\n"
                              "他のユーザーが使用中でないことを確かめてください。\n"
                              "ロックを引き継ぎますか。"),
           QuestionIcon::Warning, Buttons::YesNo, Question::keepsData(Buttons::YesNo)})))
    return false;
  // Even after Yes the take-over may fail, for example when another program took the lock in
  // between; the refusal is then shown.
  if (takeOver()) return true;
  ui().information(refusal);
  return false;
}

QString HeadLock::fileName(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("head.lock"));
}

QString HeadLock::inUseText() {
  return QStringLiteral("他のユーザーが編集中なので実行できません。");
}

// The folder is made after the base constructor has run; QLockFile touches the disk only at
// tryLock, so the folder exists in time.
InstanceLock::InstanceLock(const QString& workFolder) : AdvisoryLock(fileName(workFolder)) {
  QDir().mkpath(workFolder);
}

QString InstanceLock::fileName(const QString& workFolder) {
  return QDir(workFolder).filePath(QStringLiteral("program.lock"));
}

QString InstanceLock::alreadyRunningText(const QString& programFolder) {
  return QStringLiteral("会計ソフトは、このフォルダ「%1」で既に起動していますので、終了します。")
      .arg(QDir::toNativeSeparators(programFolder));
}

QString InstanceLock::seemsRunningText(const QString& programFolder) {
  return QStringLiteral("会計ソフトは、このフォルダ「%1」で既に起動しているようです。")
      .arg(QDir::toNativeSeparators(programFolder));
}

}  // namespace core
