#pragma once
// In-memory rows that a report prints. The code of a print form reads its
// queries into data sets before the report is prepared and binds them to the
// report by name; the report never goes back to the database.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/LargeBlocks.h"

class QSqlQuery;

namespace report {

class DataSet {
 public:
  DataSet() = default;
  explicit DataSet(const QStringList& fields);

  // Reads every remaining row of an executed query; the field names are the
  // query's column names.
  static DataSet fromQuery(QSqlQuery& query);

  const QStringList& fields() const { return fields_; }
  // Fills a data set value by value, row after row, where a query is read
  // another way than through a QSqlQuery: values come as fromQuery would give
  // them, and a text equal to the one above it in its field shares its
  // characters.
  class Filler {
   public:
    explicit Filler(DataSet& data);
    // The next value of the row being filled; after the last field's value
    // the row is complete.
    void addNull();  // null, as a query gives it (a null text)
    void addInteger(qint64 value);
    void addReal(double value);
    void addText(std::string_view utf8);

   private:
    void add(QVariant value, bool text);

    DataSet& data_;
    std::vector<std::string> above_;  // per field, the text above when it came as a text
    std::vector<bool> aboveIsText_;
    size_t field_ = 0;
  };

  // Index of a field, case-insensitively; -1 when there is none.
  int fieldIndex(const QString& name) const;
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

  // Appends a row; missing trailing values are null, extra ones are an error
  // of the caller and are dropped.
  void addRow(QVariantList values);
  int rowCount() const { return rows_; }
  QVariant value(int row, int field) const;
  QVariant value(int row, const QString& field) const;
  void setValue(int row, const QString& field, const QVariant& value);

  // The display format of a field (a FormatFloat, Format or FormatDateTime
  // pattern), used where an object prints the field without a format of its own.
  void setDisplayFormat(const QString& field, const QString& format);
  QString displayFormat(int field) const;

  // Marks a field whose values are amounts in 1/10000 yen (the MONEY column
  // type): they print as yen, sums stay exact.
  void setAmountField(const QString& field, bool amount = true);
  bool isAmountField(int field) const;

 private:
  int requireField(const QString& name) const;

  QStringList fields_;
  QHash<QString, int> index_;  // lower-case name -> column
  QHash<QString, int> exact_;  // name as given -> column
  // The values row after row, fields_.size() to a row, in blocks of a fixed
  // number of cells: a long data set grows without moving what it holds.
  static constexpr int kBlockBits = 16;  // a large block of QVariants
  static constexpr size_t kBlockCells = size_t(1) << kBlockBits;
  void append(QVariant value);
  QVariant& cell(size_t at) { return blocks_[at >> kBlockBits][at & (kBlockCells - 1)]; }
  const QVariant& cell(size_t at) const {
    return blocks_[at >> kBlockBits][at & (kBlockCells - 1)];
  }
  std::vector<std::vector<QVariant, LargeBlockAllocator<QVariant>>> blocks_;
  size_t cellCount_ = 0;
  int rows_ = 0;
  QStringList formats_;
  std::vector<bool> amounts_;
};

// The current row of a data set, as callbacks see it. An invalid row (no data
// set, or before the first row) answers null for every field.
class Row {
 public:
  Row() = default;
  Row(const DataSet* data, int row) : data_(data), row_(row) {}

  bool isValid() const { return data_ && row_ >= 0 && row_ < data_->rowCount(); }
  int index() const { return row_; }
  const DataSet* dataSet() const { return data_; }
  QVariant value(const QString& field) const;
  QVariant operator[](const QString& field) const { return value(field); }

 private:
  const DataSet* data_ = nullptr;
  int row_ = -1;
};

}  // namespace report
