#include "platform/db/Script.h"

#include "platform/db/Database.h"

namespace db {
namespace {

// A lexical unit with its half-open span [start, end) in the scanned text; for quoted tokens the
// span covers the opening quote and, when one was found, the closing one.
struct Token {
  enum Type { Word, Quoted, String, Punct };
  Type type;
  QString text;  // identifier text without quotes (Word/Quoted), or the character
  qsizetype start;
  qsizetype end;
};

// Any code unit at or above 0x80 counts as a word character, so non-ASCII names, including each
// half of a surrogate pair, stay inside one Word token.
bool isWordChar(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
         c.unicode() >= 0x80;
}

// Scans from i over a quoted run ending with close; doubled close chars stay inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar close, QString* text) {
  // The caller passes i at the opening character; this steps past it before collecting content.
  ++i;
  while (i < s.size()) {
    if (s[i] == close) {
      // Brackets never double, so in ']]' the first ']' ends the name. For other quotes a doubled
      // close adds one character to text: 'it''s' yields it's.
      if (close != QLatin1Char(']') && i + 1 < s.size() && s[i + 1] == close) {
        if (text) *text += close;
        i += 2;
        continue;
      }
      return i + 1;
    }
    if (text) *text += s[i];
    ++i;
  }
  // An unterminated run returns s.size(), so the token spans to the end of the text and everything
  // after the opening quote becomes its content.
  return i;
}

// Tokens of the text; stops at the first ';' outside quotes and comments when
// stopAtSemicolon, storing its position in *semicolon (-1 when none).
QList<Token> tokenize(const QString& s, qsizetype from, bool stopAtSemicolon,
                      qsizetype* semicolon) {
  QList<Token> out;
  // Set before scanning so that a scan reaching the end without a ';' reports -1.
  if (semicolon) *semicolon = -1;
  qsizetype i = from;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
      while (i < s.size() && s[i] != QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
      // An unclosed block comment swallows the rest of the text.
      const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
      i = e < 0 ? s.size() : e + 2;
    } else if (c == QLatin1Char('\'')) {
      // end is filled only after skipQuoted returns the index just past the closing quote.
      Token t{Token::String, QString(), i, 0};
      i = skipQuoted(s, i, QLatin1Char('\''), &t.text);
      t.end = i;
      out << t;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      Token t{Token::Quoted, QString(), i, 0};
      // A '[' is closed by ']'; the other identifier quotes are closed by themselves.
      i = skipQuoted(s, i, c == QLatin1Char('[') ? QLatin1Char(']') : c, &t.text);
      t.end = i;
      out << t;
    } else if (isWordChar(c)) {
      Token t{Token::Word, QString(), i, 0};
      while (i < s.size() && isWordChar(s[i])) ++i;
      t.end = i;
      // Word text is the raw slice with its case kept; keyword tests compare case-insensitively.
      t.text = s.mid(t.start, i - t.start);
      out << t;
    } else {
      // Only in split mode; with stopAtSemicolon false a ';' becomes an ordinary Punct token, so
      // analyzeStatement sees the whole text.
      if (c == QLatin1Char(';') && stopAtSemicolon) {
        if (semicolon) *semicolon = i;
        return out;
      }
      out << Token{Token::Punct, QString(c), i, i + 1};
      ++i;
    }
  }
  return out;
}

// Only Word tokens can match, so "CREATE" in double quotes is a name, not a keyword.
bool isKeyword(const Token& t, const char* word) {
  return t.type == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Text in single quotes is a String token and is never accepted as a name.
bool isName(const Token& t) { return t.type == Token::Word || t.type == Token::Quoted; }

}  // namespace

// Each pass tokenizes from the character after the previous ';'. A part is kept only if it
// produced at least one token, so ';;' and comment-only parts are dropped. The kept text is the
// raw trimmed slice, with any comments inside it. Example: "a; -- x\n; b" gives ["a", "b"].
QStringList splitScript(const QString& script) {
  QStringList out;
  qsizetype from = 0;
  while (from < script.size()) {
    qsizetype semi = -1;
    const QList<Token> tokens = tokenize(script, from, true, &semi);
    const qsizetype end = semi < 0 ? script.size() : semi;
    if (!tokens.isEmpty()) out << script.mid(from, end - from).trimmed();
    // No ';' was found, so this part ran to the end of the script.
    if (semi < 0) break;
    from = semi + 1;
  }
  return out;
}

