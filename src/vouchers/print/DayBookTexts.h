/*
 * Captions, labels and option choices of the journal day book form. Each choice list is in stored
 * order, so a choice's index is the value kept in Options. For the yes/no groups, index 0 する is
 * the value 0 that setUp treats as showing the item.
 */
#pragma once
// The texts of the journal day book and its option form.

#include <QString>
#include <QStringList>

namespace vouchers::daybook::texts {

inline const QString kCaption = QStringLiteral("仕訳日記帳の集計期間");
inline const QString kTitle = QStringLiteral("仕訳日記帳（仕訳伝票）");
inline const QString kDayTotal = QStringLiteral("日　合　計");
inline const QString kGrandTotal = QStringLiteral("合　 　 計");
inline const QString kDepartments = QStringLiteral("会計部門の選択");
inline const QString kRun = QStringLiteral("実　　行");

// Option groups and their choices, in stored order.
inline const QString kPageBreak = QStringLiteral("改ページの選択");
// Index 0 is pageBreak 0, which setUp turns into a new page at each group header.
inline const QStringList kPageBreaks = {QStringLiteral("日次改ページ"), QStringLiteral("連続印刷")};
inline const QString kDepartmentName = QStringLiteral("部門名の表示");
inline const QString kPageNumbers = QStringLiteral("ページ数印刷");
inline const QString kApportion = QStringLiteral("自動按分");
inline const QStringList kApportions = {QStringLiteral("按分表示する"),
                                        QStringLiteral("按分表示しない")};
inline const QString kNumberPrint = QStringLiteral("伝票番号の印刷");
inline const QStringList kYesNo = {QStringLiteral("する"), QStringLiteral("しない")};
inline const QString kUnsettled = QStringLiteral("未決済伝票の扱い");
// Indices 0, 1 and 2 are Include, Exclude and Only of Marks, the values markFilter takes.
inline const QStringList kUnsettledChoices = {
    QStringLiteral("含める"), QStringLiteral("未決済伝票を除く"), QStringLiteral("未決済伝票のみ")};
inline const QString kAdjusting = QStringLiteral("整理伝票の扱い");
inline const QStringList kAdjustingChoices = {
    QStringLiteral("含める"), QStringLiteral("整理伝票を除く"), QStringLiteral("整理伝票のみ")};

}  // namespace vouchers::daybook::texts
