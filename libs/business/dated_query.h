#pragma once

// What the business library's condition dialogs over dated documents share (the delivery note
// and sales return lists, the survey and the feedback lists): boxes 0 and 1 are the dates,
// starting at the login date; a pair in reverse order is refused, first as texts (`rangeText`),
// then as dates (`orderText`: texts in order may still be dates out of order, "2026-02-01"
// before "2026-1-15"); no warehouse restriction. Their audit state group is checkerStateGroup().
//
//   QueryDialogOptions o = datedQuery(QStringLiteral("退货单列表查询条件"), QStringLiteral("Xs_Qcx_QuitWareList"),
//                                     QStringLiteral("退货单日期范围应由小到大!"),
//                                     QStringLiteral("退货单日期(起)不能大于退货单日期(止)"));

#include "common/forms/doclist/query_dialog.h"

namespace qorv::ordervale {

QueryDialogOptions datedQuery(const QString& caption, const QString& textGroup, const QString& rangeText,
                              const QString& orderText);

// The audit state of such a document as the dialogs offer it: all, not audited (the auditor's
// column `checker`, as the list's view spells it, empty), audited.
QueryOptionGroup checkerStateGroup(const QString& checker = QStringLiteral("Checker"));

}   // namespace qorv::ordervale
