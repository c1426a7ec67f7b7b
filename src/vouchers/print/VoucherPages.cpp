/*
 * Builds the voucher print's work table WTBL8 on 'WWW' and reads it back for the report templates.
 * readLinesFrom queries the journal, from the data set ('AAA') in apportionment mode or the work
 * journal otherwise. It joins account, sub-account and department names and skips whole vouchers
 * the access refuses. build then drops repeats when asked, cuts the lines into page-group slots
 * with paginate, types each slot with voucherType and harmonise, and inserts every slot in one
 * transaction. build only inserts, so it expects WTBL8 emptied by recreateTable beforehand;
 * reportRows adds the tax texts and PageNo when reading back.
 */
#include "vouchers/print/VoucherPages.h"

#include <QHash>
#include <QSet>
#include <array>
#include <span>
#include <utility>

#include "core/journal/WorkJournal.h"
#include "core/services/TextUtils.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/Work_WTBL8_pages.h"
#include "platform/db/Db.h"
#include "vouchers/print/VoucherPrintTexts.h"

namespace vouchers::voucherpages {

namespace {

namespace w8 = core::tables::work::WTBL8_pages;

// WTBL8 begins with the group, the slot, the voucher and its line number and
// ends with the voucher type.
static_assert(w8::kColumns[0].plain == u"SNo1" && w8::kColumns[3].plain == u"Sub_No" &&
              w8::kColumns[4].plain == u"hizuke" && w8::kColumns[24].plain == u"FlgC" &&
              w8::kColumns.size() == 25);

}  // namespace

// The 20 columns from hizuke (index 4) up to the one before FlgC (index 24). PrintLine::values
// must hold exactly these, in this order; readLinesFrom fills 20 values and build copies them
// straight after Sub_No.
const QStringList kLineColumns = core::tables::names(std::span(w8::kColumns).subspan(4, 20));

// All 25 columns. A row in build is SNo1, SNo2, SNo, Sub_No, the 20 line values and the type,
// which adds up to 25.
const QStringList kColumns = core::tables::names(w8::kColumns);

namespace {

// The journal, the chart and the sub-accounts are read from the data set or
// from the work folder, whose tables have the same columns as far as read here.
namespace den = core::tables::aaa::denpyou1;
namespace kamoku = core::tables::aaa::kamoku;
namespace hojo = core::tables::aaa::hojokamoku;
namespace bumon = core::tables::aaa::BUMON;

// The journal columns read, in this order: every column of the journal.
const QString kJournalColumns = core::tables::sqlList(den::kColumns);

// Maps account code to name, with the name passed through ZenSpaceTrim. It reads from the same
// connection as the lines, so the names come from the chart that belongs to the journal being
// read.
QHash<QString, QString> accountNames(const QString& connection) {
  QHash<QString, QString> names;
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::kTable.sql()));
  while (q.next()) names.insert(q.value(0).toString(), ZenSpaceTrim(q.value(1).toString()));
  return names;
}

// The key joins account code and sub-account code with the unit separator \x1f. This keeps
// ("1","23") apart from ("12","3"), which plain concatenation would merge into one key "123".
QHash<QString, QString> subAccountNames(const QString& connection) {
  QHash<QString, QString> names;
  db::Query q(connection);
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                    .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), hojo::補助科目名.sql(),
                         hojo::kTable.sql()));
  while (q.next())
    names.insert(q.value(0).toString() + u'\x1f' + q.value(1).toString(), q.value(2).toString());
  return names;
}

// Always reads 'AAA', whatever connection the lines come from. Rows with a null code are skipped
// and names go through DelSpace2.
QHash<int, QString> departmentNames() {
  QHash<int, QString> names;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(bumon::code.sql(), bumon::Bumonmei.sql(), bumon::kTable.sql()));
  while (q.next())
    if (!q.value(0).isNull()) names.insert(q.value(0).toInt(), DelSpace2(q.value(1).toString()));
  return names;
}

