#pragma once
// Reads the members of a zip file (an .xlsx) for checks in tests.

#include <QByteArray>
#include <QMap>
#include <QString>

// Member name → uncompressed contents; empty when the file is no readable zip.
QMap<QString, QByteArray> readZip(const QString& path);

// The cells of the first sheet of an .xlsx: "A1" → text, with shared strings
// resolved; numbers as written ("1234.5"). cellStyles gets "A1" → style index
// for cells that have one.
QMap<QString, QString> readXlsxCells(const QString& path, QMap<QString, int>* cellStyles = nullptr,
                                     QMap<QString, QString>* cellTypes = nullptr);
