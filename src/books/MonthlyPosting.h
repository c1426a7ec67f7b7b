#pragma once
// The monthly totals: the account table Mtukibetu and the fund-flow table
// Mtukibetu2 ('WWW', one column per month from position 18, then 計) rebuilt
// from the work journal for the period of a computation's scope. The screen runs
// post() (the account table), post2() (the fund-flow lines) and zero() (the
// clean-up of the account table), in that order, at its opening and at each
// change of its display options.
//
// Each line moves what it moves on the trial balance, in its month: its two
// accounts, the rows its sub-account redirects to, the mirror rows of the
// balance sheet (FlgG 12, 13, 14) and the linked income and expenditure rows
// (FlgH); the rows the trial balance derives from others (FlgG 152, 153, the
// total row 88888) are formed the same way. So the cumulative view's last
// month is the trial balance's closing balance and the movement view's months
// add up to its movement.
//
// The work journal is read once; both tables are summed in memory and each is
// written in one pass, in a transaction of its own. A sub-account code out of
// range stops the account posting with its message and nothing is written.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/Scope.h"
#include "platform/text/TextMap.h"

namespace books::monthly {

enum Mode { Movement = 0, Cumulative = 1 };

// Month count of a period: N = Em − Sm + 1, Em raised by 12 when below Sm.
int monthCount(const QDate& S, const QDate& E);
// Index (0 … N−1) of the month column of a date within the period starting on S.
int monthIndex(const QDate& S, const QDate& date);

using Cell = std::optional<qint64>;  // stored units; empty = no amount

QString subAccountText();
QString monthCountText();

class Posting {
 public:
  // For the scope's department, period and adjusting (seiri) and unsettled
  // (mikessai) options; reads the month columns of Mtukibetu.
  explicit Posting(const core::Scope& scope);

  // Account table (refilled from the department's chart first). False after
  // the sub-account message or a month count that does not fit the tables;
  // nothing is posted then.
  bool post(Mode mode, bool withCarry);
  // Fund-flow table, after post().
  void post2(Mode mode);
  // Empty month and 計 cells of the account table become 0, then heading rows
  // (FlgA empty or 9) lose them.
  static void zero();

  // The whole chain of the screen: post, post2 and zero; false when the
  // account posting stopped (the tables then hold their base rows).
  bool run(Mode mode, bool withCarry);

  int months() const { return n_; }

  // A journal line as both postings read it (codes UTF-8).
  struct Line {
    const std::string& lcode;
    const std::string& rcode;
    const std::string& lh;
    const std::string& rh;
    qint64 l = 0, r = 0;
  };

 private:
  // A line as kept: its four codes by their place in codes_. A journal holds
  // few distinct codes, and a million lines of four texts each take memory
  // that costs more to fill than the journal does to read.
  struct StoredLine {
    std::uint32_t lcode, rcode, lh, rh;
    qint64 l, r;
  };

  void readJournal();
  std::uint32_t codeOf(std::string_view text);
  Line journalLine(std::size_t i) const {
    const StoredLine& s = lines_[i];
    return {codes_[s.lcode], codes_[s.rcode], codes_[s.lh], codes_[s.rh], s.l, s.r};
  }
  int column(const QDate& date) const;  // -1 when outside the period or excluded

  core::Scope scope_;
  QDate S_, E_;
  int n_ = 0;
  QStringList monthColumns_;
  bool journalRead_ = false;
  std::vector<StoredLine> lines_;  // in key order, lines of input departments within the period
  std::vector<int> lineColumn_;
  std::vector<std::string> codes_;
  textmap::TextMap<std::uint32_t> codeIds_;
  // The account table's month values of each code after the posting, before
  // the cumulative step (the funds line of the fund-flow table reads them).
  std::vector<std::pair<int, std::vector<Cell>>> fundsRows_;  // FlgH, months
};

}  // namespace books::monthly
