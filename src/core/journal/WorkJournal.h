#pragma once
// The work journal (denpyou1 of 'WWW'): the current department's lines of the
// data set's journal (denpyou1 of 'AAA') and its share of every automatically
// apportioned line (department 0) by the per-mille ratios of anbunwari.
//
// Every build reads the data set's journal once, computes in memory and writes
// the rows with a few multi-row statements, in one transaction on 'WWW'. On
// any error the transaction is rolled back (the work journal is as it was) and
// the db::DbError propagates. The rows are stored in the order the data set
// stores its lines, not necessarily in key order: readers of the work journal
// order it themselves (ORDER BY "SNo", "Sub_No", "FlgT", or by the date index).
//
// The trial balance's and the statements' computations read nothing of the
// work journal but its posting: under a Deferral their build is only noted,
// the posting reads the data set's lines and computes the shares itself, and
// the journal is built when something else first reads it (ensureBuilt).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/tables/Identifier.h"
#include "platform/db/Cell.h"

namespace core {

class WorkJournal {
 public:
  // TDM.WdenpyoMake for department d under the department mode: the work
  // journal is emptied first for an input department (bumonMode > 0, 999
  // included) or during the new-year roll-over; a summary department
  // (bumonMode 0) appends, and each apportioned line also adds d's shares to
  // that line's accumulation row (FlgT 0). d = 0 copies every line with
  // FlgT 0, apportioned lines unsplit.
  static void make(int d, int bumonMode, bool shinnendoMode);

  // The work journal of a summary department in one pass: emptied, then the
  // rows that make(d, 0, false) for every d of departments in turn would
  // give, accumulation rows included.
  static void makeSummary(const QList<int>& departments);

  // Creates the work journal table (with its date index) in the work folder's
  // journal file when missing. A work journal of an older layout kept in
  // work.db itself is dropped first: it would hide the journal file's.
  static void ensureTable();

  // The work journal as the last make()/makeSummary() asked for it. While a
  // Deferral lives, a build that empties the journal is left pending instead:
  // the journal file then holds an empty table and a note of the build, and the
  // posting of the computation reads the data set itself (pendingLines). Every
  // other reader or writer of the work journal calls this first; it builds
  // what is pending, in the data set's state of that moment. Cheap when nothing
  // is pending.
  static void ensureBuilt();

  // The work journal's table as a reader names it, built first where a build
  // is pending (ensureBuilt). A reader takes the table from here, once, before
  // its own transaction on 'WWW', and hands it to whatever reads the journal:
  // only the steps that read a pending build from the data set themselves
  // (the posting, the elimination of internal transactions, the tax's work
  // tables) name the table otherwise.
  static const tables::Table& readable();

  // Stops a build ahead under way and lets it go; the journal stays pending,
  // built on reading. The data module does so as it ends: the build's thread
  // must not outlive the application object and the database driver.
  static void stopBuildAhead();

  // buildAhead: a build left pending is also made at once on a thread of its
  // own, while the computation goes on, for the reader that follows (the
  // trial balance's and the statements' computations, after which the
  // journal is usually read). ensureBuilt() then only puts it in place, where
  // the data set has not changed meanwhile.
  class Deferral {
   public:
    explicit Deferral(bool buildAhead = false);
    ~Deferral();
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;

   private:
    bool buildAhead_;
  };

  // A pending build, as the posting reads it: the lines with FlgT > 0 the
  // journal will hold are the data set's lines of `own` departments unchanged
  // and the shares ShareCalculator gives of its apportioned lines (FlgT 0).
  struct Pending {
    QString dataSetFile;      // the data set's file ("" when not known)
    QList<int> own;           // FlgT values (> 0) whose lines are copied unchanged
    QList<int> departments;   // as make()/makeSummary() got them
    bool accumulate = false;  // a summary: the FlgT 0 rows sum each line's shares
    bool changed = false;     // remarkPending() or rows written changed it
  };
  static std::optional<Pending> pending();

  // Changes to a pending build by a step that would otherwise build it first
  // (the elimination of internal transactions of a summary): FlgW of the rows
  // with FlgT t (not 999) and FlgW w becomes n, and the rows the step writes
  // into the (empty) pending table itself are added after the build's own.
  // Both are kept with the note and applied by the build, in its transaction.
  // Readers of a pending journal other than the posting build it first when
  // `changed`; the posting reads the rows written itself. Call inside the
  // caller's transaction on 'WWW'.
  struct Remark {
    qint64 flgT = 0;
    qint64 flgW = 0;
    qint64 to = 0;
  };
  static void remarkPending(const std::vector<Remark>& remarks);

  // One apportioned share with FlgT > 0 of a pending build: department, the
  // amounts, and whether FlgW is set to 0 (the line was split by ratios).
  struct Share {
    int department = 0;
    qint64 l = 0;
    qint64 r = 0;
    bool split = false;
  };
  // The shares of a pending build computed line by line, for a reader that
  // passes over the data set's journal itself.
  class ShareCalculator {
   public:
    explicit ShareCalculator(const Pending& p);
    ~ShareCalculator();
    ShareCalculator(const ShareCalculator&) = delete;
    ShareCalculator& operator=(const ShareCalculator&) = delete;
    // The shares with FlgT > 0 of an apportioned line (FlgT 0) with these
    // codes and amounts, in the order of the pending build's departments;
    // valid until the next call.
    const std::vector<Share>& of(const db::Cell& lcode, const db::Cell& rcode, qint64 L, qint64 R);

   private:
    struct Impl;
    std::unique_ptr<Impl> d_;
  };

  // Codes of the BUMON rows chosen for summation (F1 = 1 and F11 = 1), in code order.
  static QList<int> chosenDepartments();
};

}  // namespace core
