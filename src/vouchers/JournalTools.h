#pragma once
// The maintenance tools of the voucher tools screen that rewrite columns of
// stored journal lines (denpyou1 of 'AAA', every department) or rebuild what
// is learned from them:
//   deleteRange       "伝票削除の実行": a range of voucher numbers deleted;
//   rebuildLearning   "学習箱の再編成": WKTBL0, WKTBL1 and tekiyou of 'WWW'
//                     learned afresh from the journal;
//   setTaxClasses     "一括設定の実行": tax classes of a period set from the chart;
//   changeTaxClass    "一括変更の実行": one tax class replaced by another;
//   removeSubCodes    "補助コードの削除": an account's sub-account codes emptied;
//   reassignCodes     "変換実行" of the code map: account codes replaced.
// Each tool acts on every department's lines: it runs only for a login allowed
// every department (ds.access.allowsAll()), and writes nothing while the data
// set is locked or open for viewing only (vouchers/ToolGate.h; the refusal
// comes before the question). Then it asks its question, parses every input
// before the first write and runs in one transaction. The functions answer
// true when they wrote.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace core {
struct OpenDataSet;
}

namespace vouchers {

// The integer typed into a box; shows the conversion message and answers
// nullopt for a text that is not one.
std::optional<int> integerOf(const QString& text);

class JournalTools {
 public:
  // The modes of "選択": "設　定", "解　除", "すべて解除".
  enum TaxMode { SetClass = 0, ClearClass = 1, ClearAll = 2 };

  // The most rows the rebuild leaves in WKTBL0 (the entry screen keeps fewer).
  static constexpr int RebuildDebitRows = 41;

  // "伝票削除の実行": the vouchers from … to (as typed) of every department.
  static bool deleteRange(const core::OpenDataSet& ds, const QString& from, const QString& to);
  static bool rebuildLearning(const core::OpenDataSet& ds);
  static bool setTaxClasses(const core::OpenDataSet& ds, const QDate& from, const QDate& to,
                            const QString& classFrom, const QString& classTo, TaxMode mode);
  static bool changeTaxClass(const core::OpenDataSet& ds, const QString& oldClass,
                             const QString& newClass);
  // name: the account's name shown beside the code box (for the question).
  static bool removeSubCodes(const core::OpenDataSet& ds, const QString& code, const QString& name);
  // The refusal of an account chosen for removeSubCodes, or empty when it may
  // be chosen.
  static QString refusalOfChosen(const QString& code);

  // The code map Conv$$ of 'WWW' (OldCode primary key, NewCode), made empty.
  static void makeCodeMap();
  // Replaces debit and credit codes by the map, each side once (A → B and
  // B → C move A to B only); sub-account codes stay.
  static bool reassignCodes(const core::OpenDataSet& ds);
};
}  // namespace vouchers