// Accepts CREATE [TEMP|TEMPORARY] [UNIQUE] INDEX|TABLE [IF NOT EXISTS] name, and for an index also
// ON table. Anything else returns a default StatementInfo of kind Other. The UNIQUE and
// INDEX/TABLE checks are independent, so UNIQUE before TABLE is accepted too.
StatementInfo analyzeStatement(const QString& statement) {
  StatementInfo info;
  const QList<Token> t = tokenize(statement, 0, false, nullptr);
  qsizetype i = 0;
  // Bounds-checked access that gives nullptr past the last token, so every test below stays safe
  // on short statements.
  auto at = [&](qsizetype k) -> const Token* { return k < t.size() ? &t[k] : nullptr; };
  if (!at(i) || !isKeyword(*at(i), "CREATE")) return info;
  ++i;
  if (at(i) && (isKeyword(*at(i), "TEMP") || isKeyword(*at(i), "TEMPORARY"))) ++i;
  bool index = false;
  if (at(i) && isKeyword(*at(i), "UNIQUE")) ++i;
  if (at(i) && isKeyword(*at(i), "INDEX")) {
    index = true;
  } else if (!at(i) || !isKeyword(*at(i), "TABLE")) {
    return info;
  }
  ++i;
  // Checking at(i + 2) first ensures all three tokens exist before the keyword tests read them.
  if (at(i + 2) && isKeyword(*at(i), "IF") && isKeyword(*at(i + 1), "NOT") &&
      isKeyword(*at(i + 2), "EXISTS"))
    i += 3;
  if (!at(i) || !isName(*at(i))) return info;
  const Token name = *at(i);
  // For a table the analysis stops at the name; the column list is not read.
  if (!index) {
    info.kind = StatementInfo::CreateTable;
    info.table = name.text;
    info.tableStart = name.start;
    info.tableEnd = name.end;
    return info;
  }
  ++i;
  // The token right after the index name must be ON followed by a name; anything else leaves the
  // kind Other.
  if (!at(i) || !isKeyword(*at(i), "ON") || !at(i + 1) || !isName(*at(i + 1))) return info;
  const Token table = *at(i + 1);
  info.kind = StatementInfo::CreateIndex;
  info.index = name.text;
  info.indexStart = name.start;
  info.indexEnd = name.end;
  info.table = table.text;
  info.tableStart = table.start;
  info.tableEnd = table.end;
  return info;
}

QString rewriteCreateIndex(const QString& statement, const StatementInfo& info,
                           const QString& newIndex, const QString& newTable) {
  // Anything not analysed as CREATE INDEX comes back unchanged.
  if (info.kind != StatementInfo::CreateIndex) return statement;
  QString s = statement;
  // The table name comes after the index name: replace it first.
  s.replace(info.tableStart, info.tableEnd - info.tableStart, quoteId(newTable));
  // The spans in info must come from analyzeStatement on this exact statement text, since they are
  // character offsets into it.
  s.replace(info.indexStart, info.indexEnd - info.indexStart, quoteId(newIndex));
  return s;
}

// Keeps, in script order, the CREATE TABLE and CREATE INDEX statements whose table name matches,
// joins them with ";\n" and ends with one ';'. For "create table T(x); create index i on t(x);
// insert ..." and table "t", the result is "create table T(x);\ncreate index i on t(x);".
QString tableScript(const QString& script, const QString& table) {
  QStringList statements;
  for (const QString& statement : splitScript(script)) {
    const StatementInfo info = analyzeStatement(statement);
    if (info.kind != StatementInfo::Other && info.table.compare(table, Qt::CaseInsensitive) == 0)
      statements.append(statement);
  }
  return statements.isEmpty() ? QString() : statements.join(QStringLiteral(";\n")) + u';';
}

}  // namespace db
