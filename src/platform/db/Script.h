// Parsing of SQL scripts: splitting on ';' outside quotes and comments, and
// recognising CREATE TABLE / CREATE INDEX statements with the spans of their names
// (used by the script runner to give every index its <table>_<index> name).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// Statements of a script, split on ';' outside '...' strings, "..." [...] `...`
// identifiers, -- line and /* */ block comments; trimmed; empty and comment-only
// parts dropped. The ';' itself is not kept.
QStringList splitScript(const QString& script);

struct StatementInfo {
  enum Kind { Other, CreateTable, CreateIndex };
  Kind kind = Other;
  QString table;  // unquoted table name (for CreateTable and CreateIndex)
  QString index;  // unquoted index name (CreateIndex)
  // Spans in the statement text of the index name and of the table name (CreateIndex).
  qsizetype indexStart = -1, indexEnd = -1;
  qsizetype tableStart = -1, tableEnd = -1;
};

StatementInfo analyzeStatement(const QString& statement);

// The statements of a script that create one table and its indexes (the table
// name compared case-insensitively); empty when the script has none.
QString tableScript(const QString& script, const QString& table);

// A CREATE INDEX statement with its index name and table name replaced (both quoted).
QString rewriteCreateIndex(const QString& statement, const StatementInfo& info,
                           const QString& newIndex, const QString& newTable);

}  // namespace db
