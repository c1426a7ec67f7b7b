#pragma once
// The new-fiscal-year roll-over: the open data folder is copied into a new
// folder, the copy becomes the open data set, every department's balances and
// budgets are carried into the new year there, the closing year's vouchers are
// removed and the rest numbered again, the fiscal-year start moves on one year
// and the new folder joins the fiscal-year list. The closing year's folder is
// never written.
//
// The new folder becomes the remembered data folder (HeadM.PathName1) and
// enters PathRec only after every step has succeeded; on any failure the old
// data set is bound again and the folder this run created is removed.

#include <QDate>
#include <QString>
#include <functional>

class TDM;

class NewYearRollover {
 public:
  explicit NewYearRollover(TDM& dm) : dm_(dm) {}

  // The proposed boundary: the last day of the fiscal year of head.会計期首.
  QDate proposedBoundary() const;

  // Called once per department with its number and the count of departments.
  std::function<void(int department, int count)> progress;

  // "実    行": asks, checks the folder text and the boundary, and rolls over.
  // True when the new year is open. Messages go through the UI service.
  bool run(const QString& newFolderText, const QDate& boundary);

  // The folder a typed text names: relative to the program folder (the
  // current directory), with a trailing separator. Empty when the text is not
  // a folder name (empty, or holding a character folder names cannot hold).
  static QString folderOf(const QString& text);

  // Messages.
  static QString confirmText();
  static QString badNameText();
  static QString existsText();
  static QString badDateText();

 private:
  void rollForward(const QString& newFolder, const QDate& boundary, const QString& yearText);

  TDM& dm_;
};
