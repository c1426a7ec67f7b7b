#include "vouchers/VoucherCsv.h"

#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <vector>

#include "core/services/Clock.h"
#include "core/services/CsvReader.h"
#include "core/services/FieldText.h"
#include "core/services/Ui.h"
#include "core/services/WriteFailure.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableCsv.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Cell.h"
#include "platform/db/Convert.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "platform/db/MultiRowInsert.h"
#include "vouchers/VoucherCsvCheck.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/VoucherLine.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace texts = vouchers::csvtexts;
namespace den = core::tables::aaa::denpyou1;
namespace bumon = core::tables::aaa::BUMON;

// The journal's columns in table order: the system layout's 17 columns.
const QStringList kColumns = core::tables::names(den::kColumns);
constexpr int kFirstValue = 2;  // hizuke … FlgW are written from the file's cells

QString quotedList(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << db::quoteId(n);
  return q.join(QStringLiteral(", "));
}

// A refusal of the file: its message is shown and nothing is written.
struct Refused {
  QString message;
};

[[noreturn]] void refuse(int fileLine, const QString& text) {
  throw Refused{texts::atLine(fileLine, text)};
}

// Sub-account codes come back from a spreadsheet without their zeros: the
// text read as a whole number (0 when it is none), three digits.
QString subAccountCode(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return QStringLiteral("%1").arg(ok ? n : 0, 3, 10, QLatin1Char('0'));
}

// A whole number as written: one optional sign and digits, blanks around it.
bool plainInteger(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
  if (i >= t.size()) return false;
  for (; i < t.size(); ++i)
    if (t.at(i) < u'0' || t.at(i) > u'9') return false;
  return true;
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

// The input departments, by code.
QSet<int> inputDepartments() {
  QSet<int> codes;
  for (const QSqlRecord& row : core::departmentRows()) {
    const QVariant f1 = row.value(bumon::F1.name());
    if (!f1.isNull() && f1.toInt() == 1) codes.insert(row.value(bumon::code.name()).toInt());
  }
  return codes;
}

// The width of a text column of the journal.
int widthOf(const db::TableLayout& layout, const core::tables::Column& column) {
  const db::ColumnInfo* c = layout.find(column.plain);
  return c ? c->width : 0;
}

// A line with something on it: more than separators, quotes and blanks (a
// spreadsheet writes its empty rows as commas).
bool holdsSomething(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(),
                     [](QChar c) { return c != u',' && c != u'"' && !c.isSpace(); });
}

// The completion message: descriptions longer than their column are cut as
// every stored text is, and counted; a reading that ended early says where and
// what it left.
QString completion(const QString& message, int cut, int width, const QString& ending) {
  QString text = message;
  if (cut != 0) text += u'\n' + texts::descriptionsCut(cut, width);
  if (!ending.isEmpty()) text += u'\n' + ending;
  return text;
}

// The system layout's columns hizuke … FlgW by their place among the values.
enum Value {
  Hizuke,
  Lcode,
  Rcode,
  LHcode,
  RHcode,
  Lkingaku,
  Rkingaku,
  Tekiyou1,
  Tekiyou2,
  FlgT = 11
};
using Row = std::vector<QVariant>;  // hizuke … FlgW in their stored form

LineFacts factsOf(const Row& row) {
  LineFacts f;
  f.department = row[FlgT].toInt();
  f.date = db::dateFromSql(row[Hizuke]);
  for (int side = 0; side < 2; ++side) {
    f.code[side] = row[Lcode + side].toString();
    f.sub[side] = row[LHcode + side].toString();
    f.amount[side] = db::moneyFromSql(row[Lkingaku + side]);
    f.column[side] = kColumns[kFirstValue + Lcode + side];
    f.subColumn[side] = kColumns[kFirstValue + LHcode + side];
    f.amountColumn[side] = kColumns[kFirstValue + Lkingaku + side];
  }
  return f;
}

// One line of the system layout, checked.
struct SystemLine {
  int fileLine = 0;
  QString voucherText;  // column 0 as written
  qint64 sno = 0, subNo = 0;
  // hizuke … FlgW in their stored form; nullopt: the cell was empty (stores
  // nothing).
  std::vector<std::optional<QVariant>> values;
};

