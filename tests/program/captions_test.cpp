// What the treasurer reads on every screen of the running program: no window
// title and no column heading is one of the program's internal names (a class,
// a form or a table column such as "Bumonmei"). Each registered screen is
// opened as the menu opens it; the period dialogs and the merge dialog run,
// so the report screens show their grids; every window met is read and left.
//
// A few captions are the program's own although they read like names; they
// are listed below and stay as they are.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include "ProgramFixture.h"
#include "core/services/ScreenRegistry.h"
#include "support/EveryScreen.h"
#include "support/ModalVisitor.h"

namespace {

// Window titles and column headings that are given as they read.
const QStringList kGivenTitles = {
    QStringLiteral("Hojokamoku"), QStringLiteral("kamoku_hojo"),    QStringLiteral("kamoku_Work"),
    QStringLiteral("heigou"),     QStringLiteral("kurikoshiPForm"), QStringLiteral("tekiyou"),
    QStringLiteral("cyuki"),      QStringLiteral("Index"),          QStringLiteral("BumonPForm")};
// The chart's flag columns are titled by their names (screen, heading).
const QList<QPair<QString, QString>> kGivenHeadings = {
    {QStringLiteral("Tkamoku"), QStringLiteral("FlgA")},
    {QStringLiteral("Tkamoku"), QStringLiteral("FlgB")},
    {QStringLiteral("Tkamoku"), QStringLiteral("FlgC")},
    {QStringLiteral("Tkamoku"), QStringLiteral("FlgG")},
    {QStringLiteral("Tkamoku"), QStringLiteral("FlgH")}};

bool looksInternal(const QString& text) {
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return name.match(text.trimmed()).hasMatch();
}

// Reads each modal window as it becomes the active one, then leaves it: the
// period dialogs and the merge dialog run, every other window closes.
class Reader : public ModalVisitor {
 public:
  // "TScreen: title" or "TScreen DBGrid1: heading" for every internal name met.
  void read(QWidget* w) {
    const QString screen = QString::fromLatin1(w->metaObject()->className());
    met << screen;
    if (looksInternal(w->windowTitle()) && !kGivenTitles.contains(w->windowTitle()))
      found << screen + QStringLiteral(": title ") + w->windowTitle();
    for (QTableView* grid : w->findChildren<QTableView*>()) {
      const QAbstractItemModel* m = grid->model();
      // Qt's own views inside a widget (a calendar's days) have no name of
      // ours; the overlay of a grid's fixed columns shows the grid's headings.
      if (!m || grid->horizontalHeader()->isHidden() ||
          grid->objectName().startsWith(QLatin1String("qt_")) ||
          qobject_cast<QTableView*>(grid->parentWidget()))
        continue;
      for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const QString heading = m->headerData(c, Qt::Horizontal).toString();
        if (looksInternal(heading) && !kGivenHeadings.contains({screen, heading}))
          found << screen + QLatin1Char(' ') + grid->objectName() + QStringLiteral(": ") + heading;
      }
    }
  }

  QStringList met;
  QStringList found;

 protected:
  void visit(QWidget* w) override { read(w); }
};

using Captions = ProgramFixture;

TEST_F(Captions, NoWindowOrColumnShowsAnInternalName) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  Reader reader;
  reader.read(window.get());
  openEveryScreen(*window, [&](const QString& name) { return reader.met.contains(name); });
  for (const QString& name : core::screens().names()) {
    if (name != QLatin1String("TReIndex")) {
      EXPECT_TRUE(reader.met.contains(name)) << "never shown: " << name.toStdString();
    }
  }
  EXPECT_TRUE(reader.found.isEmpty()) << reader.found.join(u'\n').toStdString();
  expectMenuAnswers();
}

}  // namespace
