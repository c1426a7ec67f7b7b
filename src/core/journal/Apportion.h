#pragma once
// Shares of an automatically apportioned journal line (department 0) by the
// per-mille ratios of anbunwari. Amounts are raw Amount units (1/10000 yen).

#include <QtGlobal>
#include <vector>

namespace core {

// The shares of base for ratios[0..n-1] (ratio k belongs to the k-th
// department in code order). Each share is r × base / 1000 truncated toward
// zero to whole yen; the remainder base − Σ shares goes to the first department
// with the largest positive ratio. With no positive ratio nothing takes the
// remainder. Exact for any base a MONEY column holds; ratios whose shares
// leave the 64-bit units throw AmountOverflow.
std::vector<qint64> shares(qint64 base, const std::vector<qint64>& ratios);

}  // namespace core
