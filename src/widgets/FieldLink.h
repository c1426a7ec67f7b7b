#pragma once
// The column a typed edit box is bound to: the owner's record supplies the
// value, its edit state and its width; the box writes the column through it.

#include <QObject>
#include <QString>

namespace widgets {

class FieldLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The column's value as text ("" for an empty column).
  virtual QString text() const = 0;
  // Writes the column; false when the write fails (the column is unchanged).
  virtual bool setText(const QString& value) = 0;
  // True while the record is in edit state.
  virtual bool isEditing() const = 0;
  // Puts the record into edit state.
  virtual void edit() = 0;
  // The declared width of a text column in code-page bytes; 0 for other columns.
  virtual int byteWidth() const = 0;
  // False for a column that cannot be written (read-only record or column).
  virtual bool canModify() const { return true; }

 signals:
  // The column's value changed from outside the box (record moved, reloaded,
  // written by code).
  void changed();
};

}  // namespace widgets
