#pragma once
// The journal lines of a set of ledgers (account ledgers, or sub-account
// ledgers), read in one pass and sorted per ledger as the ledger lists them:
// by date, voucher number, line number and department (ORDER BY hizuke, SNo,
// Sub_No, FlgT; an empty value first).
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
// One ledger read from the data set may be taken as it is read (AsRead): the
// data set is read in ranges of rows on worker threads, and lineAt() gives the
// ledger's lines in its order as far as the ranges read so far tell, while
// later ranges are still being read. Each range taken is sorted and merged
// into the lines taken before (the ranges read ahead are taken early, so that
// a voucher entered a little late finds its place before it is asked for).
// A line read later that comes before lines already asked for moves them:
// changedFrom() tells from which place the lines must be asked again. Where
// that work would grow beyond the lines asked so far (a journal in no order),
// every line is read and sorted at once. After the last line, linesOf(0)
// lists every line as a journal read whole would.
//
// Throws db::DbError.

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/journal/WorkJournal.h"
#include "platform/text/TextMap.h"

namespace books {

// One line of the work journal as a ledger reads it (kept small: a ledger may
// hold a third of a large journal). Texts are UTF-8; a NULL code reads as "".
class JournalLine {
 public:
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
  enum Number : std::uint8_t {
    SubNo,
    Lkingaku,
    Rkingaku,
    LflgS,
    RflgS,
    FlgT,
    FlgU,
    FlgV,
    kNumbers
  };

  qint64 sNo = 0;

  std::string_view text(TextField f) const {
    const std::uint16_t begin = f == 0 ? 0 : end_[f - 1];
    return std::string_view(buffer_).substr(begin, std::size_t(end_[f] - begin));
  }
  void setTexts(const std::string_view (&texts)[kTexts]);
  bool textNull(TextField f) const { return (nulls_ & (1u << (int(kNumbers) + int(f)))) != 0; }
  void setTextNull(TextField f) { nulls_ |= std::uint32_t(1u << (int(kNumbers) + int(f))); }

  std::optional<qint64> value(Number n) const {
    if (nulls_ & (1u << n)) return std::nullopt;
    return number_[n];
  }
  void set(Number n, std::optional<qint64> v) {
    number_[n] = v.value_or(0);
    if (v)
      nulls_ &= ~std::uint32_t(1u << n);
    else
      nulls_ |= std::uint32_t(1u << n);
  }

  std::optional<qint64> subNo() const { return value(SubNo); }
  std::optional<qint64> lkingaku() const { return value(Lkingaku); }
  std::optional<qint64> rkingaku() const { return value(Rkingaku); }
  std::optional<qint64> lflgS() const { return value(LflgS); }
  std::optional<qint64> rflgS() const { return value(RflgS); }
  std::optional<qint64> flgT() const { return value(FlgT); }
  std::optional<qint64> flgU() const { return value(FlgU); }
  std::optional<qint64> flgV() const { return value(FlgV); }
  bool lcodeNull() const { return textNull(Lcode); }
  bool rcodeNull() const { return textNull(Rcode); }
  bool lhcodeNull() const { return textNull(LHcode); }
  bool rhcodeNull() const { return textNull(RHcode); }

  // As read: FlgT stored as 0 (an apportioned line), FlgW neither NULL nor 0.
  bool apportioned = false;
  bool internal = false;

 private:
  std::string buffer_;
  qint64 number_[kNumbers] = {};
  std::uint32_t nulls_ = 0;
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
  enum class Reading { Whole, AsRead };
  static constexpr std::size_t kNoChange = std::size_t(-1);

  LedgerJournal(const std::vector<LedgerKey>& ledgers, bool subAccounts, const LineFilter& filter,
                Reading reading = Reading::Whole);
  ~LedgerJournal();
  LedgerJournal(const LedgerJournal&) = delete;
  LedgerJournal& operator=(const LedgerJournal&) = delete;

  // The lines of ledger i (in the order the ledgers were given), sorted; while
  // taken as read, those taken so far.
  const std::vector<const JournalLine*>& linesOf(std::size_t ledger) const { return of_[ledger]; }

  // True when the lines were read from the data set (the work journal pending).
  bool fromDataSet() const { return fromDataSet_; }

  // True when the lines are taken as read (AsRead asked of one ledger of a
  // large data set while the work journal is pending): lineAt(), changedFrom()
  // and finish() give them, on one thread at a time (not necessarily the
  // constructor's).
  bool asRead() const { return stream_ != nullptr; }
  // The line at a place of the ledger's order as far as the lines read so far
  // tell, reading on while it is not read yet; null past the last line.
  // Throws db::DbError when a worker could not read the data set.
  const JournalLine* lineAt(std::size_t place);
  // The first place among those asked for whose line has changed since the
  // last call (lines read later came before it), or kNoChange.
  std::size_t changedFrom();
  // Reads what is left (more threads joining the reading where the machine
  // has processors to spare) and sorts; throws db::DbError.
  void finish();
  // For tests: whether ranges read ahead are taken before their lines are
  // asked for (on by default); off, a range is taken once a line of it is
  // asked for, and a line read late moves lines asked for already.
  static void setReadAhead(bool on);
  // Lets every line go (none is used after; linesOf() lists none).
  void release();

 private:
  struct Stream;
  static bool before(const JournalLine* x, const JournalLine* y);
  void sortLines();
  void takeLines(std::vector<JournalLine>& part);
  bool takeChunk();
  void takeReady();
  void place(std::size_t oldEnd);
  int ledgerOf(std::string_view code, std::string_view hojo) const;
  template <class Row>
  bool wanted(const Row& r) const;
  void assign(const JournalLine& line);
  QString accountCondition() const;
  void readPending(const core::WorkJournal::Pending& p, Reading reading);
  bool startStream(const QString& file, const QString& sql);
  void readWorkJournal();

  bool subAccounts_;
  LineFilter filter_;
  std::vector<LedgerKey> codes_;
  std::vector<std::string> keys_;
  textmap::TextMap<int> index_;
  std::vector<std::vector<const JournalLine*>> of_;
  // The lines, in parts as read; pointers to them stay valid.
  std::vector<std::vector<JournalLine>> parts_;
  std::deque<JournalLine> shares_;
  std::unique_ptr<core::WorkJournal::ShareCalculator> shareCalculator_;
  std::unique_ptr<Stream> stream_;
  bool fromDataSet_ = false;
};

}  // namespace books
