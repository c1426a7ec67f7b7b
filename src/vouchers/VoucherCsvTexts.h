#pragma once
// The texts of the voucher CSV exchange and the outside-office import.

#include <QString>
#include <QStringList>

namespace vouchers::csvtexts {

// TCSV_Out.
inline const QString kCaption = QStringLiteral("ＣＳＶ入力・出力");
inline const QString kPanel = QStringLiteral("CSVデータによる伝票の入力・出力");
inline const QString kFrom = QStringLiteral("始点伝票番号");
inline const QString kTo = QStringLiteral("終点伝票番号");
inline const QString kExport = QStringLiteral("CSV出力の実行");
inline const QString kModes = QStringLiteral("選　　択");
inline const QStringList kModeChoices = {
    QStringLiteral("上書及び新規登録モード（伝票番号は変わらない）"),
    QStringLiteral("無条件追加モード（伝票番号が変わる）")};
inline const QString kImport = QStringLiteral("ＣＳＶ入力");
inline const QString kImportHint = QStringLiteral("ＣＳＶファイルを読込みます。");
inline const QString kWarning = QStringLiteral(
    "この処理を実行すると、入力データは書き換わりますので、十分テストした後で"
    "活用してください。\nまた、データのバックアップを取ってから実行してください。");
inline const QString kDepartmentCaption = QStringLiteral("CSVデータを読み込む部門（経理区分）名");
inline const QString kExported = QStringLiteral("ＣＳＶ出力が完了しました。");
// The count message, kept as the program has always shown it.
inline QString imported(int count) {
  return QStringLiteral(" %1 件の仕訳を読込見ました。").arg(count);
}

// TCSV_denpyo.
inline const QString kOfficeCaption = QStringLiteral("CSV伝票入力");
inline const QString kOfficePanel = QStringLiteral("ツラノ税理士事務所専用処理");
inline const QString kDepartments = QStringLiteral("会計部門の選択");
inline const QString kRun = QStringLiteral("実　　行");
inline const QString kNote = QStringLiteral("注意");
inline const QStringList kNoteLines = {
    QStringLiteral("　CSVファイルの”読込列”が空白のデータのみを読み込みます。"),
    QStringLiteral("　二度読みするとデータが重複しますので、注意してください。"),
    QStringLiteral("　読込が終わったら元データの”読込列”を１に変えてください。")};
inline QString officeImported(int count) {
  return QStringLiteral("仕訳件数【%1】のデータ読込が完了しました。").arg(count);
}

// The file dialogs.
inline const QString kSystemFilter = QStringLiteral("ファイル (*.CSV *.csv)");
inline const QString kOfficeFilter = QStringLiteral("CSV (*.CSV *.csv)");

// Refusals of our own.
inline QString atLine(int line, const QString& text) {
  return QStringLiteral("%1 行目：").arg(line) + text;
}
inline const QString kTooFewColumns = QStringLiteral("項目の数が足りません（17 項目が必要です）。");
inline const QString kTooManyColumns =
    QStringLiteral("項目の数が多すぎます（この形式は 17 項目です）。");
inline QString notAnInteger(const QString& text, const QString& column) {
  return QStringLiteral("'%1' は整数として正しくありません（項目 %2）。").arg(text, column);
}
inline QString badDepartment(const QString& text) {
  return QStringLiteral("部門コード '%1' の部門には読み込めません。").arg(text);
}
inline QString departmentNotAllowed(const QString& text) {
  return QStringLiteral("部門コード '%1' の部門は、権限がないので読み込めません。").arg(text);
}
// A stored voucher holding a line of a department the login does not open.
inline QString voucherNotAllowed(qint64 sno) {
  return QStringLiteral(
             "伝票番号 %1 の伝票には権限のない部門の仕訳がありますので、"
             "読み込めません。")
      .arg(sno);
}
// A voucher that would stand on more than one date.
inline QString twoDates(const QString& voucher, const QString& date, const QString& other) {
  return QStringLiteral(
             "%1の日付が %2 と %3 に分かれます。伝票入力画面で扱える伝票は 1 枚 1 日付です"
             "ので、伝票の行をすべて同じ日付にしてください。")
      .arg(voucher, date, other);
}
inline QString keyOfOtherDepartment(qint64 sno, qint64 subNo) {
  return QStringLiteral("伝票番号 %1-%2 は他の部門の仕訳にあります。").arg(sno).arg(subNo);
}
inline const QString kLineTooLong =
    QStringLiteral("行が長すぎます（500 文字まで、1 項目 100 文字まで、18 項目まで）。");
inline QString numberOutOfRange(const QString& text, const QString& column) {
  return QStringLiteral("'%1' は項目 %2 に入る範囲を超えています。").arg(text, column);
}
inline QString codeTooLong(const QString& text, int width, const QString& column) {
  return QStringLiteral("'%1' は項目 %2 の桁数（%3 桁）より長いので読み込めません。")
      .arg(text, column)
      .arg(width);
}
inline QString notPlainAmount(const QString& text, const QString& column) {
  return QStringLiteral(
             "'%1' は金額として正しくありません（項目 %2）。金額は数字で書き、符号と小数点"
             "（小数 4 桁まで）のほかは使えません。")
      .arg(text, column);
}
inline QString beyondAmountLimit(const QString& text, const QString& limit, const QString& column) {
  return QStringLiteral("'%1' は金額の上限（%2 円）を超えています（項目 %3）。")
      .arg(text, limit, column);
}
inline QString notADate(const QString& text, const QString& column) {
  return QStringLiteral("'%1' は日付として正しくありません（項目 %2）。").arg(text, column);
}
inline QString noDate(const QString& column) {
  return QStringLiteral("日付がありません（項目 %1）。").arg(column);
}
inline QString outsideFiscalYear(const QString& date, const QString& first, const QString& last) {
  return QStringLiteral("日付 %1 は会計年度（%2～%3）の外にあります。").arg(date, first, last);
}
inline QString accountNotInChart(const QString& code, int department, const QString& column) {
  return QStringLiteral("科目コード '%1' は部門 %2 の勘定科目にありません（項目 %3）。")
      .arg(code)
      .arg(department)
      .arg(column);
}
inline QString accountTakesNoLines(const QString& code, const QString& name,
                                   const QString& column) {
  return QStringLiteral("科目コード '%1'（%2）は仕訳を入力できない科目です（項目 %3）。")
      .arg(code, name, column);
}
// The entry screen's own refusal of an account with sub-accounts without one.
inline QString lacksSubAccount(const QString& code) {
  return QStringLiteral("【%1】に補助科目がありませんので登録できません。").arg(code);
}
inline QString subAccountNotInChart(const QString& sub, const QString& code, int department,
                                    const QString& column) {
  return QStringLiteral(
             "補助科目コード '%1' は部門 %2 の科目 '%3' の補助科目にありません（項目 %4）。")
      .arg(sub)
      .arg(department)
      .arg(code, column);
}
inline QString subAccountNotTaken(const QString& sub, const QString& code, const QString& column) {
  return QStringLiteral(
             "科目 '%2' には補助科目がありませんので、補助科目コード '%1' は登録できません"
             "（項目 %3）。")
      .arg(sub, code, column);
}
inline QString subAccountWithoutAccount(const QString& sub, const QString& column) {
  return QStringLiteral("科目コードのない補助科目コード '%1' は登録できません（項目 %2）。")
      .arg(sub, column);
}
inline QString incompleteSide(const QString& codeColumn, const QString& amountColumn) {
  return QStringLiteral(
             "伝票が不備ですから登録できません。科目コードと金額は両方を入れてください"
             "（項目 %1、%2）。")
      .arg(codeColumn, amountColumn);
}
inline const QString kNotApportioned = QStringLiteral(
    "自動按分（部門 0）の仕訳は、按分科目ではありませんので、伝票登録は出来ません。");
inline const QString kBothApportioned = QStringLiteral(
    "自動按分（部門 0）の仕訳は、按分科目どうしの仕訳ですので、伝票登録は出来ません。");
inline const QString kApportionedCompound =
    QStringLiteral("自動按分（部門 0）の仕訳は複合仕訳になっていますので、伝票登録は出来ません。");
inline QString unbalanced(const QString& voucher, const QString& debit, const QString& credit) {
  return QStringLiteral("%1の借方合計 %2 円と貸方合計 %3 円が一致しません。")
      .arg(voucher, debit, credit);
}
inline QString totalTooLarge(const QString& voucher) {
  return QStringLiteral("%1の金額の合計が大きすぎます。").arg(voucher);
}
// How the refusals name a voucher: by its number in the file, or by the date
// of the lines the outside office's file groups into one.
inline QString fileVoucher(const QString& number) {
  return QStringLiteral("伝票番号 %1 の伝票").arg(number);
}
inline QString officeVoucher(const QString& date) {
  return QStringLiteral("この行から始まる %1 の伝票").arg(date);
}
inline QString duplicateKey(const QString& sno, const QString& subNo, int otherLine) {
  return QStringLiteral("伝票番号 %1、行番号 %2 は %3 行目と重複しています。")
      .arg(sno, subNo)
      .arg(otherLine);
}
// A voucher longer than the entry screen holds: it could not be corrected
// there without losing lines.
inline QString tooManyLines(const QString& voucher, int maxLines) {
  return QStringLiteral(
             "%1が %2 行を超えています。伝票入力画面で扱える伝票は 1 枚 %2 行までですので、"
             "伝票を分けてください。")
      .arg(voucher, QString::number(maxLines));
}
// How the refusal of a long voucher names the outside office's voucher.
inline QString officeDay(const QString& date) { return QStringLiteral("%1 の伝票").arg(date); }
// A description holding a character that is not text (a NUL, a line break, a
// tab, …); code is the character's number.
inline QString controlCharacter(uint code, const QString& column) {
  return QStringLiteral(
             "摘要に使えない制御文字（U+%1）があります（項目 %2）。改行やタブなどの見えない"
             "文字を除いてください。")
      .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')), column);
}
// A line the entry screen would leave out, and a voucher of nothing but
// descriptions.
inline const QString kEmptyLine =
    QStringLiteral("科目コードも金額も摘要もない行は登録できません。");
inline QString noAccountLines(const QString& voucher) {
  return QStringLiteral("%1には科目コードと金額のある行がありません。").arg(voucher);
}
// Added to a completion message when the reading ended before the end of the
// file; unread counts the lines with something on them that were not read.
inline QString endedAtBlankLine(int line, int unread) {
  return QStringLiteral(
             "%1 行目が空白行のため、そこで読込を終えました。その後の %2 行は読み込んで"
             "いません。")
      .arg(line)
      .arg(unread);
}
inline QString endedAtNoDebitCode(int line, int unread) {
  return QStringLiteral(
             "%1 行目は借方科目が空欄のため、そこで読込を終えました。この行から後の %2 行は"
             "読み込んでいません。")
      .arg(line)
      .arg(unread);
}
// Added to a completion message when descriptions were cut to their column.
inline QString descriptionsCut(int count, int widthBytes) {
  return QStringLiteral("長すぎる摘要 %1 件は、%2 バイト（全角 %3 文字）までに切り詰めました。")
      .arg(count)
      .arg(widthBytes)
      .arg(widthBytes / 2);
}
// The outside office's columns, as the refusals name them.
inline const QString kOfficeDate = QStringLiteral("日付");
inline const QString kOfficeDebitCode = QStringLiteral("借方科目");
inline const QString kOfficeDebitAmount = QStringLiteral("借方金額");
inline const QString kOfficeCreditCode = QStringLiteral("貸方科目");
inline const QString kOfficeCreditAmount = QStringLiteral("貸方金額");
inline const QString kOfficeDescription = QStringLiteral("摘要");
// The journal did not take the file's lines (its cause follows).
inline const QString kNotStored =
    QStringLiteral("ＣＳＶファイルの仕訳を書き込めませんでした。仕訳は登録されていません。");

}  // namespace vouchers::csvtexts