// A system-layout file that passed the line checks: its text and the records
// taken, each checked again (the same checks, passing) when it is next used,
// so that a large file is not held a second time as lines.
struct SystemFile {
  core::CsvText csv;
  std::vector<db::ColumnInfo> columns;  // kColumns as the journal declares them
  std::vector<std::size_t> taken;       // records of csv, in file order
  int cut = 0;                          // descriptions cut to their column
  QString ending;  // where a blank line ended the reading early, for the completion
};

// The journal's columns (kColumns) as its table declares them.
std::vector<db::ColumnInfo> journalColumns(const db::TableLayout& layout) {
  std::vector<db::ColumnInfo> columns;
  for (const QString& name : kColumns) {
    const db::ColumnInfo* c = layout.find(name);
    if (!c) throw db::DbError(QStringLiteral("denpyou1 has no column %1").arg(name));
    columns.push_back(*c);
  }
  return columns;
}

SystemLine checkSystemLine(const core::CsvRecord& r, int mode,
                           const std::vector<db::ColumnInfo>& layout, const JournalRules& rules,
                           int* cut) {
  SystemLine line;
  line.fileLine = r.line;
  line.voucherText = r.values[0];
  const auto number = [&r, &layout](int c) {
    const QString& text = r.values[c];
    if (!plainInteger(text)) refuse(r.line, texts::notAnInteger(text, kColumns[c]));
    const qlonglong v = text.trimmed().toLongLong();
    if (!db::toStorage(layout[std::size_t(c)], QVariant(v)))
      refuse(r.line, texts::numberOutOfRange(text, kColumns[c]));
    return qint64(v);
  };
  if (mode == KeepNumbers) {
    line.sno = number(0);
    line.subNo = number(1);
  }
  for (int c = kFirstValue; c < kColumns.size(); ++c) {
    const QString& column = kColumns[c];
    const db::ColumnInfo& info = layout[std::size_t(c)];
    QString text = r.values[c];
    if (text.isEmpty()) {
      line.values.emplace_back();
      continue;
    }
    switch (c - kFirstValue) {
      case Lcode:
      case Rcode:
        if (auto problem = codeWidthProblem(text, info.width, column)) refuse(r.line, *problem);
        break;
      case LHcode:
      case RHcode: {
        QString code = subAccountCode(text);
        if (codeWidthProblem(code, info.width, column))
          refuse(r.line, texts::codeTooLong(text, info.width, column));
        text = std::move(code);
        break;
      }
      case Lkingaku:
      case Rkingaku: {
        const AmountCell amount = readAmount(text);
        if (auto problem = amountProblem(amount, text, column)) refuse(r.line, *problem);
        line.values.emplace_back(db::moneyToSql(amount.amount));
        continue;
      }
      case Tekiyou1:
      case Tekiyou2:
        if (auto problem = controlCharacterProblem(text, column)) refuse(r.line, *problem);
        // A character takes at most two bytes: a short text needs no count.
        if (info.width > 0 && text.size() * 2 > info.width && cp932::byteLength(text) > info.width)
          ++*cut;
        break;
      default:
        if (info.kind == db::ColumnKind::Integer && !plainInteger(text))
          refuse(r.line, texts::notAnInteger(text, column));
        break;
    }
    QString error;
    const auto stored = core::fromString(info, text, &error);
    if (!stored) refuse(r.line, error);
    if (c - kFirstValue == Hizuke) {
      if (auto problem = rules.dateProblem(db::dateFromSql(*stored))) refuse(r.line, *problem);
    }
    line.values.emplace_back(*stored);
  }
  return line;
}

