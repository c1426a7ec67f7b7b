// A view-only login walks the screens it can reach: the reports and what they
// open (sub-account and description totals, notes, property inventory, print
// forms), the merge dialog of a summary department, the data folder dialog,
// the pickers and the masters editors a screen opens, and the program's close.
// Every writing command is hidden or disabled, what is pressed anyway is
// refused, and the data set and the program folder's settings stay byte for
// byte as they were just after the start.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "RestrictedLogin.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/TDM.h"
#include "pickers/U_WKTBL0.h"
#include "pickers/U_WKTBL1.h"
#include "pickers/U_tekiyou.h"
#include "support/ModalVisitor.h"

namespace {

// Every row of every table of a database file, by table: what a failing walk
// names (the file's own bytes only say that something changed).
QMap<QString, QByteArray> tableDigests(const QString& file) {
  QMap<QString, QByteArray> out;
  const QString name = QStringLiteral("view-only-digest");
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(file);
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!d.open()) return out;
    QStringList tables;
    {
      QSqlQuery q(d);
      q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
      while (q.next()) tables << q.value(0).toString();
    }
    for (const QString& t : tables) {
      QCryptographicHash h(QCryptographicHash::Sha256);
      QSqlQuery q(d);
      q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
      while (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
          h.addData(r.value(i).toString().toUtf8());
          h.addData(QByteArrayView("\x1f"));
        }
        h.addData(QByteArrayView("\x1e"));
      }
      out.insert(t, h.result().toHex());
    }
  }
  QSqlDatabase::removeDatabase(name);
  return out;
}

QString changedTables(const QMap<QString, QByteArray>& before,
                      const QMap<QString, QByteArray>& after) {
  QStringList changed;
  for (auto it = after.begin(); it != after.end(); ++it)
    if (before.value(it.key()) != it.value()) changed << it.key();
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!after.contains(it.key())) changed << it.key() + QStringLiteral(" (dropped)");
  return changed.join(u',');
}

