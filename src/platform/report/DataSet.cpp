/*
 * Holds report rows as a flat run of QVariant cells, fields_.size() cells per row, in fixed blocks
 * of 65536 cells so that growth never moves existing cells. Rows come in three ways: fromQuery
 * reads a QSqlQuery, Filler takes values one at a time, and addRow appends a list. The first two
 * let a text equal to the cell directly above it share that cell's data. Field lookup tries the
 * exact spelling first, then a lower-case index. Display formats and amount flags are kept per
 * field, set by name and read by index.
 */
#include "platform/report/DataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

// A name differing only in case from an earlier one maps to the earlier column in exact_ as well,
// because exact_ takes its value from index_. For fields (Id, ID), both "Id" and "ID" resolve to
// 0.
DataSet::DataSet(const QStringList& fields) {
  for (const QString& f : fields) {
    // A name that comes twice (a join) finds its first column.
    if (!index_.contains(f.toLower())) index_.insert(f.toLower(), int(fields_.size()));
    if (!exact_.contains(f)) exact_.insert(f, index_.value(f.toLower()));
    fields_.append(f);
  }
  // formats_ and amounts_ get one entry per field from the start, so reading them by index needs
  // only a range check.
  for (qsizetype i = 0; i < fields_.size(); ++i) formats_.append(QString());
  amounts_.assign(fields_.size(), false);
}

DataSet DataSet::fromQuery(QSqlQuery& query) {
  const QSqlRecord rec = query.record();
  QStringList names;
  for (int i = 0; i < rec.count(); ++i) names.append(rec.fieldName(i));
  DataSet data(names);
  // Each row appends exactly width cells, so the same field of the previous row is always width
  // cells back.
  const int width = rec.count();
  while (query.next()) {
    for (int i = 0; i < width; ++i) {
      QVariant value = query.value(i);
      // A text equal to the one above it (a date, an account, a class)
      // shares its characters instead of holding a copy.
      if (data.rows_ > 0 && value.typeId() == QMetaType::QString) {
        // With width 3 and cellCount_ 7 (rows 0 and 1 complete, row 2 holding one cell), the cell
        // above field 1 of row 2 is cell 4.
        const QVariant& above = data.cell(data.cellCount_ - size_t(width));
        // Only string-to-string equality shares; a null or numeric cell above never does.
        if (above.typeId() == QMetaType::QString &&
            *static_cast<const QString*>(above.constData()) ==
                *static_cast<const QString*>(value.constData()))
          value = above;
      }
      data.append(std::move(value));
    }
    ++data.rows_;
  }
  return data;
}

// above_ gets one slot per field; a data set without fields gets an empty vector, which turns
// every add into a no-op.
DataSet::Filler::Filler(DataSet& data)
    : data_(data), above_(size_t(data.fields_.size())), aboveIsText_(above_.size(), false) {}

// The null carries the QString type, like a null text column from a query. It also clears the
// field's text flag, so the next text never shares across it.
void DataSet::Filler::addNull() { add(QVariant(QMetaType::fromType<QString>()), false); }

void DataSet::Filler::addInteger(qint64 value) { add(QVariant(qlonglong(value)), false); }

void DataSet::Filler::addReal(double value) { add(QVariant(value), false); }

void DataSet::Filler::addText(std::string_view utf8) {
  if (above_.empty()) return;  // a data set without fields holds no value
  // field_ is the field the next value fills.
  std::string& above = above_[field_];
  // Compares the raw UTF-8 bytes before any decoding, so a repeated text costs no conversion; the
  // cell above is above_.size() cells back, as in fromQuery.
  if (aboveIsText_[field_] && above == utf8) {
    add(data_.cell(data_.cellCount_ - above_.size()), true);
    return;
  }
  // Keeps the bytes for the comparison with the next row's value.
  above.assign(utf8);
  add(QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))), true);
}

void DataSet::Filler::add(QVariant value, bool text) {
  if (above_.empty()) return;  // a data set without fields holds no value
  aboveIsText_[field_] = text;
  data_.append(std::move(value));
  // rows_ counts only complete rows: after the last field of a row it goes up and field_ wraps to
  // 0.
  if (++field_ == above_.size()) {
    field_ = 0;
    ++data_.rows_;
  }
}

int DataSet::fieldIndex(const QString& name) const {
  // Callbacks mostly spell a field as the data set does.
  const auto it = exact_.constFind(name);
  // A miss in exact_ falls back to the lower-cased index. With a field "Amount", asking for
  // "AMOUNT" finds it there; an unknown name gives -1.
  return it != exact_.cend() ? *it : index_.value(name.toLower(), -1);
}

// Used by the setters, which warn and then ignore any name that resolves to -1.
int DataSet::requireField(const QString& name) const {
  const int i = fieldIndex(name);
  if (i < 0) qWarning("report data set: no field %s", qPrintable(name));
  return i;
}

void DataSet::addRow(QVariantList values) {
  while (values.size() < fields_.size()) values.append(QVariant());
  // Padding happens first, so only an overlong row reaches here; it is warned about and cut, so
  // every row stays exactly fields_.size() cells.
  if (values.size() > fields_.size()) {
    qWarning("report data set: a row of %d values for %d fields", int(values.size()),
             int(fields_.size()));
    values.resize(fields_.size());
  }
  for (QVariant& v : values) append(std::move(v));
  ++rows_;
}

void DataSet::append(QVariant value) {
  // A new block starts whenever the count reaches a multiple of kBlockCells and is reserved to
  // full size at once, so push_back never reallocates and existing cells never move.
  if (cellCount_ % kBlockCells == 0) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockCells);
  }
  blocks_.back().push_back(std::move(value));
  ++cellCount_;
}

QVariant DataSet::value(int row, int field) const {
  // An out-of-range row or field gives an invalid QVariant instead of reading outside the cells.
  if (row < 0 || row >= rowCount() || field < 0 || field >= fields_.size()) return QVariant();
  return cell(size_t(row) * size_t(fields_.size()) + size_t(field));
}

QVariant DataSet::value(int row, const QString& field) const {
  return value(row, fieldIndex(field));
}

void DataSet::setValue(int row, const QString& field, const QVariant& value) {
  const int f = requireField(field);
  if (f < 0 || row < 0 || row >= rowCount()) return;
  // Row-major index: row 2, field 1 of a 3-field set is cell 2 * 3 + 1 = 7.
  cell(size_t(row) * size_t(fields_.size()) + size_t(f)) = value;
}

void DataSet::setDisplayFormat(const QString& field, const QString& format) {
  const int f = requireField(field);
  if (f >= 0) formats_[f] = format;
}

QString DataSet::displayFormat(int field) const {
  return field >= 0 && field < formats_.size() ? formats_[field] : QString();
}

void DataSet::setAmountField(const QString& field, bool amount) {
  const int f = requireField(field);
  if (f >= 0) amounts_[size_t(f)] = amount;
}

bool DataSet::isAmountField(int field) const {
  return field >= 0 && size_t(field) < amounts_.size() && amounts_[size_t(field)];
}

// A Row that is not valid answers null without consulting any data set.
QVariant Row::value(const QString& field) const {
  return isValid() ? data_->value(row_, field) : QVariant();
}

}  // namespace report