// Every line of the file to be written, checked as a line, or a refusal.
// onLine (when given) takes each line as soon as it has passed.
SystemFile readSystemFile(const core::OpenDataSet& ds, const QString& fileName, int mode,
                          const Target& target, const JournalRules& rules,
                          const std::function<void(const SystemLine&)>& onLine = {}) {
  QString error;
  std::optional<core::CsvText> csv =
      core::readCsvText(fileName, core::CsvOptions::voucherCsv(), &error);
  if (!csv) throw Refused{error};
  SystemFile file;
  file.csv = std::move(*csv);
  file.columns = journalColumns(db::tableLayout(db::AAA, den::kTable.name()));
  const std::vector<db::ColumnInfo>& layout = file.columns;
  const QSet<int> inputs = inputDepartments();
  QHash<QString, int> keys;  // the file's keys, each with its line
  keys.reserve(qsizetype(file.csv.size()));
  for (std::size_t i = 1; i < file.csv.size(); ++i) {  // the header line is skipped
    const core::CsvRecord r = file.csv.record(i);
    if (r.text.isEmpty()) {  // an empty line ends the file
      int unread = 0;
      for (std::size_t j = i + 1; j < file.csv.size(); ++j)
        if (holdsSomething(file.csv.record(j).text)) ++unread;
      if (unread > 0) file.ending = texts::endedAtBlankLine(r.line, unread);
      break;
    }
    if (r.values.size() < kColumns.size()) refuse(r.line, texts::kTooFewColumns);
    // A column more shifts what a column means: the file is not of this layout.
    if (r.values.size() > kColumns.size()) refuse(r.line, texts::kTooManyColumns);
    const QString flgT = r.values[kFirstValue + FlgT];
    if (flgT.isEmpty()) continue;
    if (ds.renbanMode == 1 && flgT != target.aBID) continue;
    if (ds.renbanMode != 0 && ds.renbanMode != 1) continue;
    // The file does not choose a department the user could not enter lines in.
    bool ok = false;
    const int department = flgT.trimmed().toInt(&ok);
    if (!ok || (department != 0 && !inputs.contains(department)))
      refuse(r.line, texts::badDepartment(flgT));
    // Nor one the login does not open.
    if (!ds.access.allows(department)) refuse(r.line, texts::departmentNotAllowed(flgT));
    SystemLine line = checkSystemLine(r, mode, layout, rules, &file.cut);
    // Two lines of one key: the second would replace the first.
    const QString key = mode == KeepNumbers ? QStringLiteral("%1-%2").arg(line.sno).arg(line.subNo)
                                            : r.values[0].trimmed() + u'\n' + r.values[1].trimmed();
    int& seen = keys[key];  // 0 when new: file lines count from 1
    if (seen != 0)
      refuse(r.line, texts::duplicateKey(r.values[0].trimmed(), r.values[1].trimmed(), seen));
    seen = r.line;
    file.taken.push_back(i);
    if (onLine) onLine(line);
  }
  return file;
}

// Each line of a file readSystemFile passed, in file order.
void forEachLine(const SystemFile& file, int mode, const JournalRules& rules,
                 const std::function<void(const SystemLine&)>& f) {
  int cut = 0;  // counted by readSystemFile
  for (const std::size_t i : file.taken)
    f(checkSystemLine(file.csv.record(i), mode, file.columns, rules, &cut));
}

// A file line as it would stand in the journal: the stored line with what
// the file gives.
Row effective(const SystemLine& line, const Row& stored) {
  Row row = stored;
  for (std::size_t k = 0; k < line.values.size(); ++k)
    if (line.values[k]) row[k] = *line.values[k];
  return row;
}

// A line with an account code; a line without one has no amounts either
// (JournalRules::lineProblem) and holds descriptions at most.
bool coded(const Row& row) {
  return !row[Lcode].toString().isEmpty() || !row[Rcode].toString().isEmpty();
}

// A line held to the journal's rules. A line of descriptions only is written
// as the entry screen writes one; a line of nothing but its department is
// refused.
void checkRow(JournalRules& rules, const SystemLine& line, const Row& row) {
  const QDate date = db::dateFromSql(row[Hizuke]);
  if (!date.isValid()) refuse(line.fileLine, texts::noDate(kColumns[kFirstValue + Hizuke]));
  if (auto problem = rules.dateProblem(date)) refuse(line.fileLine, *problem);
  if (auto problem = rules.lineProblem(factsOf(row))) refuse(line.fileLine, *problem);
  if (!coded(row) && row[Tekiyou1].toString().isEmpty() && row[Tekiyou2].toString().isEmpty())
    refuse(line.fileLine, texts::kEmptyLine);
}