// The department restriction of the query, with its bound value.
QString departmentFilter(const LineQuery& q, QVariantList& binds) {
  // Summary mode: every line when each line is printed once, otherwise only lines with FlgT <> 0,
  // which in SQL also excludes NULL FlgT. Apportionment mode: no restriction only when lines are
  // printed once and every department is allowed, otherwise only department-0 lines.
  // Input-department mode: either no restriction or FlgT equal to the bound department. The bind
  // is appended first because this condition comes first in the WHERE list.
  if (q.mode == kSummaryMode)
    return q.oncePerLine ? QString() : den::FlgT.sql() + QStringLiteral(" <> 0");
  if (q.mode == kApportionMode)
    return q.oncePerLine && q.access.allowsAll() ? QString()
                                                 : den::FlgT.sql() + QStringLiteral(" = 0");
  if (q.oncePerLine) return QString();
  binds << q.department;
  return den::FlgT.sql() + QStringLiteral(" = ?");
}

// An empty name, such as a code missing from a lookup, is stored as NULL instead of an empty
// string.
QVariant nameOrNull(const QString& name) { return name.isEmpty() ? QVariant() : QVariant(name); }

// The vouchers of the data set's journal ('AAA') holding a line of a
// department the access does not open (or of none): read once per query, as
// the work journal the lines may come from cannot see the data set's journal.
// Empty when every department is allowed.
QSet<qint64> refusedVouchers(const core::Access& access) {
  // When every department is allowed this returns an empty set without querying. Otherwise a
  // voucher is refused if any of its lines has a NULL FlgT or one outside the access, so build
  // drops it entirely, not line by line.
  QSet<qint64> refused;
  if (access.allowsAll()) return refused;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IS NULL OR NOT (%4)")
                    .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql(),
                         access.sqlAllows(den::FlgT.sql())));
  while (q.next()) refused.insert(q.value(0).toLongLong());
  return refused;
}

}  // namespace

// A4Twenty, ByKind and ByKindBudget get 20 slots with no fillers. A5One, Request and A4One get one
// slot per group; there a filler can never occur, because each group opens only while a line
// remains. Every other layout gets 7 slots, and a voucher's last group is padded with fillers.
Paging pagingOf(int layout) {
  switch (layout) {
    case A4Twenty:
    case ByKind:
    case ByKindBudget:
      return {20, false};
    case A5One:
    case Request:
    case A4One:
      return {1, true};
    default:
      return {7, true};
  }
}