// The writing commands of each window the walk meets, by class.
const QHash<QString, QStringList>& writingCommands() {
  static const QHash<QString, QStringList> commands = {
      {QStringLiteral("TDataPath"), {QStringLiteral("Button1"), QStringLiteral("Button2")}},
      {QStringLiteral("Tmotocyou"), {QStringLiteral("Button4")}},
      {QStringLiteral("Tzaisan"),
       {QStringLiteral("NavInsert"), QStringLiteral("NavDelete"), QStringLiteral("NavEdit"),
        QStringLiteral("NavPost")}},
      {QStringLiteral("Tkamoku"),
       {QStringLiteral("NavInsert"), QStringLiteral("NavDelete"), QStringLiteral("NavEdit"),
        QStringLiteral("NavPost"), QStringLiteral("BtnCodeChange"), QStringLiteral("BtnKamokuWork"),
        QStringLiteral("BtnCsvIn"), QStringLiteral("BtnHojoIn"), QStringLiteral("BtnBumonNames")}},
      {QStringLiteral("Ttekiyou"), {QStringLiteral("Button1"), QStringLiteral("Button2")}},
      {QStringLiteral("TLockFm"), {QStringLiteral("Button1")}},
      {QStringLiteral("TPathRec"),
       {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button3")}},
      {QStringLiteral("TdataBackUpB"), {QStringLiteral("Button1")}},
      {QStringLiteral("RecentAccountList"), {QStringLiteral("Button1")}},
      {QStringLiteral("TWKTBL0"), {QStringLiteral("Button1")}},
      {QStringLiteral("TWKTBL1"), {QStringLiteral("Button1")}},
  };
  return commands;
}

// The buttons that lead on to further screens, pressed once each.
const QHash<QString, QStringList>& onwardCommands() {
  static const QHash<QString, QStringList> commands = {
      {QStringLiteral("Tshisanhyou1"),
       {QStringLiteral("Button2"), QStringLiteral("Button3"), QStringLiteral("Button4")}},
      {QStringLiteral("Tkessansyo1"),
       {QStringLiteral("Button1"), QStringLiteral("Button2"), QStringLiteral("Button3")}},
      {QStringLiteral("Ttukibetu"), {QStringLiteral("Button2")}},
      {QStringLiteral("Tbumonbetu"), {QStringLiteral("Button1")}},
      {QStringLiteral("Tmotocyou"), {QStringLiteral("Button6"), QStringLiteral("Button7")}},
      {QStringLiteral("Tsyohizei"), {QStringLiteral("BitBtn1")}},
      {QStringLiteral("Tsyohizei2"), {QStringLiteral("BitBtn1")}},
  };
  return commands;
}

// Meets each window of the walk: presses the writing commands found enabled
// (there should be none), types into what could be edited, presses the
// buttons that lead on, then leaves it as ModalVisitor does.
class Walker : public ModalVisitor {
 public:
  QStringList met;
  QStringList pressed;  // writing commands found enabled and visible

 protected:
  void visit(QWidget* w) override {
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    met << cls;
    for (const QString& name : writingCommands().value(cls)) {
      auto* b = w->findChild<QAbstractButton*>(name);
      if (b && b->isEnabled() && b->isVisibleTo(w)) {
        pressed << cls + u'.' + name;
        b->click();
      }
    }
    // Typed text: into every editable line and text box, and into the grids.
    for (auto* e : w->findChildren<QLineEdit*>())
      if (e->isVisibleTo(w) && e->isEnabled() && !e->isReadOnly() &&
          e->objectName() == QLatin1String("Edit1") && cls != QLatin1String("Tkikan1B"))
        QTest::keyClicks(e, QStringLiteral("9"));
    for (auto* m : w->findChildren<QPlainTextEdit*>())
      if (m->isVisibleTo(w) && !m->isReadOnly()) {
        pressed << cls + u'.' + m->objectName();
        QTest::keyClicks(m, QStringLiteral("閲覧"));
      }
    if (cls == QLatin1String("Theigou"))
      if (auto* grid = w->findChild<QTableView*>(QStringLiteral("FixDBGrid1"))) {
        if (grid->editTriggers() != QAbstractItemView::NoEditTriggers)
          pressed << cls + QStringLiteral(".FixDBGrid1");
        QTest::keyClick(grid, Qt::Key_1);
        QTest::keyClick(grid, Qt::Key_Return);
      }
    for (const QString& name : onwardCommands().value(cls)) {
      if (!w->isVisible()) break;
      auto* b = w->findChild<QAbstractButton*>(name);
      if (b && b->isEnabled()) b->click();
    }
  }
};

class ViewOnlyWalk : public RestrictedLogin {
 protected:
  ViewOnlyWalk() { mode = Mode::ViewOnly; }

  QString dataFile() const { return summary.dataDir + QStringLiteral("data.db"); }
  QString programFile() const { return summary.programDir + QStringLiteral("program.db"); }

  // The files as they stand now; then whether they are unchanged, naming the
  // tables that changed.
  void keep() {
    data_ = dataFileDigest();
    program_ = programFileDigest();
    dataTables_ = tableDigests(dataFile());
    programTables_ = tableDigests(programFile());
  }
  void expectKept(const char* where) {
    EXPECT_EQ(dataFileDigest().toStdString(), data_.toStdString())
        << where << ": data.db "
        << changedTables(dataTables_, tableDigests(dataFile())).toStdString();
    EXPECT_EQ(programFileDigest().toStdString(), program_.toStdString())
        << where << ": program.db "
        << changedTables(programTables_, tableDigests(programFile())).toStdString();
  }

  // A menu entry on a department, the walker meeting what comes.
  void walkEntry(app::Entry entry, int department) {
    window->locateDepartment(department);
    window->setCurrentTab(app::menuEntry(entry).tab);
    TLibBtBtn* b = window->button(entry);
    ASSERT_TRUE(b) << app::menuEntry(entry).objectName.toStdString();
    if (!b->isEnabled()) return;
    b->click();
    QApplication::processEvents();
  }

  QByteArray data_;
  QByteArray program_;
  QMap<QString, QByteArray> dataTables_;
  QMap<QString, QByteArray> programTables_;
};

TEST_F(ViewOnlyWalk, TheMenuAndTheReportsWriteNothing) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(DM().access().viewOnly());
  keep();
  Walker walker;
  for (const app::MenuEntry& e : app::menuEntries()) {
    if (e.screens.isEmpty()) continue;
    SCOPED_TRACE(e.objectName.toStdString());
    // The twelve entries a view-only login may not use stay disabled.
    if (e.viewOnlyDisabled) {
      EXPECT_FALSE(window->button(e.id)->isEnabled());
      continue;
    }
    // The summary department's reports over the total row, the others over
    // an input department.
    walkEntry(e.id, 1);
    if (e.id != app::Entry::DataPath) walkEntry(e.id, 0);
    expectKept(e.objectName.toUtf8().constData());
  }
  EXPECT_TRUE(walker.pressed.isEmpty()) << walker.pressed.join(u',').toStdString();
  for (const char* screen :
       {"Tmotocyou", "Tshisanhyou1", "Tshisanhyou2", "Ttukibetu", "Tkessansyo1", "Tcyuki",
        "Tzaisan", "Tbumonbetu", "Theigou", "TDataPath", "Tsyohizei_fm"})
    EXPECT_TRUE(walker.met.contains(QString::fromLatin1(screen)))
        << screen << " not met: " << walker.met.join(u',').toStdString();
  // Closing the program leaves the remembered department as it was.
  window->close();
  QApplication::processEvents();
  expectKept("close");
}

TEST_F(ViewOnlyWalk, PickersSettingsAndMastersEditorsWriteNothing) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  keep();
  Walker walker;
  // The settings screens and the chart editor, opened as a screen opens them
  // (their menu entries are disabled for a view-only login); each is closed
  // as the treasurer closes it.
  for (const char* screen : {"Thead", "TLockFm", "TPathRec", "TdataBackUpB", "Tkamoku"}) {
    SCOPED_TRACE(screen);
    core::screens().open(QString::fromLatin1(screen), window.get());
    QApplication::processEvents();
    expectKept(screen);
  }
  // The description list and the recently-used lists of the entry screens.
  const QString debit =
      db::scalar(db::AAA, QStringLiteral("SELECT MIN(Lcode) FROM denpyou1")).toString();
  const QString credit =
      db::scalar(db::AAA, QStringLiteral("SELECT MIN(Rcode) FROM denpyou1")).toString();
  {
    Ttekiyou list(window.get());
    list.pick(debit, credit);
  }
  expectKept("Ttekiyou");
  {
    TWKTBL0 debits(window.get());
    debits.exec();
    TWKTBL1 credits(window.get());
    credits.exec();
  }
  expectKept("TWKTBL0, TWKTBL1");
  EXPECT_TRUE(walker.pressed.isEmpty()) << walker.pressed.join(u',').toStdString();
  for (const char* screen : {"Thead", "TLockFm", "TPathRec", "TdataBackUpB", "Tkamoku"})
    EXPECT_TRUE(walker.met.contains(QString::fromLatin1(screen)))
        << screen << " not met: " << walker.met.join(u',').toStdString();
  for (const char* screen : {"Ttekiyou", "TWKTBL0", "TWKTBL1"})
    EXPECT_TRUE(walker.met.contains(QString::fromLatin1(screen)))
        << screen << " not met: " << walker.met.join(u',').toStdString();
}

}  // namespace