// With new numbers: the file read, its lines held to the journal's rules and
// the vouchers they make balanced, each voucher written as soon as it has
// passed, in the caller's transaction (a refusal rolls everything back). The
// vouchers are checked as the lines come, and their first refusal is the
// file's only when no line of the whole file breaks a line check, which comes
// first. The numbers the journal holds are read once; a new voucher takes the
// first number above the last one given that the journal does not hold.
SystemFile importNewNumbers(const core::OpenDataSet& ds, const QString& fileName,
                            const Target& target, JournalRules& rules) {
  const VoucherNumbering numbering(ds.renbanMode, target.aBBID);
  int counter = numbering.importCounterStart(target.aBBID);
  std::vector<qint64> held;  // the journal's numbers above the counter, ascending
  {
    db::Query q(db::AAA);
    q.raw().setForwardOnly(true);
    q.prepareOrThrow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 > ? ORDER BY %1")
                         .arg(den::SNo.sql(), den::kTable.sql()));
    q.addBind(counter).execOrThrow();
    while (q.next()) held.push_back(q.value(0).toLongLong());
  }
  auto next = held.cbegin();
  const auto firstFree = [&](int from) {
    next = std::lower_bound(next, held.cend(), qint64(from));
    while (next != held.cend() && *next == from) {
      ++from;
      ++next;
    }
    return from;
  };

  // In the caller's transaction, rolled back whole when anything fails.
  db::MultiRowInsert put(db::AAA, den::kTable.name(), kColumns, db::kInsertRolledBackWhole);
  const Row nothing(kColumns.size() - kFirstValue);
  const int maxLines = linesPerVoucher(ds.maxGyou);
  VoucherTotals totals;
  int firstLine = 0;      // the file line of the voucher's first line
  bool anyCoded = false;  // a line of the voucher has an account
  QString voucherText;
  QDate voucherDate;                           // the date of the voucher's first line
  std::vector<std::vector<db::Cell>> pending;  // the voucher's lines, written once it balances
  const auto close = [&] {
    if (firstLine == 0) return;
    if (!anyCoded)
      refuse(firstLine, texts::noAccountLines(texts::fileVoucher(voucherText.trimmed())));
    if (!totals.balanced())
      refuse(firstLine, totals.problem(texts::fileVoucher(voucherText.trimmed())));
    counter = firstFree(counter + 1);
    int subNo = 0;
    for (std::vector<db::Cell>& cells : pending) {
      cells[0].setInteger(counter);
      cells[1].setInteger(++subNo);
      put.add(cells);
    }
    pending.clear();
  };
  std::exception_ptr stopped;  // what ended the vouchers' checks and writes
  const SystemFile file =
      readSystemFile(ds, fileName, NewNumbers, target, rules, [&](const SystemLine& line) {
        if (stopped) return;
        try {
          const Row row = effective(line, nothing);
          checkRow(rules, line, row);
          const QDate date = db::dateFromSql(row[Hizuke]);
          if (firstLine == 0 || voucherText != line.voucherText) {
            close();
            firstLine = line.fileLine;
            voucherText = line.voucherText;
            voucherDate = date;
            totals = VoucherTotals();
            anyCoded = false;
          } else if (date != voucherDate) {
            refuse(line.fileLine, texts::twoDates(texts::fileVoucher(voucherText.trimmed()),
                                                  dateText(voucherDate), dateText(date)));
          }
          anyCoded = anyCoded || coded(row);
          if (int(pending.size()) >= maxLines)
            refuse(line.fileLine,
                   texts::tooManyLines(texts::fileVoucher(voucherText.trimmed()), maxLines));
          totals.add(db::moneyFromSql(row[Lkingaku]), db::moneyFromSql(row[Rkingaku]));
          std::vector<db::Cell> cells;
          cells.reserve(2 + line.values.size());
          cells.resize(2);  // SNo and Sub_No, given when the voucher closes
          for (const auto& v : line.values) cells.push_back(v ? db::Cell::of(*v) : db::Cell());
          pending.push_back(std::move(cells));
        } catch (...) {
          stopped = std::current_exception();
        }
      });
  if (stopped) std::rethrow_exception(stopped);
  close();
  put.flush();
  return file;
}

