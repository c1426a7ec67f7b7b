#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/services/WebAddresses.h"
#include "corescreens/U_head.h"
#include "platform/shell/Shell.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/LibBtBtn.h"
#include "widgets/LibMail.h"

namespace {

// A dialog with an edit box, the button under test, a second edit box and a
// default button, shown and active.
class ButtonDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&dialog);
    first = new QLineEdit(&dialog);
    button = new TLibBtBtn(QStringLiteral("実　　行"), &dialog);
    second = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(second), static_cast<QWidget*>(ok)})
      layout->addWidget(w);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
  }
  QWidget* focused() const { return QApplication::focusWidget(); }

  QDialog dialog;
  QLineEdit* first = nullptr;
  TLibBtBtn* button = nullptr;
  QLineEdit* second = nullptr;
  int clicks = 0;
  int okClicks = 0;
};

TEST_F(ButtonDialog, EnterClicksAndMovesOnlyToItsEnterTarget) {
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(focused(), button);
  EXPECT_EQ(okClicks, 0);  // the dialog's default button is not pressed too
  EXPECT_TRUE(dialog.isVisible());

  button->setTabStopEnter(first);
  QTest::keyClick(button, Qt::Key_Enter);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(focused(), first);
}

TEST_F(ButtonDialog, ArrowsMoveWithoutClicking) {
  QTest::keyClick(button, Qt::Key_Down);
  EXPECT_EQ(focused(), second);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Up);
  EXPECT_EQ(focused(), first);

  // Named targets win; a disabled one does not count.
  button->setTabStopDown(first);
  button->setTabStopUp(second);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Down);
  EXPECT_EQ(focused(), first);
  second->setEnabled(false);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Up);
  EXPECT_EQ(focused(), first);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonDialog, OneWheelNotchMovesTheFocus) {
  auto wheel = [](QWidget* w, int delta) {
    QWheelEvent ev(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
  };
  wheel(button, -120);
  EXPECT_EQ(focused(), second);
  button->setFocus(Qt::TabFocusReason);
  wheel(button, 120);
  EXPECT_EQ(focused(), first);
  button->setFocus(Qt::TabFocusReason);
  wheel(button, -60);
  EXPECT_EQ(focused(), button);
  EXPECT_EQ(clicks, 0);
}

// Records what would have been opened.
class RecordingOpener {
 public:
  RecordingOpener() {
    shell::setOpener([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  ~RecordingOpener() { shell::setOpener({}); }
  QList<QUrl> opened;
};

TEST(LibMail, OpensWebAddressesAndManualDocumentsOnly) {
  TestDM t;
  RecordingOpener opener;
  const QString manual = TLibMail::ManualFolder();
  ASSERT_TRUE(QDir().mkpath(manual));
  QFile doc(QDir(manual).filePath(QStringLiteral("main.pdf")));
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.close();
  QFile outside(QDir(t.dm().HomeDir).filePath(QStringLiteral("zebQ3P7")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  const QString docUrl = QUrl::fromLocalFile(doc.fileName()).toString();

  struct Case {
    QString address;
    bool opens;
  };
  const Case cases[] = {
      {QStringLiteral("https://roukumi-kaikei.example/news/"), true},
      {QStringLiteral("http://roukumi-kaikei.example/"), true},
      {docUrl, true},
      {doc.fileName(), true},
      {QStringLiteral("main.pdf"), true},  // relative to the manual folder
      {QStringLiteral("http://"), false},  // the initial address: a scheme without a host
      {QString(), false},
      {QStringLiteral("ftp://roukumi-kaikei.example/"), false},
      {QStringLiteral("javascript:alert(1)"), false},
      {QStringLiteral("mailto:info@roukumi-kaikei.example"), false},
      {outside.fileName(), false},  // a program outside the folder
      {QUrl::fromLocalFile(outside.fileName()).toString(), false},
      {QStringLiteral("../zebQ3P7"), false},  // climbing out of the folder
      {QStringLiteral("missing.pdf"), false},
  };
  TLibMail mail;
  EXPECT_EQ(mail.HomePageAddress, QStringLiteral("http://"));
  for (const Case& c : cases) {
    opener.opened.clear();
    mail.HomePageAddress = c.address;
    mail.GoHomePage();
    EXPECT_EQ(mail.FResult(), c.opens) << c.address.toStdString();
    EXPECT_EQ(opener.opened.size(), c.opens ? 1 : 0) << c.address.toStdString();
  }

  // A failure of the desktop is only recorded.
  shell::setOpener([](const QUrl&) { return false; });
  mail.HomePageAddress = QStringLiteral("https://roukumi-kaikei.example/");
  mail.GoHomePage();
  EXPECT_FALSE(mail.FResult());
}

// Help buttons and panels open their document; when that cannot be done (no
// browser on the desktop, a manual document missing) the user is told so, with
// the address to open by hand.
TEST(LibMail, AHelpThatCannotBeOpenedSaysSoWithItsAddress) {
  TestDM t;
  ScriptedUi ui;
  RecordingOpener opener;
  const QString address = core::manualKaikeiKisyu();
  EXPECT_TRUE(widgets::openHelp(address));
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_TRUE(ui.messages().isEmpty());

  shell::setOpener([](const QUrl&) { return false; });  // no browser
  EXPECT_FALSE(widgets::openHelp(address));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].kind, ShownMessage::Warning);
  EXPECT_EQ(
      ui.lastText(),
      QStringLiteral("説明書を開けませんでした。\n次のアドレスを開いてください。\n") + address);

  // A manual document that is not there: its path.
  const QString document =
      QDir(TLibMail::ManualFolder()).filePath(QStringLiteral("genyokin_input.pdf"));
  EXPECT_FALSE(widgets::openHelp(document));
  EXPECT_TRUE(ui.lastText().endsWith(document));

  // "会計期首について" of the settings screen, and a help panel clicked.
  ui.clear();
  {
    Thead form(t.dm());
    form.Button1->click();
  }
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_TRUE(ui.lastText().endsWith(address));
  QLabel panel(QStringLiteral("仕訳入力について"));
  widgets::attachHelp(&panel, core::manualVoucherEntry());
  panel.show();
  QTest::mouseClick(&panel, Qt::LeftButton);
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_TRUE(ui.lastText().endsWith(core::manualVoucherEntry()));
}

}  // namespace
