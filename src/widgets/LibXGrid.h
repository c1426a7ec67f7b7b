#pragma once
// TLibXGrid: the grid of most list screens. Besides TLibGrid it writes its
// visible columns and rows to the export file "TMP$$$.CSV" (CopyCsvFile) and
// hands them to the spreadsheet program (CopyExcel).
//
// Export file: in the program folder's "CSV" sub-folder when it exists, else
// in the program folder; UTF-16LE with byte-order mark, CR LF line ends, a
// tab between values (also before the values of a column that follows the
// grid's hidden first column), every value the trimmed display text in double
// quotes, as it is; a title line of the column captions first.

#include <QColor>
#include <QFont>
#include <QStringList>

#include "widgets/LibGrid.h"

namespace widgets {
class GridProgress;
}

class TLibXGrid : public TLibGrid {
  Q_OBJECT
 public:
  enum PageOrientation { xlPortrait, xlLandscape };

  explicit TLibXGrid(QWidget* parent = nullptr);
  ~TLibXGrid() override;

  // Writes the export file; returns the number of lines written (title line
  // included), their negative when the user cancelled, 0 on failure (after
  // showing why).
  int CopyCsvFile();
  // Writes the export file, then a spreadsheet file of the same rows, and
  // opens it with the desktop's program. True when it is shown.
  bool CopyExcel();
  // The cancel button of the export's progress window.
  void ProButtonClick() { CancelFlg = true; }

  QString csvFileName() const { return FCSVFileName; }
  int csvRecMax() const { return FCSVRecmax; }

  // The program folder (the export file's folder): the one the application
  // sets at start (or a test); without it, the executable's folder. Read when
  // a grid is created.
  static void setProgramFolder(const QString& folder);
  static QString programFolder();

 signals:
  // The progress window's label changed ("準備中", "10 / 25", ...).
  void progressLabelChanged(const QString& text);
  // A record's line was added to the export (done of total).
  void recordExported(int done, int total);

 private:
  QList<int> exportColumns() const;
  QString exportLine(const QList<int>& columns, const std::function<QString(int)>& text) const;
  bool saveFileString() const;
  bool writeSpreadsheet(const QString& path, widgets::GridProgress& progress);

  QStringList FileString;
  bool CancelFlg = false;
  bool FColumnName = true;
  bool FShowErrDlg = true;
  bool FAutoFit = true;
  QString FSheetName;
  QFont FCellFont;
  int FCellBorderWeight = 2;
  QColor FCellBorderColor = Qt::black;
  QColor FCellColor;       // invalid: leave the cells' background
  QColor FCellTitleColor;  // invalid: leave the title row's background
  PageOrientation FPageOrientation = xlPortrait;
  QString FCSVFileName;
  int FCSVRecmax = 0;
  QString FCSVCommaText = QStringLiteral("\t");
};
