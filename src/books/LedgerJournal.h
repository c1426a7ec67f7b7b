#pragma once
// The journal lines of a set of ledgers (account ledgers, or sub-account
// ledgers), read in one pass and sorted per ledger as the ledger lists them:
// by date, voucher number, line number and department (ORDER BY "hizuke",
// "SNo", "Sub_No", "FlgT"; an empty value first).
//
// The lines are the work journal's: those of the period (a date stored as
// text from `from` to `to`), without the accumulation rows of a summary
// department (FlgT 0) when `summary`, without internal transactions (FlgW not
// empty and not 0) when `internalOut`. While the work journal is pending (the
// trial balance leaves it to be built when first read, see WorkJournal), they
// are read from the data set itself as the build would copy and split them:
// the department's own lines as stored, each apportioned line's shares with
// the department, the share's amounts and FlgW 0 where split by ratios. The
// data set is read on worker threads where that pays (db::ParallelScan); the
// work journal stays pending. Otherwise the work journal is built if need be
// and read: one ledger through the indexes by account (made the first time),
// several in one pass.
//
// Throws db::DbError.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/WorkJournal.h"

namespace ledger {

// One line of the work journal as a ledger reads it. Texts are UTF-8; an
// empty code or text may stand for NULL (see the *Null flags where it matters).
struct JournalLine {
  enum TextField : std::uint8_t {
    Hizuke,
    Lcode,
    Rcode,
    LHcode,
    RHcode,
    Tekiyou1,
    Tekiyou2,
    kTexts
  };
  qint64 sNo = 0;
  std::optional<qint64> subNo, lkingaku, rkingaku, lflgS, rflgS, flgT, flgU, flgV;
  bool lcodeNull = true, rcodeNull = true, lhcodeNull = true, rhcodeNull = true;

  std::string_view text(TextField f) const {
    const std::uint16_t begin = f == 0 ? 0 : end_[f - 1];
    return std::string_view(buffer_).substr(begin, std::size_t(end_[f] - begin));
  }
  void setTexts(const std::string_view (&texts)[kTexts]);

 private:
  std::string buffer_;
  std::uint16_t end_[kTexts] = {};
};

struct LedgerKey {
  QString code;
  QString hojo;  // sub-account ledgers
};

struct LineFilter {
  QString from, to;  // the period as stored (ISO dates)
  bool summary = false;
  bool internalOut = false;
};

class LedgerJournal {
 public:
  LedgerJournal(const std::vector<LedgerKey>& ledgers, bool subAccounts, const LineFilter& filter);

  // The lines of ledger i (in the order the ledgers were given), sorted.
  std::vector<const JournalLine*> linesOf(std::size_t ledger) const;

  // True when the lines were read from the data set (the work journal pending).
  bool fromDataSet() const { return fromDataSet_; }

 private:
  struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  int ledgerOf(std::string_view code, std::string_view hojo) const;
  template <class Row>
  bool wanted(const Row& r) const;
  void keep(JournalLine&& line);
  void assign(std::size_t line);
  void readPending(const WorkJournal::Pending& p);
  void readWorkJournal();

  bool subAccounts_;
  LineFilter filter_;
  std::vector<LedgerKey> codes_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, int, ViewHash, std::equal_to<>> index_;
  std::vector<std::vector<std::uint32_t>> of_;
  std::vector<JournalLine> lines_;
  bool fromDataSet_ = false;
};

}  // namespace ledger
