#pragma once
// The rules behind the two data-folder dialogs: `TDataPath` (type or browse a
// folder; a new one is created, an existing one verified) and `TPathRec` (the
// list of fiscal years and their folders in `PathRec`).
//
// Both store `HeadM`.`PathName1` only after every check has passed, and then
// name the folder chosen, which the dialog makes the shared data module's
// `DataPathName`; a refused folder leaves both as they were.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/session/Access.h"

namespace core {

enum class FolderChooser { DataPath, PathRec };

// Checks an existing folder chosen as data folder, with the refusals' messages:
// it must hold a data set (`head`); an old `head` is marked current (TDataPath
// asks first, and No stops silently); the edition stamp in `head`.`PassWord`
// must be this edition's (an empty one is stamped; the former edition's is
// re-stamped by TDataPath and refused by TPathRec). True when accepted.
// A folder a new-year roll-over left unfinished is refused first
// (unfinishedYearText()).
bool acceptDataFolder(const QString& absoluteFolder, FolderChooser who);
QString unfinishedYearText();

class DataPathLogic {
 public:
  // homeDir: the program folder, where a relative folder name lies. With a
  // view-only access nothing is stored: activate() only shows the example and
  // execute() is refused with Access::viewOnlyText().
  explicit DataPathLogic(const QString& homeDir, core::Access access = {})
      : homeDir_(homeDir), access_(std::move(access)) {}

  // The examples' year: this year, last year in January and February.
  static int exampleYear(const QDate& today);
  // "(例１) 2024/", "(例２) <drive or home>/2024/", the network example.
  static QStringList examples(int year, const QString& computer);

  // On activation: an empty `PathName1` becomes the example year + separator
  // and is stored. Returns the text for the edit box.
  QString activate();
  // The name to put in the edit box for a folder chosen in the folder browser.
  QString browsed(const QString& chosen) const;
  // "実　行". True when the dialog closes: the folder is stored in
  // `PathName1` and chosen() names it. An empty text empties `PathName1` and
  // stops silently.
  bool execute(const QString& text);
  // The stored folder name, shown again after a refusal.
  QString stored() const;
  // The folder name the last execute() stored; empty when it did not close
  // the dialog.
  QString chosen() const { return chosen_; }

 private:
  QString homeDir_;
  core::Access access_;
  QString chosen_;
};

// The fiscal-year list `PathRec` of the program folder (db::HM).
struct PathRecRow {
  int No = 0;
  QString year;  // 会計年度
  QString path;  // データパス名
};

class PathRecList {
 public:
  // homeDir: the program folder, where a relative folder name lies.
  explicit PathRecList(const QString& homeDir) : homeDir_(homeDir) {}

  // Creates `PathRec` when missing.
  static void ensureTable();
  static QList<PathRecRow> rows();  // in `No` order
  // The row to start on: the one whose データパス名 equals dataFolder (the
  // open data folder's name), else the last; -1 on an empty list.
  static int initialRow(const QList<PathRecRow>& rows, const QString& dataFolder);
  // "追　　加": a row numbered last + 1 (1 on an empty list). Returns its No.
  static int add();
  static void remove(int no);
  static void setYear(int no, const QString& text);
  // The 会計年度 of a year made from a folder typed as folderText: the text
  // followed by " 年度会計". A text too long for the column (50 bytes as
  // stored) is shortened in the middle ("…"), so that its start, its end
  // (the year) and the suffix are kept.
  static QString yearLabel(const QString& folderText);
  // A folder name too long to be stored whole is refused with its message
  // (false); the row keeps what it held.
  static bool setPath(int no, const QString& text);
  // The data folder `stored` (as PathName1 holds it) made a year of the list
  // when no row names that folder yet: a row numbered last + 1, its year the
  // folder's name followed by " 年度会計". True when a row was added.
  bool enter(const QString& stored) const;

  // "選　　択" on a row's folder name. True when the dialog closes: the
  // folder is stored in `PathName1` and chosen() names it.
  bool select(const QString& path);
  // The folder name the last select() stored; empty when it did not close
  // the dialog.
  QString chosen() const { return chosen_; }

 private:
  QString homeDir_;
  QString chosen_;
};

}  // namespace core
