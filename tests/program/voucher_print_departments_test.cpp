// The voucher forms and the journal day book opened from the entry screen of
// the running program, for the choices of "会計部門の選択" that merge the
// departments or print the apportioned lines: the organisation total, a
// summary department and "自動按分". Each prints to its preview, the program
// lives on, the menu answers, and the lines printed are those of the choice.

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

#include "ProgramFixture.h"
#include "platform/report/Report.h"
#include "widgets/RadioGroup.h"

namespace {

using Key = QPair<qint64, qint64>;  // voucher and line number

// The generated department 2 becomes a summary department over the input
// departments 3 and 4 (the merge dialog chooses what lies below it in code
// order); its own lines stay in the journal and belong to no input department.
constexpr int kSummary = 2;

struct Case {
  const char* name;
  const char* button;  // on the entry screen
  const char* form;    // the print form it opens
  const char* lines;   // the print's data set of lines
  int choice;  // the list entry's code: −1 "自動按分", 0 "合　　計", else a department
  QSet<int> printed;  // the departments whose lines the print holds (0: apportioned lines)
};

const Case kCases[] = {
    {"VoucherFormTotal", "BtnPrint", "TInput3Pform", "WTBL8", 0, {1, 3, 4}},
    {"VoucherFormSummary", "BtnPrint", "TInput3Pform", "WTBL8", kSummary, {3, 4}},
    {"VoucherFormApportioned", "BtnPrint", "TInput3Pform", "WTBL8", -1, {0}},
    {"DayBookTotal", "BtnDiary", "TInput3Pform2", "lines", 0, {1, 3, 4}},
    {"DayBookSummary", "BtnDiary", "TInput3Pform2", "lines", kSummary, {3, 4}},
    {"DayBookApportioned", "BtnDiary", "TInput3Pform2", "lines", -1, {0}},
};

// The journal's lines (the whole generated year) with their departments.
QHash<Key, int> journal() {
  QHash<Key, int> out;
  db::Query q(db::AAA);
  q.execOrThrow(QStringLiteral("SELECT SNo, Sub_No, FlgT FROM denpyou1"));
  while (q.next())
    out.insert({q.value(0).toLongLong(), q.value(1).toLongLong()}, q.value(2).toInt());
  return out;
}

// A printed line: its key and the department the print gives it.
struct PrintedLine {
  Key key;
  int department = 0;
};

class VoucherPrintDepartments : public ProgramFixture, public ::testing::WithParamInterface<Case> {
 protected:
  VoucherPrintDepartments() { options.departments = 4; }

  void TearDown() override {
    report::setPreviewer({});
    ProgramFixture::TearDown();
  }

  void makeSummaryDepartment() {
    db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET F1 = NULL, F4 = 1 WHERE code = ?"),
             {kSummary});
    db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET F4 = 2 WHERE code > ?"), {kSummary});
  }

  // The report's lines (its data set `dataSet`) are read, then it opens in
  // the real preview.
  void catchPrint(const QString& dataSet) {
    report::setPreviewer([this, dataSet](report::Report& r, QWidget* parent) {
      ++previews_;
      if (const report::DataSet* d = r.dataSet(dataSet))
        for (int row = 0; row < d->rowCount(); ++row) {
          if (d->value(row, QStringLiteral("Sub_No")).isNull()) continue;  // a filler slot
          lines_.push_back({{d->value(row, QStringLiteral("SNo")).toLongLong(),
                             d->value(row, QStringLiteral("Sub_No")).toLongLong()},
                            d->value(row, QStringLiteral("FlgT")).toInt()});
        }
      r.preview(parent);
    });
  }

  int previews_ = 0;
  std::vector<PrintedLine> lines_;
};

// The whole generated year; every option at its first choice (the first
// layout, date order, apportioned lines shown, adjusting and unsettled
// vouchers included).
void chooseOptions(QWidget* form) {
  const int period[6] = {2024, 4, 1, 2025, 3, 31};
  for (int i = 0; i < 6; ++i)
    form->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(i + 1))->setValue(period[i]);
  for (auto* group : form->findChildren<widgets::RadioGroup*>()) group->setItemIndex(0);
}

TEST_P(VoucherPrintDepartments, PrintsTheChoiceAndTheProgramLivesOn) {
  const Case& c = GetParam();
  start();
  ASSERT_FALSE(HasFatalFailure());
  makeSummaryDepartment();
  catchPrint(QLatin1String(c.lines));

  ModalScript script;
  script.on(QStringLiteral("TInput3"), [&](QWidget* w) {
    w->findChild<QPushButton*>(QLatin1String(c.button))->click();
    w->close();
  });
  script.on(QLatin1String(c.form), [&](QWidget* form) {
    chooseOptions(form);
    auto* list = form->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    const int entry = list->findData(c.choice);
    ASSERT_GE(entry, 0) << c.choice;
    list->setCurrentIndex(entry);
    ASSERT_EQ(list->currentIndex(), entry);
    chooseOptions(form);  // the department may have shown its own options
    form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  });
  // The merge dialog comes for the total and a summary department: its run
  // marks the departments below the choice.
  if (c.choice >= 0)
    script.on(QStringLiteral("Theigou"),
              [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); });
  script.on(QStringLiteral("ReportPreview"), [](QWidget* w) { w->close(); });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(script);
  expectMenuAnswers();
  EXPECT_EQ(previews_, 1);

  // Every line of the chosen departments prints, and nothing of another.
  const QHash<Key, int> all = journal();
  QSet<Key> printed;
  for (const PrintedLine& l : lines_) {
    EXPECT_TRUE(c.printed.contains(l.department)) << l.department;
    ASSERT_TRUE(all.contains(l.key)) << l.key.first << "-" << l.key.second;
    const int own = all.value(l.key);
    // An input department's own line, or its share of an apportioned line.
    EXPECT_TRUE(own == l.department || own == 0) << l.key.first << "-" << l.key.second;
    printed.insert(l.key);
  }
  qsizetype expected = 0;
  for (auto it = all.cbegin(); it != all.cend(); ++it)
    if (c.printed.contains(it.value())) {
      ++expected;
      EXPECT_TRUE(printed.contains(it.key())) << it.key().first << "-" << it.key().second;
    }
  EXPECT_GT(expected, 0);
  // An apportioned line prints once, as itself.
  if (c.choice < 0) {
    EXPECT_EQ(qsizetype(lines_.size()), expected);
  }

  // The menu answers a click: the entry screen opens again and closes.
  ModalScript again;
  again.on(QStringLiteral("TInput3"), [](QWidget* w) { w->close(); });
  clickEntry(app::Entry::Input3, 1);
  expectFinished(again);
  expectMenuAnswers();
}

INSTANTIATE_TEST_SUITE_P(Choices, VoucherPrintDepartments, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