// Surrounding spaces are ignored: " 12 " gives 12, while "", "abc" or "1.5" give 0.
qint64 rangeNumber(const QString& text) {
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

// The lines from `journal`: the data set's journal for the apportioned lines,
// else the work journal (its table as a reader takes it).
static std::vector<PrintLine> readLinesFrom(const LineQuery& q,
                                            const core::tables::Table& journal) {
  const QString connection = q.mode == kApportionMode ? db::AAA : db::WWW;
  QVariantList binds;
  QStringList where;
  const QString department = departmentFilter(q, binds);
  if (!department.isEmpty()) where << department;
  // The mark condition is wrapped in parentheses so that an OR inside it cannot escape the AND
  // join with the other conditions.
  if (!q.marks.isEmpty()) where << u'(' + q.marks + u')';
  QString order;
  // The range condition is always added, so the WHERE list is never empty. In either order, SNo
  // comes right before Sub_No. paginate depends on a voucher's lines being consecutive, and in
  // date order that holds only for lines that share a date.
  if (q.byNumber) {
    where << den::SNo.sql() + QStringLiteral(" BETWEEN ? AND ?");
    binds << q.fromNo << q.toNo;
    order = core::tables::sqlList(std::array{den::SNo, den::Sub_No, den::FlgT});
  } else {
    where << den::hizuke.sql() + QStringLiteral(" BETWEEN ? AND ?");
    binds << db::dateToSql(q.from) << db::dateToSql(q.to);
    order = core::tables::sqlList(std::array{den::hizuke, den::SNo, den::Sub_No, den::FlgT});
  }
  const QHash<QString, QString> accounts = accountNames(connection);
  const QHash<QString, QString> subAccounts = subAccountNames(connection);
  const QHash<int, QString> departments = departmentNames();
  // Refused vouchers are read up front and filtered in the loop, not in SQL, because the work
  // journal on 'WWW' cannot join to the 'AAA' journal.
  const QSet<qint64> refused = refusedVouchers(q.access);

  db::Query query(connection);
  query.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
          .arg(kJournalColumns, journal.sql(), where.join(QStringLiteral(" AND ")), order));
  query.bindAll(binds);
  query.execOrThrow();
  std::vector<PrintLine> lines;
  while (query.next()) {
    PrintLine line;
    line.SNo = query.value(0).toLongLong();
    // A refused voucher is skipped before any of its values are read.
    if (refused.contains(line.SNo)) continue;
    line.Sub_No = query.value(1).toLongLong();
    line.FlgT = query.value(13);
    const QString lcode = query.value(3).toString();
    const QString rcode = query.value(4).toString();
    const QString lh = query.value(5).toString();
    const QString rh = query.value(6).toString();
    QString bumonmei;
    // FlgT 0 gets the automatic-apportionment text. Any other code gets its department name, and
    // an unknown code gives an empty name. A NULL FlgT also leaves the name empty, and nameOrNull
    // later stores both of those as NULL.
    if (!line.FlgT.isNull() && line.FlgT.toInt() == 0)
      bumonmei = texts::kAutomatic;
    else if (!line.FlgT.isNull())
      bumonmei = departments.value(line.FlgT.toInt());
    // Must stay in step with kLineColumns. Query columns 3 and 4 (the debit and credit codes)
    // become values[1] and values[2], which build passes to the chart lookup. The four joined
    // names sit right after the two sub-account codes.
    line.values = {query.value(2),
                   query.value(3),
                   query.value(4),
                   query.value(5),
                   query.value(6),
                   nameOrNull(accounts.value(lcode)),
                   nameOrNull(accounts.value(rcode)),
                   nameOrNull(subAccounts.value(lcode + u'\x1f' + lh)),
                   nameOrNull(subAccounts.value(rcode + u'\x1f' + rh)),
                   query.value(7),
                   query.value(8),
                   query.value(9),
                   query.value(10),
                   nameOrNull(bumonmei),
                   query.value(11),
                   query.value(12),
                   query.value(13),
                   query.value(14),
                   query.value(15),
                   query.value(16)};
    lines.push_back(std::move(line));
  }
  return lines;
}

// Each line is compared with the line right before it in the input, not with the last line kept.
// So a run of (5,1,T3), (5,1,T4), (5,1,T0) keeps the first and the department-0 third. A NULL FlgT
// counts as non-zero, so such a repeat is dropped.
void dropRepeats(std::vector<PrintLine>& lines) {
  std::vector<PrintLine> kept;
  kept.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PrintLine& line = lines[i];
    const bool repeat = i > 0 && lines[i - 1].SNo == line.SNo &&
                        lines[i - 1].Sub_No == line.Sub_No &&
                        !(!line.FlgT.isNull() && line.FlgT.toInt() == 0);
    if (!repeat) kept.push_back(line);
  }
  lines = std::move(kept);
}

