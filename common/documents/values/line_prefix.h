#pragma once

// How a document names the line a refusal of its save is about, in front of the refusal's own
// message: "(第 3 条单据分录)-此物料编码不存在!". Each document keeps its own spelling, so the
// spelling is a kind the caller names, and the line counts from 1.
//
//   frame_.ShowMsg(qorv::refusedLinePrefix(2) + column.EmptyMessage, ...);
//   refused(qorv::refusedLinePrefix(n, qorv::LinePrefix::Row) + text);

#include <QString>

namespace qorv {

enum class LinePrefix {
    Entry,              // "(第 n 条单据分录)-"
    SpacedEntry,        // "( 第 n 条单据分录)-": a blank after the opening bracket
    Row,                // "(第 n 行分录)-"
    OutsourcingEntry,   // "( 该外协单 第 n 条单据分录)-"
};

// The prefix of line `line` (1 for the first data line), its number in digits without blanks.
QString refusedLinePrefix(int line, LinePrefix kind = LinePrefix::Entry);

}   // namespace qorv
