#pragma once
// Helpers of the report engine tests.

#include <QBuffer>
#include <QString>
#include <vector>

#include "platform/report/Report.h"

namespace report_test {

inline QString sourcePath(const QString& relative) {
  return QString::fromLocal8Bit(qgetenv("KAIKEI_SOURCE_DIR")) + QLatin1Char('/') + relative;
}

// Loads a template given as text; returns the loader's error, empty on success.
inline QString loadXml(report::Report& r, const QString& xml) {
  QByteArray bytes = xml.toUtf8();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  r.load(buffer);
  return r.errorString();
}

struct Placed {
  int page;  // 0-based
  const report::PreparedItem* item;
  QString text;
};

// Every placed item of an object, in page order.
inline std::vector<Placed> placed(const report::PreparedReport& p, const QString& name) {
  std::vector<Placed> out;
  for (int i = 0; i < p.pageCount(); ++i)
    for (const auto& item : p.pages[size_t(i)].items)
      if (item.name() == name) out.push_back({i, &item, p.textOf(item, i)});
  return out;
}

inline QStringList textsOf(const report::PreparedReport& p, const QString& name) {
  QStringList out;
  for (const Placed& x : placed(p, name)) out.append(x.text);
  return out;
}

}  // namespace report_test

namespace report_test {

// A template around `bands`: A4 portrait with 10 mm margins unless `page` says otherwise.
inline QString reportXml(
    const QString& bands,
    const QString& page =
        QStringLiteral("<page size=\"A4\" left=\"10\" top=\"10\" right=\"10\" bottom=\"10\"/>")) {
  return QStringLiteral("<report name=\"T\">") + page + bands + QStringLiteral("</report>");
}

}  // namespace report_test
