#pragma once
// Hands a grid to the spreadsheet program: after "Excelに出力しますか？" it
// writes the grid's visible columns into a new .xlsx file (row 1 the display
// labels with the display widths, then every row's plain values: numbers as
// numbers, dates as dates, texts as texts) and opens it with the desktop's
// program. No ends the calling handler silently; so does a file that cannot be
// written or opened, after "Excelを起動できません。" (followed by the file's
// path on a second line when the file was written: it stays on disk). The grid
// is left on its first row.

class QTableView;

void DBGridToExcel(QTableView* grid);
