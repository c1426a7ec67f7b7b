/*
 * Implements ChartEditor's checks before chart rows are written, the option row for
 * department-specific sub-account names, grid colours and legends, and the CSV exchange of the
 * chart tables. Each table is described by a core::TableRef built here; its beforePost check
 * refuses lines whose key fields are empty, and TableToCsv and CsvToTable work through those
 * references. The checks test the lock first, so a locked or view-only editor refuses before any
 * database lookup. The account tables use the editor's connection, while kamoku2 and the journal
 * lookup always use 'AAA'.
 */
#include "masters/ChartEditor.h"

#include <array>

#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/storage/TableCsv.h"
#include "core/storage/TemplateCharts.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/AAA_kamoku2.h"
#include "core/tables/HM_Regist.h"
#include "masters/SubAccounts.h"
#include "platform/db/Db.h"

namespace masters {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kamoku = core::tables::aaa::kamoku;
namespace kamoku2 = core::tables::aaa::kamoku2;
namespace hojo = core::tables::aaa::hojokamoku;
namespace regist = core::tables::hm::Regist;

// Every field gets an empty label; kamoku2Ref sets the one label it needs afterwards.
core::TableRef tableRef(const QString& connection, const QString& table,
                        const QStringList& fields) {
  core::TableRef t;
  t.connection = connection;
  t.table = table;
  for (const QString& f : fields) t.fields.append({f, QString()});
  return t;
}

// A line whose key is empty is refused: department copies and clean-ups match
// rows by these keys.
std::function<QString(const QVariantMap&)> keysRequired(const QStringList& keys,
                                                        const QString& message) {
  // Returns the message for the first key whose value reads as empty text (a null included), and
  // an empty string otherwise.
  return [keys, message](const QVariantMap& row) {
    for (const QString& k : keys)
      if (row.value(k).toString().isEmpty()) return message;
    return QString();
  };
}

core::TableRef kamokuRef(const QString& connection) {
  core::TableRef t =
      tableRef(connection, kamoku::kTable.name(), core::TemplateCharts::kamokuFields());
  t.beforePost = keysRequired({kamoku::code.name()},
                              QStringLiteral("科目コードがありませんので確認してください。"));
  return t;
}

core::TableRef hojokamokuRef(const QString& connection) {
  core::TableRef t =
      tableRef(connection, hojo::kTable.name(), core::TemplateCharts::hojokamokuFields());
  t.beforePost = keysRequired({hojo::kamoku_CD.name(), hojo::hojo_CD.name()},
                              QStringLiteral("補助科目コードがありませんので確認してください。"));
  return t;
}

core::TableRef kamoku2Ref() {
  const QStringList fields = core::tables::names(
      std::array{kamoku2::SNo, kamoku2::code, kamoku2::科目名, kamoku2::FlgA, kamoku2::FlgB,
                 kamoku2::FlgC, kamoku2::FlgD, kamoku2::FlgE, kamoku2::FlgF, kamoku2::FlgG,
                 kamoku2::FlgH, kamoku2::FlgI, kamoku2::FlgJ, kamoku2::A01});
  // Always built on 'AAA', whatever connection the editor was given.
  core::TableRef t = tableRef(db::AAA, kamoku2::kTable.name(), fields);
  for (core::TableField& f : t.fields)
    if (f.name == kamoku2::FlgF.name()) f.label = QStringLiteral("収入区分");
  t.beforePost =
      keysRequired({kamoku2::SNo.name()}, QStringLiteral("連番がありませんので確認してください。"));
  return t;
}

const QString kKamokuCsv = QStringLiteral("kamoku.CSV");
const QString kKamoku2Csv = QStringLiteral("kamoku2.CSV");
const QString kHojoCsv = QStringLiteral("hojokamoku.CSV");

}  // namespace

// A view-only login is stored as locked too, so every locked() check covers it; viewOnly_ only
// chooses the message.
ChartEditor::ChartEditor(const QString& chartConnection, const QString& chartFolder,
                         bool templateMode, bool locked, bool viewOnly)
    : connection_(chartConnection),
      folder_(chartFolder),
      templateMode_(templateMode),
      locked_(locked || viewOnly),
      viewOnly_(viewOnly) {}