// With the file's numbers: the file's lines as they would stand in the
// journal, held to the journal's rules, and the vouchers they make balanced.
// A line of the journal keeps what the file leaves empty, and a voucher
// counts its stored lines that the file does not replace.
void checkKeptNumbers(const core::OpenDataSet& ds, const SystemFile& file, const Target& target,
                      JournalRules& rules) {
  const Row nothing(kColumns.size() - kFirstValue);
  const bool restricted = ds.renbanMode != 0;
  db::Query stored(db::AAA);
  stored.prepareOrThrow(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                            .arg(den::Sub_No.sql(), quotedList(kColumns.mid(kFirstValue)),
                                 den::kTable.sql(), den::SNo.sql()));
  struct Voucher {
    int firstLine = 0;
    QHash<qint64, Row> stored;  // by Sub_No
    QSet<qint64> replaced;
    VoucherTotals totals;
    int lines = 0;          // stored and added
    bool anyCoded = false;  // a line of the file's has an account
    // The file's lines with their dates as they will stand, in file order.
    QList<QPair<int, QDate>> fileDates;
  };
  const int maxLines = linesPerVoucher(ds.maxGyou);
  QHash<qint64, Voucher> vouchers;
  QList<qint64> order;
  forEachLine(file, KeepNumbers, rules, [&](const SystemLine& line) {
    auto it = vouchers.find(line.sno);
    if (it == vouchers.end()) {
      Voucher v;
      v.firstLine = line.fileLine;
      bool refused = false;  // a line of a department the login does not open
      stored.bindAll({line.sno}).execOrThrow();
      while (stored.next()) {
        Row row;
        for (int k = 1; k <= int(nothing.size()); ++k) row.push_back(stored.value(k));
        if (!ds.access.allowsAll() && (row[FlgT].isNull() || !ds.access.allows(row[FlgT].toInt())))
          refused = true;
        v.stored.insert(stored.value(0).toLongLong(), row);
      }
      stored.finish();
      // A stored voucher the login may not touch is neither changed nor added to.
      if (refused) refuse(line.fileLine, texts::voucherNotAllowed(line.sno));
      v.lines = int(v.stored.size());
      it = vouchers.insert(line.sno, v);
      order << line.sno;
    }
    const auto held = it->stored.constFind(line.subNo);
    if (held != it->stored.constEnd() && restricted && (*held)[FlgT].toInt() != target.aBBID)
      refuse(line.fileLine, texts::keyOfOtherDepartment(line.sno, line.subNo));
    const Row row = effective(line, held != it->stored.constEnd() ? *held : nothing);
    checkRow(rules, line, row);
    // A line added to a voucher the entry screen would no longer hold whole.
    if (held == it->stored.constEnd() && ++it->lines > maxLines)
      refuse(line.fileLine,
             texts::tooManyLines(texts::fileVoucher(QString::number(line.sno)), maxLines));
    it->replaced.insert(line.subNo);
    it->totals.add(db::moneyFromSql(row[Lkingaku]), db::moneyFromSql(row[Rkingaku]));
    it->anyCoded = it->anyCoded || coded(row);
    it->fileDates.append({line.fileLine, db::dateFromSql(row[Hizuke])});
  });
  for (const qint64 sno : order) {
    Voucher& v = vouchers[sno];
    // The voucher's date: that of the stored lines the file leaves, else that
    // of its first line in the file.
    QDate date;
    for (auto s = v.stored.constBegin(); s != v.stored.constEnd(); ++s) {
      if (v.replaced.contains(s.key())) continue;
      v.totals.add(db::moneyFromSql(s.value()[Lkingaku]), db::moneyFromSql(s.value()[Rkingaku]));
      v.anyCoded = v.anyCoded || coded(s.value());
      const QDate kept = db::dateFromSql(s.value()[Hizuke]);
      if (!date.isValid()) date = kept;
      // A voucher the journal already holds on two dates: the file must mend it.
      else if (kept.isValid() && kept != date)
        refuse(v.firstLine, texts::twoDates(texts::fileVoucher(QString::number(sno)),
                                            dateText(date), dateText(kept)));
    }
    if (!date.isValid()) date = v.fileDates.first().second;
    for (const auto& [fileLine, lineDate] : v.fileDates)
      if (lineDate != date)
        refuse(fileLine, texts::twoDates(texts::fileVoucher(QString::number(sno)), dateText(date),
                                         dateText(lineDate)));
    if (!v.anyCoded)
      refuse(v.firstLine, texts::noAccountLines(texts::fileVoucher(QString::number(sno))));
    if (!v.totals.balanced())
      refuse(v.firstLine, v.totals.problem(texts::fileVoucher(QString::number(sno))));
  }
}

void insertLine(db::Query& put, qint64 sno, qint64 subNo, const SystemLine& line) {
  QVariantList binds{sno, subNo};
  for (const auto& v : line.values) binds << (v ? *v : QVariant());
  put.bindAll(binds).execOrThrow();
}

