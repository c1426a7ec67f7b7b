#pragma once
// The backup of the open data set (screen TdataBackUpB): the whole data folder,
// with its name, copied into a backup folder below the root chosen by the
// user, either in a new sub-folder named by the date and time (mode 0) or over
// the previous copy (mode 1). Root and mode are installation settings
// (HeadM.PathName2 and PM13).

#include <QDateTime>
#include <QString>
#include <functional>

namespace core {

class DataBackup {
 public:
  enum Mode { TimeStamped = 0, Overwrite = 1 };

  // Copies the folder source, with its name, into destination; true when every
  // file was copied (CopyFolder normally; tests inject failures).
  using Copier = std::function<bool(const QString& source, const QString& destination)>;

  // The data folder dataPath of the open data set (a relative one lies in the
  // program folder homeDir).
  DataBackup(const QString& homeDir, const QString& dataPath);

  // HeadM.PathName2 (an empty one becomes defaultRoot()) and HeadM.PM13.
  QString storedRoot() const;
  int storedMode() const;
  // Written on every close of the screen.
  void store(const QString& root, int mode);

  // "C:\会計保存" on Windows, the folder "会計保存" in the home folder elsewhere.
  static QString defaultRoot();

  // The folder the copy goes into: the root ("C:\" on Windows, "/" elsewhere
  // when empty) with a separator, then in mode 0 the time formatted
  // "yyyy年MM月dd日HH時mm分".
  static QString destination(const QString& root, int mode, const QDateTime& now);

  // The data folder of the open data set (absolute, without a trailing separator).
  QString source() const;

  // The refusal of a root or destination, "" when the copy may start: a root
  // of fewer than 2 characters, a destination of fewer than 2, a drive letter
  // and colon without a separator after them (Windows), and a destination
  // inside the data folder itself.
  QString destinationProblem(const QString& root, const QString& destination) const;

  // Copies the data folder into destination (a relative one lies in the
  // program folder). True only when the copier succeeded and the copied
  // database exists and passes the integrity check.
  bool run(const QString& destination) const;
  // The message of a run into destination that failed: "保存先が正しくありません。",
  // then the cause and the folder or file that could not be written when the
  // copy or the destination tells it (read-only, no space left).
  QString failureText(const QString& destination) const;

  Copier copier;

 private:
  QString absolute(const QString& folder) const;
  QString homeDir_;
  QString dataPath_;
};

}  // namespace core