QString ChartEditor::lockedMessage() { return core::OpenDataSet::lockedText(); }

QString ChartEditor::refusalText() const {
  return viewOnly_ ? core::Access::viewOnlyText() : lockedMessage();
}

QString ChartEditor::notInputAccountMessage() {
  return QStringLiteral("ここは入力科目ではありませんので、補助科目の設定は出来ません。");
}

QString ChartEditor::hiddenPanelWarning() {
  return QStringLiteral(
      "このボタンは、隠し機能です。万一このボタンが開いても絶対に実行しないでください。"
      "入力した伝票・予算等が失われます。");
}

int ChartEditor::readDepartmentNames() {
  const auto row = core::readRegist(kOptionRow);
  // P2 = 0 gives 0; any other number gives 1, e.g. P2 = 5 reads as 1.
  if (!row || row->value(regist::P2.name()).isNull()) return 1;
  return row->value(regist::P2.name()).toInt() == 0 ? 0 : 1;
}

void ChartEditor::writeDepartmentNames(int value) {
  core::writeRegist(kOptionRow, {{regist::P2.name(), value}});
}

bool ChartEditor::usedByJournal(const QString& code) const {
  if (templateMode_ || code.isEmpty()) return false;
  // Looks for one journal line with the code on either side; a non-null result means a line
  // exists. Template charts and empty codes skip the query.
  return !db::scalar(db::AAA,
                     QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? OR %3 = ? LIMIT 1")
                         .arg(den::kTable.sql(), den::Lcode.sql(), den::Rcode.sql()),
                     {code, code})
              .isNull();
}

QString ChartEditor::refusalToDelete(const QString& code) const {
  // The lock check comes first, so a locked editor refuses without querying the journal.
  if (locked()) return refusalText();
  if (usedByJournal(code))
    return QStringLiteral("科目コード %1 は伝票で使われていますので、削除できません。").arg(code);
  return {};
}

QString ChartEditor::refusalToChangeCode(const QString& oldCode, const QString& newCode) const {
  if (locked()) return refusalText();
  if (const QString r = refusalOfCode(newCode); !r.isEmpty()) return r;
  // Keeping the same code passes even when journal lines use it; only an actual change of a used
  // code is refused.
  if (oldCode != newCode && usedByJournal(oldCode))
    return QStringLiteral(
               "科目コード %1 は伝票で使われていますので、ここでは変更できません。"
               "「科目コードの付替え」で変更してください。")
        .arg(oldCode);
  return {};
}

QString ChartEditor::refusalToChangeSubAccountFlag(const QString& code,
                                                   const QVariant& FlgD) const {
  if (locked()) return lockedMessage();
  bool number = false;
  // A FlgD whose trimmed text is the integer 1 passes. Anything else, such as "1.0" or empty, goes
  // on to the sub-account check unless the code is empty.
  if (FlgD.toString().trimmed().toInt(&number) == 1 && number) return {};
  if (code.isEmpty()) return {};
  // A fresh SubAccounts on the editor's connection decides whether all of the account's
  // sub-accounts may be dropped.
  return SubAccounts(connection_, locked_).refusalToDropAll(code);
}

QString ChartEditor::refusalOfCode(const QString& code) {
  if (code.trimmed().isEmpty()) return QStringLiteral("科目コードを入力してください。");
  return {};
}

QString ChartEditor::refusalOfTaxClass(const QVariant& value) {
  if (value.isNull() || value.toString().trimmed().isEmpty()) return {};
  bool ok = false;
  const int v = value.toString().trimmed().toInt(&ok);
  // "3" or " 15 " pass; "16", "-1" or "a" are refused with the typed value quoted.
  if (ok && v >= 0 && v <= 15) return {};
  return QStringLiteral("%1 は範囲外の値です。0 から 15 の値を入力してください。")
      .arg(value.toString());
}