// With the file's numbers: each line inserted, or the stored line of its key
// overwritten where the file gives a value, in the caller's transaction.
void writeKeptNumbers(const core::OpenDataSet& ds, const SystemFile& file, const Target& target,
                      const JournalRules& rules) {
  db::Query put(db::AAA);
  put.prepareOrThrow(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(den::kTable.sql(), quotedList(kColumns),
               QStringList(kColumns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
  // The journal the form works on: one department's lines with numbering per
  // department, every line with one series.
  const bool restricted = ds.renbanMode != 0;
  // Per key: the lines holding it, and those of them in the target department.
  db::Query find(db::AAA);
  find.prepareOrThrow(
      QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1 = ?), 0) FROM %2 WHERE %3 = ? AND %4 = ?")
          .arg(den::FlgT.sql(), den::kTable.sql(), den::SNo.sql(), den::Sub_No.sql()));
  forEachLine(file, KeepNumbers, rules, [&](const SystemLine& line) {
    QVariantList key{line.sno, line.subNo};
    find.bindAll(QVariantList{target.aBBID} + key).execOrThrow();
    find.next();
    const int held = find.value(0).toInt();
    const int inList = restricted ? find.value(1).toInt() : held;
    find.finish();
    if (inList == 0) {
      if (held > 0) refuse(line.fileLine, texts::keyOfOtherDepartment(line.sno, line.subNo));
      insertLine(put, line.sno, line.subNo, line);
      return;
    }
    // An empty cell keeps what the line holds.
    QStringList sets;
    QVariantList binds;
    for (std::size_t k = 0; k < line.values.size(); ++k) {
      if (!line.values[k]) continue;
      sets << db::quoteId(kColumns[int(k) + kFirstValue]) + QStringLiteral(" = ?");
      binds << *line.values[k];
    }
    if (sets.isEmpty()) return;
    db::Query update(db::AAA);
    update.prepareOrThrow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                              .arg(den::kTable.sql(), sets.join(QStringLiteral(", ")),
                                   den::SNo.sql(), den::Sub_No.sql()));
    update.bindAll(binds + key).execOrThrow();
  });
}

// One line of the outside-office layout, checked.
struct OfficeLine {
  int fileLine = 0;
  QDate date;
  bool taken = false;
  QVariantList values;  // FlgT, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1
  Amount debit, credit;
};

struct OfficeFile {
  std::vector<OfficeLine> lines;
  int cut = 0;
  QString ending;  // where the reading ended early, for the completion
};

