#pragma once
// The texts of the voucher CSV exchange and the outside-office import.

#include <QString>
#include <QStringList>

namespace vouchercsv::texts {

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
inline QString notAnInteger(const QString& text, const QString& column) {
  return QStringLiteral("'%1' は整数として正しくありません（項目 %2）。").arg(text, column);
}
inline QString badDepartment(const QString& text) {
  return QStringLiteral("部門コード '%1' の部門には読み込めません。").arg(text);
}
inline QString keyOfOtherDepartment(qint64 sno, qint64 subNo) {
  return QStringLiteral("伝票番号 %1-%2 は他の部門の仕訳にあります。").arg(sno).arg(subNo);
}
inline const QString kLineTooLong =
    QStringLiteral("行が長すぎます（500 文字まで、1 項目 100 文字まで、18 項目まで）。");

}  // namespace vouchercsv::texts
