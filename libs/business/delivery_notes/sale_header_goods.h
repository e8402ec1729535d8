#pragma once

// What the delivery note and sales return windows share of their header and lines: the fill
// that follows a customer, the goods typed into a line by code or name, and the words of the
// line cells' refusals they have in common.
//
//   fillFromCustomer(conn, header(), CustomerBox, {.dept = DeptBox, .person = PersonBox,
//                                                  .finalCustomer = FinalCustomerBox});
//   const SaleGoods g = findSaleGoods(conn, typed);
//   if (g.kind != SaleGoods::Found) return fail(row, saleGoodsRefusal(g.kind));

#include "platform/db/record_set.h"

#include <QString>

namespace qorv {
class Connection;
class HeaderBoxPanel;
}   // namespace qorv

namespace qorv::ordervale {

// The boxes a customer fills (-1: the window has none). The department, salesman, address and
// contacts only while empty (what was typed or shown stays); the final customer always.
struct CustomerFillBoxes
{
    int dept = -1;
    int person = -1;
    int finalCustomer = -1;
    int address = -1;
    int contact = -1;
    int phone = -1;
};

// The fill of the customer whose code is the tag of `customerBox`; nothing for a customer that
// is not stored.
void fillFromCustomer(Connection& conn, HeaderBoxPanel& h, int customerBox, const CustomerFillBoxes& boxes);

// Goods typed into a sales line: by code or name, goods in use before stopped ones. Columns:
// Mnumber, MName, model, primaryunitname, issale, StopFlag, ConsultPrice, cess, consultcost and
// the default auxiliary unit (Assiunitname, Assiunitcode, ConverRate1, ConverRate2).
struct SaleGoods
{
    enum Kind { Found, Unknown, NotForSale } kind = Unknown;
    RecordSet rows;
    Row row() const { return rows.first(); }
};

SaleGoods findSaleGoods(Connection& conn, const QString& typed);

// Goods typed into a delivery note line, read from the sale goods (xs_v_Material) in use (StopFlag
// 0) by code or name: of goods that share the text, one marked DefaultFlag 1 first, else the
// first by code. Found but not for sale (issale 0) or stopped: NotForSale (a null is neither).
// Columns: Mnumber, MName, model, primaryunitname, issale, StopFlag, ConsultPrice.
SaleGoods findDeliveryGoods(Connection& conn, const QString& typed);

// "此货物编码不存在!" / "此货物不具销售属性或被停用!"; empty for goods found.
QString saleGoodsRefusal(SaleGoods::Kind kind);

// The refusals of a line cell the two windows word alike: goods another line holds already, a
// number cell holding what is no number, a price or an amount below 0.
inline const QString saleGoodsTwiceText = QStringLiteral("不能重复录入货物!");
inline const QString saleNumberFormatText = QStringLiteral("数据格式有误!");
inline const QString saleNegativePriceText = QStringLiteral("含税单价必须大于等于0!");
inline const QString saleNegativeAmountText = QStringLiteral("总金额必须大于等于0!");

}   // namespace qorv::ordervale
