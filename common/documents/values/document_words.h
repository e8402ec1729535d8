#pragma once

// The system's words that the documents' stores and windows say or store alike: one spelling
// each, so that a refusal reads the same wherever it arises and a stored mode compares equal.

#include <QString>

namespace qorv {

// A document whose bill code has no numbering rule.
inline QString numberRuleMissingText(const QString& billCode)
{
    return QStringLiteral("单据%1没有编号规则!").arg(billCode);
}

// A line holding a value its column cannot take; %1 the line, counted from 1.
inline const QString lineOverflowText = QStringLiteral("单据中第  %1 行分录录入数据超出允许范围!");

// The stock price mode (PriceMode) of planned prices.
inline const QString planPriceMode = QStringLiteral("计划价法");

}   // namespace qorv