// group runs across vouchers, and every voucher starts a new group. Example with 7 slots and
// fillers: a 9-line voucher fills group g slots 1–7 and group g+1 slots 1–2, then adds fillers in
// slots 3–7. Without fillers the break ends the group after slot 2. Slot.line is the index into
// lines.
std::vector<Slot> paginate(const std::vector<PrintLine>& lines, const Paging& paging) {
  std::vector<Slot> cells;
  const int n = paging.perPage;
  int group = 0;
  std::size_t i = 0;
  while (i < lines.size()) {
    // The voucher's lines are the run of rows with its number: its count comes
    // from the same rows the cells read.
    const qint64 sno = lines[i].SNo;
    std::size_t end = i;
    while (end < lines.size() && lines[end].SNo == sno) ++end;
    while (i < end) {
      ++group;
      for (int s = 1; s <= n; ++s) {
        if (i < end) {
          cells.push_back({group, s, sno, int(i)});
          ++i;
        } else if (paging.fillers) {
          cells.push_back({group, s, sno, std::nullopt});
        } else {
          break;
        }
      }
    }
  }
  return cells;
}

// A side counts only when its code is in the chart and its FlgG is null or not 1. Debit alone
// gives 0, credit alone 1, both give 2, and neither gives nullopt. Example: debit FlgG 1 and
// credit FlgG 3 give 1.
std::optional<int> voucherType(const ChartEntry& debit, const ChartEntry& credit) {
  const auto notFund = [](const ChartEntry& e) {
    return e.has_value() && (e->isNull() || e->toInt() != 1);
  };
  std::optional<int> type;
  if (notFund(debit)) type = 0;
  if (notFund(credit)) type = type ? 2 : 1;
  return type;
}

// Walks from the last row up. A voucher's last row sets the reference; while the reference is
// empty, the next row up replaces it, so trailing fillers stay null. After that, any differing row
// becomes 2, including a null one. Example: a voucher typed [0,1,0] becomes [0,2,0].
void harmonise(const std::vector<qint64>& vouchers, std::vector<std::optional<int>>& types) {
  std::optional<int> reference;
  for (std::size_t k = types.size(); k-- > 0;) {
    const bool first = k + 1 == types.size() || vouchers[k + 1] != vouchers[k];
    if (first) {
      reference = types[k];
    } else if (!reference) {
      reference = types[k];
    } else if (types[k] != reference) {
      types[k] = 2;
    }
  }
}

// A null type or a value outside 0–2 keeps the template's own title.
QString typeTitle(const QVariant& type) {
  if (type.isNull()) return texts::kTitle;
  switch (type.toInt()) {
    case 0:
      return texts::kPaymentTitle;
    case 1:
      return texts::kReceiptTitle;
    case 2:
      return texts::kTransferTitle;
    default:
      return texts::kTitle;
  }
}

// Creates the table again with an extra index on hizuke.
void recreateTable() {
  db::dropTable(db::WWW, w8::kTable.name());
  db::runScript(db::WWW,
                w8::kCreate.sql() + QStringLiteral("\nCREATE INDEX \"WTBL8_hizuke\" ON %1 (%2);\n")
                                        .arg(w8::kTable.sql(), w8::hizuke.sql()));
}

// Picks the same journal build uses, so the read lines match the lines build writes.
std::vector<PrintLine> readLines(const LineQuery& q) {
  return readLinesFrom(q, q.mode == kApportionMode ? den::kTable : core::WorkJournal::readable());
}

