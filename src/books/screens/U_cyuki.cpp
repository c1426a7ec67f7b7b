/*
 * Edits a department's statement notes as plain text. The constructor loads the file (or the
 * template) through books::statementnotes and makes the text read-only if the session is
 * write-locked. Every way of closing passes through done(), which calls save() and closes only
 * when save() returns true.
 */
#include "books/screens/U_cyuki.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/StatementNotes.h"
#include "core/services/SilentAbort.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "widgets/FormBuilder.h"

using namespace books;

namespace form = widgets::form;

Tcyuki::Tcyuki(const QString& file, const QString& templateFile, QWidget* parent)
    : QDialog(parent), file_(file), readOnly_(DM().writeLocked()) {
  setObjectName(QStringLiteral("cyuki"));
  setWindowTitle(QStringLiteral("cyuki"));
  Label1 = form::label(QStringLiteral("Label1"), QStringLiteral("貸借対照表の脚注"));
  BitBtn1 =
      form::button(QStringLiteral("BitBtn1"), QStringLiteral("閉じる"), nullptr, form::kQtDefault);
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  QFont mincho(QStringLiteral("IPAMincho"));
  mincho.setPointSize(11);
  Memo1->setFont(mincho);
  // Japanese input: no hint that would keep the input method off.
  Memo1->setInputMethodHints(Qt::ImhNone);
  Memo1->setPlainText(books::statementnotes::load(file, templateFile));
  Memo1->setReadOnly(readOnly_);

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addStretch();
  top->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Memo1, 1);
  resize(640, 420);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

bool Tcyuki::save() {
  // A read-only editor closes without writing anything.
  if (readOnly_) return true;
  const QString text = Memo1->toPlainText();
  if (!books::statementnotes::representable(text)) {
    const core::Answer a =
        core::ui().ask({QStringLiteral("脚注にShift-JISで保存できない文字があります。"
                                       "保存するとその文字は「?」に変わります。\n"
                                       "編集に戻りますか？"),
                        core::QuestionIcon::Warning, core::Buttons::YesNo, core::Answer::Yes});
    // Only an explicit No goes on to save. Yes, the default, or any other answer keeps the editor
    // open.
    if (a != core::Answer::No) return false;
  }
  const QString failure = books::statementnotes::save(file_, text);
  // An empty failure text means the write succeeded.
  if (failure.isEmpty()) return true;
  const core::Answer a = core::ui().ask(
      {failure + QStringLiteral("\n\n編集に戻りますか？（「いいえ」で保存せずに閉じます）"),
       core::QuestionIcon::Error, core::Buttons::YesNo, core::Answer::Yes});
  // No closes without saving; Yes keeps the editor open with the text intact.
  return a == core::Answer::No;
}

void Tcyuki::done(int result) {
  // QDialog::done is skipped, so the dialog stays open, when runHandler returns false or save()
  // asks to stay.
  if (bool saved = false; !core::runHandler([&] { saved = save(); }) || !saved) return;
  QDialog::done(result);
}

void books::editStatementNotes(QWidget* parent) {
  const TDM& dm = DM();
  // The notes path comes from the data path and the current department string, and the template
  // from the home directory.
  Tcyuki editor(books::statementnotes::filePath(dm.DataPathName, dm.CurBumonStr),
                books::statementnotes::templatePath(dm.HomeDir), parent);
  editor.exec();
}
