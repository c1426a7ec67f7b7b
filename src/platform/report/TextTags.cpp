/*
 * Splits template texts into TextPart values: literal runs, built-in page, date and time tags, and
 * field references. parseTemplateText scans character by character, collecting literal text until
 * a '[' opens a tag. It matches the tag's inner text against the built-ins and, failing that,
 * hands it to splitFieldReference.
 */
#include "platform/report/TextTags.h"

namespace report {

void splitFieldReference(const QString& ref, QString& dataSet, QString& field) {
  const qsizetype dot = ref.indexOf(QLatin1String(".\""));
  // For sales."Unit Price" the dot is at 5, giving data set "sales" and field "Unit Price". A
  // reference starting with ." stays a plain name, and the size check asks for a closing quote
  // after the opening one.
  if (dot > 0 && ref.endsWith(QLatin1Char('"')) && ref.size() >= dot + 3) {
    dataSet = ref.left(dot);
    field = ref.mid(dot + 2, ref.size() - dot - 3);
  } else {
    dataSet.clear();
    field = ref;
  }
}

bool parseTemplateText(const QString& text, std::vector<TextPart>& parts, QString* error) {
  parts.clear();
  QString literal;
  auto flush = [&] {
    if (!literal.isEmpty()) parts.push_back({TextPart::Literal, literal, {}});
    literal.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'[') {
      literal += c;
      continue;
    }
    // "[[" adds one '['. A lone ']' is kept as literal text.
    if (i + 1 < text.size() && text[i + 1] == u'[') {
      literal += c;
      ++i;
      continue;
    }
    const qsizetype end = text.indexOf(u']', i + 1);
    if (end < 0) {
      if (error) *error = QStringLiteral("unterminated tag in \"%1\"").arg(text);
      return false;
    }
    const QString tag = text.mid(i + 1, end - i - 1);
    i = end;
    // Pending literal text goes in first, so the parts keep the text's order.
    flush();
    static const struct {
      const char* name;
      TextPart::Kind kind;
    } builtins[] = {{"PAGE#", TextPart::Page},     {"TOTALPAGES#", TextPart::TotalPages},
                    {"PAGE", TextPart::GroupPage}, {"TOTALPAGES", TextPart::GroupTotalPages},
                    {"DATE", TextPart::Date},      {"TIME", TextPart::Time}};
    bool builtin = false;
    for (const auto& b : builtins) {
      // Exact match, case ignored, so [page#] is the same as [PAGE#].
      if (tag.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
        parts.push_back({b.kind, {}, {}});
        builtin = true;
        break;
      }
    }
    if (builtin) continue;
    TextPart field{TextPart::Field, {}, {}};
    splitFieldReference(tag, field.dataSet, field.text);
    // Rejects "[]" and references with an empty quoted field, such as ds."".
    if (field.text.isEmpty()) {
      if (error) *error = QStringLiteral("empty tag in \"%1\"").arg(text);
      return false;
    }
    parts.push_back(field);
  }
  flush();
  return true;
}

}  // namespace report