// A date "yyyy/mm/dd" (leading zeros optional); invalid when it is none.
QDate officeDate(const QString& text) {
  const QStringList parts = text.trimmed().split(u'/');
  if (parts.size() != 3) return QDate();
  for (const QString& p : parts)
    if (!plainInteger(p) || p.trimmed().startsWith(u'+') || p.trimmed().startsWith(u'-'))
      return QDate();
  return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

// Each voucher the reading makes (consecutive lines of one date) balances
// over the lines taken, and the entry screen holds its lines taken.
void checkOfficeVouchers(const core::OpenDataSet& ds, const std::vector<OfficeLine>& lines) {
  const int maxLines = linesPerVoucher(ds.maxGyou);
  VoucherTotals totals;
  int taken = 0;
  const OfficeLine* first = nullptr;  // the voucher's first line taken
  const auto close = [&] {
    if (first && !totals.balanced())
      refuse(
          first->fileLine,
          totals.problem(texts::officeVoucher(first->date.toString(QStringLiteral("yyyy/MM/dd")))));
    first = nullptr;
    totals = VoucherTotals();
    taken = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const OfficeLine& line = lines[i];
    if (i > 0 && line.date != lines[i - 1].date) close();
    if (!line.taken) continue;
    if (!first) first = &line;
    if (++taken > maxLines)
      refuse(line.fileLine,
             texts::tooManyLines(texts::officeDay(line.date.toString(QStringLiteral("yyyy/MM/dd"))),
                                 maxLines));
    totals.add(line.debit, line.credit);
  }
  close();
}

OfficeFile readOfficeFile(const core::OpenDataSet& ds, const QString& fileName, int department,
                          JournalRules& rules) {
  core::CsvOptions whole;  // every line one record, split below
  whole.quotedValues = false;
  QString error;
  const auto records = core::readCsvRecords(fileName, whole, &error);
  if (!records) throw Refused{error};
  const db::TableLayout layout = db::tableLayout(db::AAA, den::kTable.name());
  const int codeWidth = widthOf(layout, den::Lcode);
  const int textWidth = widthOf(layout, den::tekiyou1);
  const QString departmentText = QString::number(department);
  OfficeFile file;
  // The lines from `first` on that have something on them, where the reading
  // ends early.
  const auto unreadFrom = [&records](qsizetype first) {
    int n = 0;
    for (qsizetype j = first; j < records->size(); ++j)
      if (holdsSomething(records->at(j).text)) ++n;
    return n;
  };
  for (qsizetype i = 1; i < records->size(); ++i) {  // the header line is skipped
    const core::CsvRecord& r = records->at(i);
    if (r.text.isEmpty()) {
      if (const int unread = unreadFrom(i + 1); unread > 0)
        file.ending = texts::endedAtBlankLine(r.line, unread);
      break;
    }
    bool cut = false;
    bool unclosed = false;
    QStringList v = core::splitCsvLine(r.text, core::CsvOptions::outsideOffice(), &cut, &unclosed);
    // An open quote would swallow the columns after it, the read marker too.
    if (unclosed) refuse(r.line, core::unclosedQuoteText());
    if (cut) refuse(r.line, texts::kLineTooLong);
    while (v.size() < 11) v << QString();
    if (v[3].isEmpty()) {  // an empty debit code ends the file
      if (const int unread = unreadFrom(i); unread > 0)
        file.ending = texts::endedAtNoDebitCode(r.line, unread);
      break;
    }
    OfficeLine line;
    line.fileLine = r.line;
    line.taken = v[0] == departmentText && v[10].isEmpty();
    line.date = officeDate(v[2]);
    if (!line.taken) {
      // A line not taken only counts towards the numbering.
      if (!line.date.isValid()) line.date = core::Clock::today();
      file.lines.push_back(std::move(line));
      continue;
    }
    if (v[2].trimmed().isEmpty()) refuse(r.line, texts::noDate(texts::kOfficeDate));
    if (!line.date.isValid()) refuse(r.line, texts::notADate(v[2], texts::kOfficeDate));
    if (auto problem = rules.dateProblem(line.date)) refuse(r.line, *problem);
    LineFacts facts;
    facts.department = department;
    facts.date = line.date;
    facts.subAccountColumns = false;
    const QString codeColumns[2] = {texts::kOfficeDebitCode, texts::kOfficeCreditCode};
    const QString amountColumns[2] = {texts::kOfficeDebitAmount, texts::kOfficeCreditAmount};
    for (int side = 0; side < 2; ++side) {
      const QString& code = v[side == 0 ? 3 : 6];
      const QString& amountText = v[side == 0 ? 5 : 8];
      if (auto problem = codeWidthProblem(code, codeWidth, codeColumns[side]))
        refuse(r.line, *problem);
      const AmountCell amount = readAmount(amountText);
      if (auto problem = amountProblem(amount, amountText, amountColumns[side]))
        refuse(r.line, *problem);
      facts.code[side] = code;
      facts.amount[side] = amount.amount;
      facts.column[side] = codeColumns[side];
      facts.amountColumn[side] = amountColumns[side];
    }
    if (auto problem = rules.lineProblem(facts)) refuse(r.line, *problem);
    if (auto problem = controlCharacterProblem(v[9], texts::kOfficeDescription))
      refuse(r.line, *problem);
    if (textWidth > 0 && cp932::byteLength(v[9]) > textWidth) ++file.cut;
    line.debit = facts.amount[0];
    line.credit = facts.amount[1];
    line.values = QVariantList{QVariant(department),         db::textToSql(facts.code[0]),
                               db::textToSql(facts.code[1]), db::moneyToSql(line.debit),
                               db::moneyToSql(line.credit),  db::textToSql(v[9], textWidth)};
    file.lines.push_back(std::move(line));
  }
  checkOfficeVouchers(ds, file.lines);
  return file;
}

void writeOfficeLines(const core::OpenDataSet& ds, const std::vector<OfficeLine>& lines,
                      int department) {
  db::Transaction tx(db::AAA);
  db::Query put(db::AAA);
  constexpr std::array kOfficeColumns{den::SNo,      den::Sub_No,   den::hizuke,
                                      den::FlgT,     den::Lcode,    den::Rcode,
                                      den::Lkingaku, den::Rkingaku, den::tekiyou1};
  put.prepareOrThrow(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(den::kTable.sql(), core::tables::sqlList(kOfficeColumns)));
  int counter = VoucherNumbering(ds.renbanMode, department).importCounterStart(department);
  int subNo = 0;
  QDate previous;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const OfficeLine& line = lines[i];
    if (i == 0 || line.date != previous) {
      counter = VoucherNumbering::firstFree(counter + 1);
      subNo = 0;
    }
    previous = line.date;
    ++subNo;  // a line not taken still uses its number
    if (!line.taken) continue;
    put.bindAll(QVariantList{counter, subNo, db::dateToSql(line.date)} + line.values).execOrThrow();
  }
  tx.commit();
}

