#pragma once
// Template texts: literal runs and [tags]. A tag is [PAGE#], [TOTALPAGES#],
// [PAGE], [TOTALPAGES], [DATE], [TIME] (any case), [field] or
// [dataset."field"]; "[[" prints one "[". Only template texts are scanned:
// data values and texts set by code never are.

#include <QString>
#include <vector>

namespace report {

struct TextPart {
  enum Kind { Literal, Field, Page, TotalPages, GroupPage, GroupTotalPages, Date, Time };
  Kind kind = Literal;
  QString text;     // Literal: the text; Field: the field name
  QString dataSet;  // Field: the data set named in the tag, empty for the band's own
};

// Splits a template text; false with `error` set for an unterminated tag.
bool parseTemplateText(const QString& text, std::vector<TextPart>& parts, QString* error);

// Splits "dataset.\"field\"" into its parts; a plain name has no data set.
void splitFieldReference(const QString& ref, QString& dataSet, QString& field);

}  // namespace report
