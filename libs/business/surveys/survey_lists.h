#pragma once

// The survey list (客户满意度调查表列表, Xs_Cus_ContentLstFrm, one row per survey of
// Xs_V_ContentmentList), the survey statistics (客户满意度调查统计表, Xs_Cus_ContentCountLstFrm:
// per survey item the lines rated best, good and bad with their per cents and a total row),
// and their two condition dialogs, all configurations of the document list component. The list
// opens surveys in Xs_Cus_Contentment modally (a window of its own, never the one the function
// tree shows) and deletes unaudited surveys through the survey's own store; the statistics is a
// report list: it opens, adds and deletes nothing.
//
//   auto* list = new Xs_Cus_ContentLstFrm(frame);
//   list->setQueryDialog(new Xs_Cus_ContentCndFrm(frame, list));

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ordervale {

inline const QString surveyListDeleteRefusal = QStringLiteral("该客户满意度调查表已审核确认,不能删除!");

// The conditions both dialogs give, over the columns both survey views carry;
// only the dialog's caption differs.
QueryDialogOptions surveyQueryOptions(const QString& caption);

// The statistics' conditions in words, two lines: the dates, the number and the customer's
// name; the product's code, name and model (customer and product found by code or name).
QString statisticsConditionCaption(Connection& conn, const QString& from, const QString& to, const QString& number,
                                   const QString& customer, const QString& product);

// The list's delete: lines and header in one transaction while the survey is not audited (its
// Checker read under the header's lock).
ListDeleteOutcome deleteSurveyFromList(Connection& conn, qint64 id);

// The survey list and its dialog; the statistics and theirs.
QORV_NAMED_LIST(surveyListOptions, surveyListQueryOptions, Xs_Cus_ContentLstFrm, Xs_Cus_ContentCndFrm);
QORV_NAMED_LIST(surveyStatisticsOptions, surveyStatisticsQueryOptions, Xs_Cus_ContentCountLstFrm,
                Xs_Cus_ContentCountCndFrm);

}   // namespace qorv::ordervale