// A department the outside office's lines can go into: an input department,
// or department 0 for the apportioned lines. A summary department holds no
// lines of its own.
bool officeDepartmentAccepted(int department) {
  const std::optional<QSqlRecord> row = core::departmentRow(department);
  if (!row) return false;
  return department == 0 || row->value(bumon::F1.name()).toInt() == 1;
}

// An import: refused on a locked data set; a refused file or a database
// error shows its message and gives -1.
int runImport(const core::OpenDataSet& ds, const std::function<int()>& import) {
  if (!ds.access.mayWrite()) {
    core::ui().warning(core::Access::viewOnlyText());
    return -1;
  }
  if (ds.writeLocked()) {
    core::ui().warning(core::OpenDataSet::lockedText());
    return -1;
  }
  try {
    return import();
  } catch (const Refused& r) {
    core::ui().error(r.message);
  } catch (const db::DbError& e) {
    core::ui().error(core::writeFailureText(texts::kNotStored, e, {core::databaseFile(db::AAA)}));
  }
  return -1;
}

}  // namespace

void exportRange(qint64 from, qint64 to, const QString& fileName, const core::Access& access) {
  core::QueryRef query;
  query.connection = db::AAA;
  query.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 BETWEEN ? AND ?")
                  .arg(quotedList(kColumns), den::kTable.sql(), den::SNo.sql());
  query.values = {from, to};
  // A voucher holding a line of a department the login does not open is left
  // out whole.
  if (!access.allowsAll())
    query.sql +=
        QStringLiteral(" AND ") +
        access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(), den::kTable.sql());
  query.sql += QStringLiteral(" ORDER BY %1, %2").arg(den::SNo.sql(), den::Sub_No.sql());
  query.kindTables = {den::kTable.name()};
  QueryToCsv(query, fileName);
}

int importSystem(const core::OpenDataSet& ds, const QString& fileName, int mode,
                 const Target& target) {
  return runImport(ds, [&] {
    JournalRules rules;
    std::optional<SystemFile> read;
    if (mode == KeepNumbers) {
      read.emplace(readSystemFile(ds, fileName, mode, target, rules));
      checkKeptNumbers(ds, *read, target, rules);
      db::Transaction tx(db::AAA);
      writeKeptNumbers(ds, *read, target, rules);
      tx.commit();
    } else {
      db::Transaction tx(db::AAA);
      read.emplace(importNewNumbers(ds, fileName, target, rules));
      tx.commit();
    }
    const SystemFile& file = *read;
    const int count = int(file.taken.size());
    const int width = widthOf(db::tableLayout(db::AAA, den::kTable.name()), den::tekiyou1);
    core::ui().information(completion(texts::imported(count), file.cut, width, file.ending));
    return count;
  });
}

int importOutsideOffice(const core::OpenDataSet& ds, const QString& fileName, int department) {
  return runImport(ds, [&] {
    if (!ds.access.allows(department)) throw Refused{core::Access::noRightText()};
    if (!officeDepartmentAccepted(department)) throw Refused{core::kNotInput};
    JournalRules rules;
    const OfficeFile file = readOfficeFile(ds, fileName, department, rules);
    writeOfficeLines(ds, file.lines, department);
    const int count = int(file.lines.size());
    const int width = widthOf(db::tableLayout(db::AAA, den::kTable.name()), den::tekiyou1);
    core::ui().information(completion(texts::officeImported(count), file.cut, width, file.ending));
    return count;
  });
}

}  // namespace vouchers
