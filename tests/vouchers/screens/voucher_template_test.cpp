/*
 * Exercises the voucher template store and its dialog. The store registers a draft of lines under
 * a header (group, code, name), loads it back, lists headers by department, and moves, deletes,
 * regroups and renames headers. The fixture helpers write DMemH and DMem rows directly on the WWW
 * database and read whole tables back as sorted text, so a refused operation can be checked by
 * comparing snapshots before and after. The dialog tests drive TShiwakeMem3 through its grid model
 * and radio groups, and the last test opens it modally from the entry screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include "core/services/ScreenRequests.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherTemplateStore.h"
#include "vouchers/screens/U_Input3.h"
#include "vouchers/screens/U_shiwakeMem3.h"
#include "vouchers/screens/VoucherLinePanel.h"
#include "widgets/LibXGrid.h"
#include "widgets/RadioGroup.h"

namespace {

using Store = vouchers::VoucherTemplateStore;
using Header = vouchers::VoucherTemplateStore::Header;

class VoucherTemplateTest : public VoucherFixture {
 protected:
  // Both sides get the same amount, and flgT and Lkamoku are fixed, so load tests can see which
  // fields a template carries back.
  static TDenpyou3 element(const char* lcode, const char* rcode, qint64 yen, const char* text,
                           const char* lflgS = "") {
    TDenpyou3 e;
    e.LCode = QString::fromUtf8(lcode);
    e.RCode = QString::fromUtf8(rcode);
    e.Lkingaku = Amount::fromYen(yen);
    e.Rkingaku = Amount::fromYen(yen);
    e.tekiyou1 = QString::fromUtf8(text);
    e.LflgS = QString::fromUtf8(lflgS);
    e.flgT = QStringLiteral("1");
    e.Lkamoku = QStringLiteral("消耗品費");
    return e;
  }
  // The group is a QVariant, so passing {} writes a header with a null GID, which means no
  // department.
  static void header(QVariant gid, int id, const char* name = "雛型") {
    db::exec(db::WWW, "INSERT INTO DMemH (GID, ID, Name) VALUES (?, ?, ?)",
             {gid, id, QString::fromUtf8(name)});
  }
  // Each line's amount is 100 × sub yen and its text is "行<sub>", so a loaded line shows which
  // stored sub line it came from.
  static void memLine(QVariant gid, int sno, int sub, QVariant flgT = {}) {
    db::exec(db::WWW,
             "INSERT INTO DMem (GID, SNo, Sub_No, Lcode, Lkingaku, tekiyou1, FlgT) "
             "VALUES (?, ?, ?, '52000', ?, ?, ?)",
             {gid, sno, sub, db::moneyToSql(Amount::fromYen(100 * sub)),
              QStringLiteral("行%1").arg(sub), flgT});
  }
  // Every header and line, for "nothing changed" checks.
  static QString snapshot() {
    QStringList out;
    db::Query q(db::WWW);
    // IFNULL prints a null GID as "-", so header(3, 7) reads "H3:7:雛型" and a header without a
    // department reads "H-:…". ORDER BY 1 sorts the text, so the order of inserts does not matter.
    q.execOrThrow(
        "SELECT 'H' || IFNULL(GID, '-') || ':' || ID || ':' || IFNULL(Name, '') FROM DMemH "
        "UNION ALL SELECT 'D' || IFNULL(GID, '-') || ':' || SNo || ':' || Sub_No FROM DMem "
        "ORDER BY 1");
    while (q.next()) out << q.value(0).toString();
    return out.join(u' ');
  }
  static QString list(const QString& sql, const QVariantList& binds = {}) {
    QStringList out;
    db::Query q(db::WWW);
    q.prepareOrThrow(sql);
    q.bindAll(binds).execOrThrow();
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
    return out.join(u' ');
  }
};

// Slots 0 and 2 are stored as sub numbers 1 and 3, so positions are kept. Slot 4 holds only a code
// and is skipped. Loading packs the two stored lines into slots 0 and 1.
TEST_F(VoucherTemplateTest, RegisterKeepsPositionsAndLoadClosesTheGaps) {
  vouchers::VoucherDraft draft{};
  draft[0] = element("51100", "11100", 1200, "文具", "3");
  draft[2] = element("52000", "11300", 300, "切手");
  draft[4].LCode = QStringLiteral("52000");  // a code alone is not a line of the template
  header(1, 5);
  ASSERT_TRUE(Store::registerVoucher({1, 5, "雛型"}, 1, draft, 20));
  EXPECT_EQ(list("SELECT Sub_No FROM DMem WHERE GID = 1 AND SNo = 5 ORDER BY Sub_No"), "1 3");

  // When zero is false, the amount comes back as "1,200". When it is true, the amount comes back
  // empty rather than 0.
  struct Case {
    bool zero;
    const char* amount;
  } cases[] = {{false, "1,200"}, {true, ""}};
  for (const Case& c : cases) {
    vouchers::VoucherDraft loaded{};
    // The draft is prefilled with stale lines, so the test can see that load clears every slot up
    // to MaxGyou (20) and leaves slot 20 alone.
    for (TDenpyou3& e : loaded) e = element("99999", "99999", 9, "古い行");
    loaded[0].SNo = 77;  // numbers and default classes are not the template's
    loaded[0].LflgF = QStringLiteral("5");
    // The count returned is the number of template lines placed, here 2.
    EXPECT_EQ(Store::load({1, 5, "雛型"}, loaded, 20, c.zero), 2);
    EXPECT_EQ(loaded[0].LCode, "51100");
    EXPECT_EQ(loaded[0].LflgS, "3");
    EXPECT_EQ(loaded[0].flgT, "1");
    EXPECT_EQ(loaded[0].Lkamoku, "消耗品費");
    EXPECT_EQ(loaded[0].SNo, 77);
    EXPECT_EQ(loaded[0].LflgF, "5");
    EXPECT_EQ(loaded[1].tekiyou1, "切手");
    EXPECT_EQ(loaded[0].Lkingaku.display(), QString::fromUtf8(c.amount));
    EXPECT_EQ(loaded[0].Lkingaku.isEmpty(), c.zero) << "empty, not 0";
    EXPECT_TRUE(loaded[2].LCode.isEmpty() && loaded[2].Lkingaku.isEmpty() &&
                loaded[19].tekiyou1.isEmpty());
    EXPECT_EQ(loaded[20].tekiyou1, "古い行") << "beyond MaxGyou untouched";
  }
}

// The test checks that kLimitYen is accepted and one yen more is refused.
TEST_F(VoucherTemplateTest, AnAmountBeyondTheLimitIsNotRegistered) {
  header(1, 5);
  const QString before = snapshot();
  vouchers::VoucherDraft draft{};
  draft[0] = element("51100", "11100", Amount::kLimitYen, "上限");
  draft[3] = element("52000", "11300", Amount::kLimitYen + 1, "上限超");
  EXPECT_FALSE(Store::registerVoucher({1, 5, "雛型"}, 1, draft, 20));
  // The message names 番号【4】, which is draft slot 3 counted from one. The unchanged snapshot shows
  // that the line at the limit in slot 0 was not written either.
  EXPECT_EQ(
      ui.texts(),
      QStringList{QStringLiteral("番号【4】の金額は 99,999,999,999 円以内で入力してください。")});
  EXPECT_EQ(snapshot(), before);
  // The negative limit is accepted and reads back as "-99,999,999,999".
  draft[3] = element("52000", "11300", -Amount::kLimitYen, "下限");
  ASSERT_TRUE(Store::registerVoucher({1, 5, "雛型"}, 1, draft, 20));
  vouchers::VoucherDraft loaded{};
  EXPECT_EQ(Store::load({1, 5, "雛型"}, loaded, 20, false), 2);
  EXPECT_EQ(loaded[0].Lkingaku.display(), QStringLiteral("99,999,999,999"));
  EXPECT_EQ(loaded[1].Rkingaku.display(), QStringLiteral("-99,999,999,999"));
}

// ensureTables recreates the dropped tables and seeds one header with a null GID and ID 1.
TEST_F(VoucherTemplateTest, MissingTablesGetTheSeedRowWhoseLinesLoad) {
  db::exec(db::WWW, "DROP TABLE DMemH");
  db::exec(db::WWW, "DROP TABLE DMem");
  Store::ensureTables();
  EXPECT_EQ(snapshot(), "H-:1:一時記憶");
  memLine({}, 1, 2);
  memLine(4, 1, 1);  // another group's line with the same code
  vouchers::VoucherDraft d{};
  // Loading the seeded header takes only the null-GID line, not group 4's line with the same code,
  // so load returns 1.
  EXPECT_EQ(Store::load(Store::headers().value(0), d, 20, false), 1);
  EXPECT_EQ(d[0].tekiyou1, "行2");
  // A header without a department is unique too.
  EXPECT_FALSE(Store::addHeader({{}, 1, "二つ目"}));
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。"));
  Store::ensureTables();  // nothing seeded twice
  EXPECT_EQ(list("SELECT COUNT(*) FROM DMemH"), "1");
}

// headers(3) returns only department 3's header, while headers() returns all three with the
// null-GID header first.
TEST_F(VoucherTemplateTest, DepartmentViewAndRegistrationCodes) {
  header(2, 20001, "部門2の雛型");
  header(3, 30001, "部門3の雛型");
  header({}, 1, "一時記憶");
  QStringList names;
  for (const Header& h : Store::headers(3)) names << h.Name;
  EXPECT_EQ(names.join(u','), "部門3の雛型");
  EXPECT_EQ(Store::headers().size(), 3);
  EXPECT_EQ(Store::headers().value(0).Name, "一時記憶");
  // Code 5 under department 3 becomes 30005. Under department 0 it stays 5, and 12345 stays 12345.
  EXPECT_EQ(Store::registrationCode(5, 3), 30005);
  EXPECT_EQ(Store::registrationCode(5, 0), 5);
  EXPECT_EQ(Store::registrationCode(12345, 3), 12345);
}

// Headers (2,7), (3,7) and (null,7) are three separate groups. Each delete removes its own header
// and only lines with the same GID.
TEST_F(VoucherTemplateTest, DeletingAHeaderDeletesItsOwnGroupsLinesOnly) {
  header(2, 7);
  header(3, 7);
  header({}, 7);
  memLine(2, 7, 1);
  memLine(3, 7, 1);
  memLine({}, 7, 1);
  Store::deleteHeader({2, 7, "雛型"});
  EXPECT_EQ(snapshot(), "D-:7:1 D3:7:1 H-:7:雛型 H3:7:雛型");
  Store::deleteHeader({{}, 7, "雛型"});
  EXPECT_EQ(snapshot(), "D3:7:1 H3:7:雛型");
}

// Registering header (2,7) with department 3 moves the header to group 3 and replaces its lines.
// Subs 1 and 2 are gone, and draft slot 1 is stored as sub 2.
TEST_F(VoucherTemplateTest, RegisteringUnderAnotherGroupsHeaderMovesIt) {
  header(2, 7);
  memLine(2, 7, 1);
  memLine(2, 7, 2);
  vouchers::VoucherDraft draft{};
  draft[1] = element("52000", "11100", 50, "新");
  ASSERT_TRUE(Store::registerVoucher({2, 7, "雛型"}, 3, draft, 20));
  EXPECT_EQ(snapshot(), "D3:7:2 H3:7:雛型");

  // A collision changes nothing and says so.
  header(2, 7);
  memLine(2, 7, 1);
  const QString before = snapshot();
  EXPECT_FALSE(Store::registerVoucher({2, 7, "雛型"}, 3, draft, 20));
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。"));
  EXPECT_EQ(snapshot(), before);
}

// The typed department is checked first. Text that is not a number, empty text, and an unknown
// department 8 all get the "no department" message. Department 3 gets the duplicate message
// because (3,7) exists.
TEST_F(VoucherTemplateTest, MoveDepartmentChecksTheDepartmentAndTheKey) {
  header(1, 7);
  memLine(1, 7, 1);
  header(3, 7);
  struct Case {
    const char* typed;
    const char* message;
  } refused[] = {{"abc", "該当する部門がありません。"},
                 {"", "該当する部門がありません。"},
                 {"8", "該当する部門がありません。"},
                 {"3", "正常に実行できませんでした。指定した番号の重複などが考えられます。"}};
  const QString before = snapshot();
  for (const Case& c : refused) {
    // Clearing makes lastText reflect only the current case.
    ui.clear();
    EXPECT_FALSE(Store::moveDepartment({1, 7, "雛型"}, QString::fromUtf8(c.typed))) << c.typed;
    EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.typed;
    EXPECT_EQ(snapshot(), before);
  }
  // " 2 " is accepted despite its spaces, and the header's lines move with it.
  EXPECT_TRUE(Store::moveDepartment({1, 7, "雛型"}, " 2 "));
  EXPECT_EQ(snapshot(), "D2:7:1 H2:7:雛型 H3:7:雛型");
}

// Lines with FlgT 2 take header 7 and both its lines to group 2. Header 8 has no lines and stays
// in group 1.
TEST_F(VoucherTemplateTest, RegroupFollowsTheLinesDepartmentsAndRefusesCollisions) {
  header(1, 7, "移る");
  memLine(1, 7, 1, 2);
  memLine(1, 7, 2, 2);
  header(1, 8, "行なし");
  ASSERT_TRUE(Store::regroup());
  EXPECT_EQ(snapshot(), "D2:7:1 D2:7:2 H1:8:行なし H2:7:移る");

  // Two groups whose lines would meet: refused, nothing changed.
  header(3, 7, "別");
  // This line would also send (3,7) to (2,7), which now exists. The whole regroup is refused and
  // nothing moves.
  memLine(3, 7, 1, 2);
  const QString before = snapshot();
  EXPECT_FALSE(Store::regroup());
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。"));
  EXPECT_EQ(snapshot(), before);
}

TEST_F(VoucherTemplateTest, ChangingACodeTakesTheLinesAlongAndRefusesATakenCode) {
  header(1, 7);
  header(1, 9);
  memLine(1, 7, 1);
  // Code 9 is already taken in group 1, so the update is refused.
  EXPECT_FALSE(Store::updateHeader({1, 7, "雛型"}, 9, "雛型"));
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。"));
  EXPECT_TRUE(Store::updateHeader({1, 7, "雛型"}, 10007, "改名"));
  EXPECT_EQ(snapshot(), "D1:10007:1 H1:10007:改名 H1:9:雛型");
}

// ---- the dialog ----

class TemplateDialogTest : public VoucherTemplateTest {
 protected:
  static QStandardItemModel* model(TShiwakeMem3& d) {
    return qobject_cast<QStandardItemModel*>(find<TLibXGrid>(d, "DBGrid1")->model());
  }
};

// With shinki 1 the dialog is in load mode: BtnSelect and PanelMove are shown, BtnRegist is
// hidden. With department 3 current, RadioGroup1 index 1 narrows the grid to department 3.
TEST_F(TemplateDialogTest, ModesShowTheirControlsAndTheOptionsRowIsKept) {
  perDepartment();
  t.dm().CurBumonCode = 3;
  t.dm().CurBumonStr = "3";
  header(2, 20001, "部門2");
  header(3, 30001, "部門3");
  vouchers::VoucherDraft draft{};
  {
    TShiwakeMem3 d(draft);
    d.shinki = 1;
    d.activate();
    EXPECT_FALSE(find<QPushButton>(d, "BtnSelect")->isHidden());
    EXPECT_TRUE(find<QPushButton>(d, "BtnRegist")->isHidden());
    EXPECT_FALSE(find<QWidget>(d, "PanelMove")->isHidden());
    EXPECT_EQ(model(d)->rowCount(), 2);
    find<widgets::RadioGroup>(d, "RadioGroup1")->setItemIndex(1);
    ASSERT_EQ(model(d)->rowCount(), 1);
    EXPECT_EQ(model(d)->item(0, 1)->text(), "部門3");
    find<widgets::RadioGroup>(d, "RadioGroup2")->setItemIndex(1);
    d.appendRow();  // refused in load mode
    EXPECT_EQ(model(d)->rowCount(), 1);
    QTest::mouseClick(find<QPushButton>(d, "BtnCancel"), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  // The options chosen before Cancel are read back: the department view and zero amounts.
  const vouchers::VoucherTemplateStore::Options o = Store::readOptions();
  EXPECT_EQ(o.view, 1);
  EXPECT_TRUE(o.zeroAmounts);
  {
    TShiwakeMem3 d(draft);
    d.shinki = 0;
    d.activate();
    EXPECT_TRUE(find<QPushButton>(d, "BtnSelect")->isHidden());
    EXPECT_FALSE(find<QPushButton>(d, "BtnRegist")->isHidden());
    EXPECT_TRUE(find<QWidget>(d, "PanelMove")->isHidden());
    EXPECT_EQ(model(d)->rowCount(), 1) << "the view came back from the options row";
    // A new row in the department's view: code 5 becomes 30005 of department 3.
    d.appendRow();
    model(d)->item(1, 1)->setText(QStringLiteral("会費"));
    model(d)->item(1, 0)->setText(QStringLiteral("5"));
    EXPECT_EQ(list("SELECT GID || ':' || ID || ':' || Name FROM DMemH WHERE ID = 30005"),
              "3:30005:会費");
  }
}

// The template's line in slot 1 reaches panel 1. Its LflgS "3" becomes LflgF in wkdenpyo for sub
// 1.
TEST_F(TemplateDialogTest, ChosenTemplateRefillsTheEntryScreen) {
  header(1, 5, "家賃");
  vouchers::VoucherDraft stored{};
  stored[1] = element("51100", "11100", 700, "家賃の支払", "3");
  ASSERT_TRUE(Store::registerVoucher({1, 5, "家賃"}, 1, stored, 20));
  TInput3 s(core::VoucherRequest::newEntry(t.dm().CurBumonCode));
  ASSERT_TRUE(s.setUp());
  ASSERT_TRUE(s.entry().isNewEntry());
  bool seen = false;
  int chosen = -1;
  // openTemplates blocks in the modal dialog. A zero-delay timer runs inside that event loop, so
  // the dialog can be found and its select button clicked.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TShiwakeMem3*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_FALSE(find<QPushButton>(*d, "BtnSelect")->isHidden());
    QTest::mouseClick(find<QPushButton>(*d, "BtnSelect"), Qt::LeftButton);
    chosen = d->result();
  });
  s.openTemplates();
  // seen confirms that the timer ran while the dialog was modal.
  ASSERT_TRUE(seen);
  EXPECT_EQ(chosen, QDialog::Accepted);
  EXPECT_EQ(s.linePanel(1)->field("Lcode")->text(), "51100");
  EXPECT_EQ(s.linePanel(1)->field("LKingaku")->text(), "700");
  EXPECT_EQ(s.linePanel(1)->field("tekiyou1")->text(), "家賃の支払");
  EXPECT_EQ(s.linePanel(2)->field("Lcode")->text(), "");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT LflgF FROM wkdenpyo WHERE Sub_No = 1").toString(), "3")
      << "the line's class becomes the side's default";
  EXPECT_EQ(s.currentLine(), 1);
}

}  // namespace
