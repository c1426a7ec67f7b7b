#pragma once
// The notes printed under the balance sheet: one plain text file per
// department in the data folder ("cyuki<department code>.txt"), CP932 without
// a byte-order mark, read with byte-order-mark detection. While a department
// has no file yet, the program folder's "cyuki.txt" serves as its template;
// the template itself is never written.

#include <QByteArray>
#include <QString>

namespace books::statementnotes {

// The department's notes file: dataPath (with its trailing separator) +
// "cyuki" + department code + ".txt".
QString filePath(const QString& dataPath, const QString& departmentCode);
// The template in the program folder (homeDir without a trailing separator).
QString templatePath(const QString& homeDir);

// Text of a file's bytes: UTF-8 or UTF-16 when a byte-order mark says so,
// otherwise CP932.
QString decode(const QByteArray& bytes);

// The text the editor opens with: the department's file when it exists, else
// the template when it exists, else empty.
QString load(const QString& file, const QString& templateFile);

// Whether CP932 holds every character of text (after the usual mapping of the
// input methods' dashes and tildes).
bool representable(const QString& text);

// Writes text as CP932 to a temporary file renamed over the old one. Returns
// an empty string, or the message of the failure (the old file is then kept).
QString save(const QString& file, const QString& text);

}  // namespace books::statementnotes