int build(const LineQuery& q, int layout, bool typeDisplay) {
  // Outside the transaction below, as a build wants.
  const core::tables::Table& journal =
      q.mode == kApportionMode ? den::kTable : core::WorkJournal::readable();
  // Everything from the read through the insert runs inside this transaction, and only commit
  // makes the rows stay.
  db::Transaction transaction(db::WWW);
  std::vector<PrintLine> lines = readLinesFrom(q, journal);
  if (q.oncePerLine) dropRepeats(lines);
  const std::vector<Slot> cells = paginate(lines, pagingOf(layout));

  // Read only when types are shown. Otherwise the chart stays empty and is never consulted.
  QHash<QString, QVariant> chart;  // code -> FlgG, the data set's own chart
  if (typeDisplay) {
    db::Query c(db::AAA);
    c.execOrThrow(QStringLiteral("SELECT %1, %2 FROM %3")
                      .arg(kamoku::code.sql(), kamoku::FlgG.sql(), kamoku::kTable.sql()));
    while (c.next()) chart.insert(c.value(0).toString(), c.value(1));
  }
  // An empty code, or one not in the chart, gives nullopt, so that side never makes the line a
  // non-fund type.
  const auto entry = [&chart](const QVariant& code) -> ChartEntry {
    const QString c = code.toString();
    if (c.isEmpty() || !chart.contains(c)) return std::nullopt;
    return chart.value(c);
  };

  std::vector<qint64> vouchers;
  std::vector<std::optional<int>> types;
  vouchers.reserve(cells.size());
  types.reserve(cells.size());
  for (const Slot& s : cells) {
    vouchers.push_back(s.SNo);
    // Fillers have no type. With typeDisplay off every real line is 2, so harmonise changes
    // nothing among them.
    if (!s.line) {
      types.emplace_back();
    } else if (!typeDisplay) {
      types.emplace_back(2);
    } else {
      const QVariantList& v = lines[std::size_t(*s.line)].values;
      types.push_back(voucherType(entry(v[1]), entry(v[2])));
    }
  }
  // A5One keeps each line's own type, since every slot there is its own page.
  if (layout != A5One) harmonise(vouchers, types);

  db::RowBatch rows;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Slot& s = cells[k];
    rows.row().add(s.SNo1).add(s.SNo2).add(s.SNo);
    if (s.line) {
      const PrintLine& line = lines[std::size_t(*s.line)];
      rows.add(line.Sub_No);
      for (const QVariant& v : line.values) rows.addValue(v);
    } else {
      // A filler writes a NULL Sub_No and NULLs for all 20 line columns, keeping the row at 25
      // values.
      rows.addNull();
      for (qsizetype c = 0; c < kLineColumns.size(); ++c) rows.addNull();
    }
    rows.add(types[k]);
  }
  db::insertRows(db::WWW, w8::kTable.name(), kColumns, rows);
  transaction.commit();
  // Returns the number of rows written, fillers included.
  return rows.rows();
}

// A null Sub_No, as on a filler, gives no page. A5One and A4One number pages by line. Other
// layouts use 20 lines per page for A4Twenty and 7 for the rest, so Sub_No 7 is page 1 and Sub_No
// 8 is page 2 when 7 lines make a page.
QVariant pageNo(const QVariant& subNo, int layout) {
  if (subNo.isNull()) return {};
  const qint64 n = subNo.toLongLong();
  if (layout == A5One || layout == A4One) return n;
  const qint64 per = layout == A4Twenty ? 20 : 7;
  return (n - 1) / per + 1;
}

// The three extra fields follow kColumns in the order they are appended. row[3] is Sub_No. The tax
// class 5 becomes "5" and NULL becomes an empty text. Lkingaku and Rkingaku are marked as amount
// fields.
report::DataSet reportRows(int layout) {
  QStringList fields = kColumns;
  fields << QStringLiteral("L税区分") << QStringLiteral("R税区分") << QStringLiteral("PageNo");
  report::DataSet data(fields);
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %4")
                    .arg(core::tables::sqlList(w8::kColumns), w8::kTable.sql(), w8::SNo1.sql(),
                         w8::SNo2.sql()));
  const int lflgS = int(kColumns.indexOf(w8::LflgS.name()));
  const int rflgS = int(kColumns.indexOf(w8::RflgS.name()));
  const auto taxText = [](const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
  };
  while (q.next()) {
    QVariantList row;
    for (qsizetype c = 0; c < kColumns.size(); ++c) row << q.value(int(c));
    row << taxText(row[lflgS]) << taxText(row[rflgS]) << pageNo(row[3], layout);
    data.addRow(row);
  }
  data.setAmountField(w8::Lkingaku.name());
  data.setAmountField(w8::Rkingaku.name());
  return data;
}

}  // namespace vouchers::voucherpages
