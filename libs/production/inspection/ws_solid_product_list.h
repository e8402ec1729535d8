#pragma once

// WS_SolidProductList (产品报检单列表): the lines of the product inspection requests under the
// conditions of WS_SolidProductQuery (dates, numbers, product, department, audit state), one
// row per request line, configurations of the document list component. From it a request is
// opened in its entry form (paging through the requests the conditions select), a new one
// entered (right scgl_cpbjdxz) and an unaudited one deleted (right scgl_cpbjdsc) through the
// request's store, its state re-read inside the delete's transaction.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::millvale {

inline const QString inspectionListDeleteRefusal = QStringLiteral("该报检单已审核,不能删除!");

ListDeleteOutcome deleteInspectionFromList(Connection& conn, qint64 id);

QORV_NAMED_LIST(inspectionListOptions, inspectionQueryOptions, WS_SolidProductList, WS_SolidProductQuery);

}   // namespace qorv::millvale