QString ChartEditor::keepLevelIndent(const QString& stored, const QString& typed) {
  const auto indentOf = [](const QString& name) {
    qsizetype n = 0;
    while (n < name.size() && (name[n] == u'　' || name[n] == u' ')) ++n;
    return name.left(n);
  };
  if (typed.isEmpty() || !indentOf(typed).isEmpty()) return typed;
  return indentOf(stored) + typed;
}

std::optional<QColor> ChartEditor::rowColour(const QVariant& FlgD, const QVariant& FlgG) {
  if (!FlgG.isNull()) {
    const int g = FlgG.toInt();
    if (g == 11 || g == 920) return QColor(Qt::blue);
  }
  if (!FlgD.isNull() && FlgD.toInt() == 1) return QColor(Qt::red);
  return std::nullopt;
}

QStringList ChartEditor::helpLines() {
  return {QStringLiteral("【小科目の設定】"),
          QStringLiteral("①　集計科目のFlgAを「1」にする。"),
          QStringLiteral("②　小科目に「1」をつける。"),
          QString(),
          QStringLiteral("【補助科目の設定】"),
          QStringLiteral("①　補助科目に「１」をつける。"),
          QStringLiteral("②　補助科目の設定ボタンを押す。")};
}

QStringList ChartEditor::taxLegend(int PM3) {
  if (PM3 == 0)
    return {QStringLiteral("【消費税区分】"),
            QStringLiteral("空白　消費税対象外の科目"),
            QStringLiteral("　０　　非課税科目"),
            QStringLiteral("　１　　課税科目"),
            QStringLiteral("　２　　課税個別対応科目"),
            QStringLiteral("　３　　使途特定の特定収入"),
            QStringLiteral("　４　　使途不特定の特定収入"),
            QStringLiteral("　１１　課税科目8%"),
            QStringLiteral("　１２　課税個別対応科目8%"),
            QStringLiteral("　１３　使途特定の特定収入8%"),
            QStringLiteral("注意"),
            QStringLiteral("　３，４，１３は課税仕入に係る特定収入"),
            QStringLiteral("　課税仕入に係らないものは空白")};
  if (PM3 == 1) {
    QStringList lines{QStringLiteral("【消費税区分】"), QStringLiteral("空白　消費税対象外の科目"),
                      QStringLiteral("　０　　非課税科目")};
    for (int i = 0; i < 12; ++i) {
      const int rate = 90 - (i % 6) * 10;
      lines << QStringLiteral("　%1　　みなし仕入率%2％(%3%)")
                   .arg(i + 1)
                   .arg(rate)
                   .arg(i < 6 ? 8 : 10);
    }
    return lines;
  }
  return {};
}

void ChartEditor::refuseWhenLocked() const {
  // The imports call this first, so nothing is read into a table while the editor is locked.
  if (locked()) core::failWith(refusalText());
}

void ChartEditor::exportChart() const {
  // Which database the chart comes from, as a check before writing files.
  core::ui().information(templateMode_ ? folder_ : connection_);
  // Exports only kamoku here; exportSubAccounts handles hojokamoku, and kamoku2 is written only
  // outside template mode.
  TableToCsv(kamokuRef(connection_), folder_ + kKamokuCsv);
  if (!templateMode_) TableToCsv(kamoku2Ref(), folder_ + kKamoku2Csv);
}

void ChartEditor::importChart() const {
  refuseWhenLocked();
  // kamoku, hojokamoku and then kamoku2 are imported inside one transaction on the editor's
  // connection, committed only after the last import.
  db::Transaction t(connection_);
  CsvToTable(folder_ + kKamokuCsv, kamokuRef(connection_), 0);
  CsvToTable(folder_ + kHojoCsv, hojokamokuRef(connection_), 0);
  if (!templateMode_) CsvToTable(folder_ + kKamoku2Csv, kamoku2Ref(), 0);
  t.commit();
}

void ChartEditor::exportSubAccounts() const {
  TableToCsv(hojokamokuRef(connection_), folder_ + kHojoCsv);
}

void ChartEditor::importSubAccounts() const {
  refuseWhenLocked();
  // Unlike importChart, this opens no transaction of its own around the single import.
  CsvToTable(folder_ + kHojoCsv, hojokamokuRef(connection_), 0);
}

}  // namespace masters
