#include "vouchers/VoucherCsv.h"

#include <QSet>
#include <QSqlRecord>
#include <functional>
#include <vector>

#include "core/BumonCheck.h"
#include "core/Clock.h"
#include "core/CsvReader.h"
#include "core/FieldText.h"
#include "core/TDM.h"
#include "core/TableCsv.h"
#include "core/Ui.h"
#include "platform/db/Db.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchercsv {

namespace {

namespace texts = vouchercsv::texts;

// The journal's columns in table order: the system layout's 17 columns.
const QStringList kColumns = {
    QStringLiteral("SNo"),      QStringLiteral("Sub_No"),   QStringLiteral("hizuke"),
    QStringLiteral("Lcode"),    QStringLiteral("Rcode"),    QStringLiteral("LHcode"),
    QStringLiteral("RHcode"),   QStringLiteral("Lkingaku"), QStringLiteral("Rkingaku"),
    QStringLiteral("tekiyou1"), QStringLiteral("tekiyou2"), QStringLiteral("LflgS"),
    QStringLiteral("RflgS"),    QStringLiteral("FlgT"),     QStringLiteral("FlgU"),
    QStringLiteral("FlgV"),     QStringLiteral("FlgW")};
constexpr int kFlgT = 13;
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

// Sub-account codes come back from a spreadsheet without their zeros: the
// text read as a whole number (0 when it is none), three digits.
QString subAccountCode(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return QStringLiteral("%1").arg(ok ? n : 0, 3, 10, QLatin1Char('0'));
}

// The input departments, by code.
QSet<int> inputDepartments() {
  QSet<int> codes;
  for (const QSqlRecord& row : DM().bumonRows()) {
    const QVariant f1 = row.value(QStringLiteral("F1"));
    if (!f1.isNull() && f1.toInt() == 1) codes.insert(row.value(QStringLiteral("code")).toInt());
  }
  return codes;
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

SystemLine checkSystemLine(const CsvRecord& r, int mode, const db::TableLayout& layout) {
  SystemLine line;
  line.fileLine = r.line;
  line.voucherText = r.values[0];
  const auto integer = [&r](int c) {
    bool ok = false;
    const qint64 v = r.values[c].trimmed().toLongLong(&ok);
    if (!ok) throw Refused{texts::atLine(r.line, texts::notAnInteger(r.values[c], kColumns[c]))};
    return v;
  };
  if (mode == KeepNumbers) {
    line.sno = integer(0);
    line.subNo = integer(1);
  }
  for (int c = kFirstValue; c < kColumns.size(); ++c) {
    QString text = r.values[c];
    if (text.isEmpty()) {
      line.values.emplace_back();
      continue;
    }
    if (kColumns[c] == QLatin1String("LHcode") || kColumns[c] == QLatin1String("RHcode"))
      text = subAccountCode(text);
    QString error;
    const auto stored = fieldtext::fromString(*layout.find(kColumns[c]), text, &error);
    if (!stored) throw Refused{texts::atLine(r.line, error)};
    line.values.emplace_back(*stored);
  }
  return line;
}

// Every line of the file to be written, or a refusal.
std::vector<SystemLine> readSystemFile(const QString& fileName, int mode, const Target& target) {
  TDM& dm = DM();
  QString error;
  const auto records = readCsvRecords(fileName, CsvOptions::voucherCsv(), &error);
  if (!records) throw Refused{error};
  const db::TableLayout layout = db::tableLayout(db::AAA, QStringLiteral("denpyou1"));
  const QSet<int> inputs = inputDepartments();
  std::vector<SystemLine> lines;
  for (qsizetype i = 1; i < records->size(); ++i) {  // the header line is skipped
    const CsvRecord& r = records->at(i);
    if (r.text.isEmpty()) break;  // an empty line ends the file
    if (r.values.size() < kColumns.size())
      throw Refused{texts::atLine(r.line, texts::kTooFewColumns)};
    const QString flgT = r.values[kFlgT];
    if (flgT.isEmpty()) continue;
    if (dm.RenbanMode == 1 && flgT != target.aBID) continue;
    if (dm.RenbanMode != 0 && dm.RenbanMode != 1) continue;
    // The file does not choose a department the user could not enter lines in.
    bool ok = false;
    const int department = flgT.trimmed().toInt(&ok);
    if (!ok || (department != 0 && !inputs.contains(department)) ||
        (dm.BumonPassF == 1 && department != target.aBBID))
      throw Refused{texts::atLine(r.line, texts::badDepartment(flgT))};
    lines.push_back(checkSystemLine(r, mode, layout));
  }
  return lines;
}

void insertLine(db::Query& put, qint64 sno, qint64 subNo, const SystemLine& line) {
  QVariantList binds{sno, subNo};
  for (const auto& v : line.values) binds << (v ? *v : QVariant());
  put.bindAll(binds).execOrThrow();
}

void writeSystemLines(const std::vector<SystemLine>& lines, int mode, const Target& target) {
  TDM& dm = DM();
  db::Transaction tx(db::AAA);
  db::Query put(db::AAA);
  put.prepareOrThrow(
      QStringLiteral("INSERT INTO \"denpyou1\" (%1) VALUES (%2)")
          .arg(quotedList(kColumns),
               QStringList(kColumns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
  if (mode == KeepNumbers) {
    // The journal the form works on: one department's lines with numbering per
    // department, every line with one series.
    const bool restricted = dm.RenbanMode != 0;
    // Per key: the lines holding it, and those of them in the target department.
    db::Query find(db::AAA);
    find.prepareOrThrow(
        QStringLiteral("SELECT COUNT(*), COALESCE(SUM(\"FlgT\" = ?), 0) FROM \"denpyou1\" "
                       "WHERE \"SNo\" = ? AND \"Sub_No\" = ?"));
    for (const SystemLine& line : lines) {
      QVariantList key{line.sno, line.subNo};
      find.bindAll(QVariantList{target.aBBID} + key).execOrThrow();
      find.next();
      const int held = find.value(0).toInt();
      const int inList = restricted ? find.value(1).toInt() : held;
      find.finish();
      if (inList == 0) {
        if (held > 0)
          throw Refused{
              texts::atLine(line.fileLine, texts::keyOfOtherDepartment(line.sno, line.subNo))};
        insertLine(put, line.sno, line.subNo, line);
        continue;
      }
      // An empty cell keeps what the line holds.
      QStringList sets;
      QVariantList binds;
      for (std::size_t k = 0; k < line.values.size(); ++k) {
        if (!line.values[k]) continue;
        sets << db::quoteId(kColumns[int(k) + kFirstValue]) + QStringLiteral(" = ?");
        binds << *line.values[k];
      }
      if (sets.isEmpty()) continue;
      db::Query update(db::AAA);
      update.prepareOrThrow(
          QStringLiteral("UPDATE \"denpyou1\" SET %1 WHERE \"SNo\" = ? AND \"Sub_No\" = ?")
              .arg(sets.join(QStringLiteral(", "))));
      update.bindAll(binds + key).execOrThrow();
    }
  } else {
    const VoucherNumbering numbering(dm.RenbanMode, target.aBBID);
    int counter = numbering.importCounterStart(target.aBBID);
    int subNo = 0;
    const QString* previous = nullptr;
    for (const SystemLine& line : lines) {
      if (!previous || *previous != line.voucherText) {
        counter = VoucherNumbering::firstFree(counter + 1);
        subNo = 0;
      }
      previous = &line.voucherText;
      insertLine(put, counter, ++subNo, line);
    }
  }
  tx.commit();
}

// One line of the outside-office layout, checked.
struct OfficeLine {
  int fileLine = 0;
  QDate date;
  bool taken = false;
  QVariantList values;  // FlgT, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1
};

QDate officeDate(const QString& text) {
  const QStringList parts = text.trimmed().split(u'/');
  if (parts.size() == 3) {
    bool ok[3] = {false, false, false};
    const QDate d(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]));
    if (ok[0] && ok[1] && ok[2] && d.isValid()) return d;
  }
  return Clock::today();  // an empty or unreadable date
}

std::vector<OfficeLine> readOfficeFile(const QString& fileName, int department) {
  CsvOptions whole;  // every line one record, split below
  whole.quotedValues = false;
  QString error;
  const auto records = readCsvRecords(fileName, whole, &error);
  if (!records) throw Refused{error};
  const db::TableLayout layout = db::tableLayout(db::AAA, QStringLiteral("denpyou1"));
  const QString departmentText = QString::number(department);
  std::vector<OfficeLine> lines;
  for (qsizetype i = 1; i < records->size(); ++i) {  // the header line is skipped
    const CsvRecord& r = records->at(i);
    if (r.text.isEmpty()) break;
    bool cut = false;
    QStringList v = splitCsvLine(r.text, CsvOptions::outsideOffice(), &cut);
    if (cut) throw Refused{texts::atLine(r.line, texts::kLineTooLong)};
    while (v.size() < 11) v << QString();
    if (v[3].isEmpty()) break;  // an empty debit code ends the file
    OfficeLine line;
    line.fileLine = r.line;
    line.date = officeDate(v[2]);
    line.taken = v[0] == departmentText && v[10].isEmpty();
    if (line.taken) {
      const auto stored = [&](const char* column, const QString& text) {
        QString message;
        const auto value =
            fieldtext::fromString(*layout.find(QString::fromLatin1(column)), text, &message);
        if (!value) throw Refused{texts::atLine(r.line, message)};
        return *value;
      };
      line.values = QVariantList{QVariant(department),     stored("Lcode", v[3]),
                                 stored("Rcode", v[6]),    stored("Lkingaku", v[5]),
                                 stored("Rkingaku", v[8]), stored("tekiyou1", v[9])};
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void writeOfficeLines(const std::vector<OfficeLine>& lines, int department) {
  TDM& dm = DM();
  db::Transaction tx(db::AAA);
  db::Query put(db::AAA);
  put.prepareOrThrow(QStringLiteral(
      "INSERT INTO \"denpyou1\" (\"SNo\", \"Sub_No\", \"hizuke\", \"FlgT\", \"Lcode\", \"Rcode\", "
      "\"Lkingaku\", \"Rkingaku\", \"tekiyou1\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  int counter = VoucherNumbering(dm.RenbanMode, department).importCounterStart(department);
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

// An import: refused on a locked data set; a refused file or a database
// error shows its message and gives -1.
int runImport(const std::function<int()>& import) {
  if (!journaltools::writable()) {
    ui().warning(TDM::dataLockedText());
    return -1;
  }
  try {
    return import();
  } catch (const Refused& r) {
    ui().error(r.message);
  } catch (const db::DbError& e) {
    ui().error(e.message());
  }
  return -1;
}

}  // namespace

void exportRange(qint64 from, qint64 to, const QString& fileName,
                 std::optional<int> onlyDepartment) {
  QueryRef query;
  query.connection = db::AAA;
  query.sql = QStringLiteral("SELECT %1 FROM \"denpyou1\" WHERE \"SNo\" BETWEEN ? AND ?")
                  .arg(quotedList(kColumns));
  query.values = {from, to};
  if (onlyDepartment) {
    query.sql += QStringLiteral(" AND \"FlgT\" = ?");
    query.values << *onlyDepartment;
  }
  query.sql += QStringLiteral(" ORDER BY \"SNo\", \"Sub_No\"");
  query.kindTables = {QStringLiteral("denpyou1")};
  QueryToCsv(query, fileName);
}

int importSystem(const QString& fileName, int mode, const Target& target) {
  return runImport([&] {
    const std::vector<SystemLine> lines = readSystemFile(fileName, mode, target);
    writeSystemLines(lines, mode, target);
    ui().information(texts::imported(int(lines.size())));
    return int(lines.size());
  });
}

int importOutsideOffice(const QString& fileName, int department) {
  return runImport([&] {
    const std::vector<OfficeLine> lines = readOfficeFile(fileName, department);
    writeOfficeLines(lines, department);
    ui().information(texts::officeImported(int(lines.size())));
    return int(lines.size());
  });
}

bool chooseOfficeDepartment(int department) {
  TDM& dm = DM();
  bool accepted = false;
  {
    const ScopedFlag noMerge(dm.heigouShow);  // no merge dialog inside the check
    accepted = dm.BumonChk(true, department);
  }
  if (accepted) {
    dm.CurBumonCode = department;
    dm.CurBumonStr = QString::number(department);
  }
  return accepted;
}

}  // namespace vouchercsv
