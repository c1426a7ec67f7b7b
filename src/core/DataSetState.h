#pragma once
// The program-wide values that opening a data set and choosing a data folder
// read and write.

#include <QDate>
#include <QString>
#include <array>

struct DataSetState {
  QString HomeDir;  // program folder, trailing separator
  QString
      DataPathName;  // data folder as stored (relative to HomeDir or absolute), trailing separator
  QString WorkDir;   // HomeDir + "WKData/"
  int RenbanMode = 0;
  int SeirekiMode = 0;
  int CodeLen = 5;
  QDate KaikeiKisyu;
  std::array<int, 202> BumonF1Tbl{};  // F1 in slots 0..100, F2 in 101..201
  int BumonCount = 0;
  int CurBumonCode = -1;
  int DataLock = -1;
  int SeiriMode = 0;
  int MikessaiMode = 0;
};
