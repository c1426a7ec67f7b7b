// The reports of a summary department under department passwords: the total
// row sums departments the login does not open, so every report entry of the
// menu on it is refused before its period dialog, and nothing is computed.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "RestrictedLogin.h"
#include "core/session/TDM.h"

namespace {

// Meets every modal window the click opens: the merge dialog runs (as the
// treasurer confirms the choice), every other window is noted and closed.
class WindowsMet : public QObject {
 public:
  WindowsMet() {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(20);
  }
  QStringList others;  // the windows other than the merge dialog

 private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == current_) return;
    current_ = w;
    QTimer::singleShot(20, w, [this, w] {
      const QString name = QString::fromLatin1(w->metaObject()->className());
      if (name == QLatin1String("Theigou")) {
        if (auto* run = w->findChild<QPushButton*>(QStringLiteral("Button1"))) run->click();
        return;
      }
      others << name;
      if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
      else
        w->close();
    });
  }
  QTimer timer_;
  QPointer<QWidget> current_;
};

struct ReportEntry {
  app::Entry entry;
  const char* name;
};

const ReportEntry kReports[] = {
    {app::Entry::Motocyou, "総勘定元帳"}, {app::Entry::Shisanhyou, "試算表"},
    {app::Entry::Tukibetu, "月別集計"},   {app::Entry::Kessansyo, "決算書"},
    {app::Entry::Bumonbetu, "内訳表"},    {app::Entry::Syohizei, "消費税計算"},
};

// The work journal the period dialogs compute (empty until one runs).
qint64 workJournalRows() {
  if (!db::tableExists(db::WWW, QStringLiteral("wdenpyo"))) return 0;
  return db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"wdenpyo\"")).toLongLong();
}

TEST_F(RestrictedLogin, EveryReportOfTheTotalRowIsRefused) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(DM().access().allowsEach({0, 1, 2, 3}));
  const Journal before = journal();
  const qint64 work = workJournalRows();
  for (const ReportEntry& r : kReports) {
    SCOPED_TRACE(r.name);
    ui.clear();
    WindowsMet met;
    clickEntry(r.entry, 0);
    ASSERT_FALSE(HasFatalFailure());
    QApplication::processEvents();
    EXPECT_TRUE(ui.texts().contains(core::Access::noRightText()))
        << ui.texts().join(u'|').toStdString();
    // Neither the period dialog nor the report came: nothing was computed.
    EXPECT_TRUE(met.others.isEmpty()) << met.others.join(u',').toStdString();
    EXPECT_EQ(workJournalRows(), work);
    EXPECT_EQ(journal(), before);
    expectMenuAnswers();
  }
  // The login's own department still opens its reports (the first of them).
  ui.clear();
  WindowsMet met;
  clickEntry(app::Entry::Tukibetu, kOwn);
  EXPECT_FALSE(ui.texts().contains(core::Access::noRightText()));
  EXPECT_FALSE(met.others.isEmpty());
  EXPECT_EQ(journal(), before);
}

}  // namespace
