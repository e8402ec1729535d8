/*
 * Fills a sale header from its customer and resolves goods typed into a line. The customer fill
 * reads the code from a box's tag and writes names as text with codes as tags. The two goods
 * searches both answer a SaleGoods whose kind says whether the row may be sold, and
 * saleGoodsRefusal turns that kind into words. They differ in source and strictness: one reads all
 * materials, the other only the sale goods in use.
 */
#include "libs/business/delivery_notes/sale_header_goods.h"

#include "common/forms/layout/header_box_panel.h"
#include "platform/db/connection.h"

namespace qorv::ordervale {

void fillFromCustomer(Connection& conn, HeaderBoxPanel& h, int customerBox, const CustomerFillBoxes& boxes)
{
    const QString code = h.tag(customerBox).trimmed();
    if (code.isEmpty())
        return;
    // The left joins keep a customer who has no salesman or department, or whose code matches
    // none.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT c.CusCode, c.CusName, c.DeptCode, d.DeptName, c.PersonCode, p.PersonName, c.desaddress, "
                       "c.ContactPerson, c.ContactType FROM Gy_Customer c LEFT JOIN Gy_Person p ON p.PersonCode = "
                       "c.PersonCode LEFT JOIN Gy_Department d ON d.DeptCode = c.DeptCode WHERE c.CusCode = ?"),
        {code}, 1);
    if (rs.isEmpty())
        return;
    const Row c = rs.first();
    const auto put = [&](int box, const char* text, const char* tag) {
        h.setText(box, c.string(text).trimmed());
        if (tag)
            h.setTag(box, c.string(tag).trimmed());
    };
    // Only the shown text decides whether a box is empty. A box that keeps its text keeps its tag
    // too, and a filled one gets both where a tag is named, so name and code stay a pair.
    const auto fillEmpty = [&](int box, const char* text, const char* tag) {
        if (box >= 0 && h.hasBox(box) && h.text(box).trimmed().isEmpty())
            put(box, text, tag);
    };
    fillEmpty(boxes.dept, "DeptName", "DeptCode");
    fillEmpty(boxes.person, "PersonName", "PersonCode");
    fillEmpty(boxes.address, "desaddress", nullptr);
    fillEmpty(boxes.contact, "ContactPerson", nullptr);
    fillEmpty(boxes.phone, "ContactType", nullptr);
    if (boxes.finalCustomer >= 0 && h.hasBox(boxes.finalCustomer))
        put(boxes.finalCustomer, "CusName", "CusCode");
}

SaleGoods findSaleGoods(Connection& conn, const QString& typed)
{
    // Every goods of the code or name, so that goods not for sale are told apart from unknown
    // ones; goods in use and for sale first, of those the ones the sale goods mark as default
    // (DefaultFlag of xs_v_Material).
    SaleGoods g;
    // One row is kept, so the sort order makes the choice. Goods in use but not for sale come
    // before stopped goods that are for sale, and the unit code settles which default unit is
    // taken if there are several.
    g.rows = conn.query(
        QStringLiteral("SELECT m.MNumber AS Mnumber, m.MName, m.model, m.primaryunitname, m.issale, "
                       "m.stopflag AS StopFlag, m.consultprice AS ConsultPrice, m.cess, m.consultcost, "
                       "u.AssiUnitName AS Assiunitname, u.AssiUnitCode AS Assiunitcode, u.ConverRate1, u.ConverRate2 "
                       "FROM Gy_Material m LEFT JOIN xs_v_Material v ON v.Mnumber = m.MNumber "
                       "LEFT JOIN Gy_UnitConver u ON u.mnumber = m.MNumber AND u.DefaultFlag = 1 "
                       "WHERE m.MNumber = ? OR m.MName = ? "
                       "ORDER BY m.stopflag, CASE WHEN m.issale = 1 THEN 0 ELSE 1 END, "
                       "CASE WHEN v.DefaultFlag = 1 THEN 0 ELSE 1 END, m.MNumber, u.AssiUnitCode"),
        {typed, typed}, 1);
    // The kind is still Unknown here, its initial value.
    if (g.rows.isEmpty())
        return g;
    const Row m = g.row();
    // Anything but issale 1 is refused here, whereas findDeliveryGoods refuses only a stored 0.
    g.kind = m.toInt("issale") != 1 || m.toInt("StopFlag") == 1 ? SaleGoods::NotForSale : SaleGoods::Found;
    return g;
}

SaleGoods findDeliveryGoods(Connection& conn, const QString& typed)
{
    const QString goods =
        QStringLiteral("SELECT Mnumber, MName, model, primaryunitname, issale, StopFlag, ConsultPrice "
                       "FROM xs_v_Material WHERE StopFlag = 0 %1AND (Mnumber = ? OR MName = ?) "
                       "ORDER BY Mnumber");
    SaleGoods g;
    // The first pass accepts default goods only; the second drops that condition and runs only if
    // the first found nothing. If A1 and a default B1 share the typed name, B1 is taken although
    // A1 sorts first.
    g.rows = conn.query(goods.arg(QStringLiteral("AND DefaultFlag = 1 ")), {typed, typed}, 1);
    if (g.rows.isEmpty())
        g.rows = conn.query(goods.arg(QString()), {typed, typed}, 1);
    if (g.rows.isEmpty())
        return g;
    const Row m = g.row();
    // The null test comes first, so that a missing flag cannot be read as 0 and refuse the goods.
    const bool notForSale = !m.isNull("issale") && m.toInt("issale") == 0;
    const bool stopped = !m.isNull("StopFlag") && m.toInt("StopFlag") == 1;
    g.kind = notForSale || stopped ? SaleGoods::NotForSale : SaleGoods::Found;
    return g;
}

QString saleGoodsRefusal(SaleGoods::Kind kind)
{
    switch (kind) {
    case SaleGoods::Found: return {};
    case SaleGoods::Unknown: return QStringLiteral("此货物编码不存在!");
    case SaleGoods::NotForSale: return QStringLiteral("此货物不具销售属性或被停用!");
    }
    // Covers a value outside the three kinds. The switch has no default label, so a compiler that
    // checks enum switches can report a kind added later.
    return {};
}

}   // namespace qorv::ordervale
