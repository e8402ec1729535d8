/*
 * Builds the printed view of one stored note from several reads: the header with its customer's
 * name, the company details, the lines with their goods, and last the sales order number. The
 * header read decides whether there is a result at all. The order number comes last because its
 * lookup key is taken from the lines already read.
 */
#include "common/documents/delivery/delivery_paper.h"

#include "common/documents/accountset/account_options.h"
#include "common/documents/docstate/column_fields.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

namespace qorv {

void fillCompany(Connection& conn, DeliveryPaper& paper)
{
    if (const std::optional<CompanyContact> company = CompanyNameAndPhone(conn)) {
        paper.company = company->name;
        paper.companyPhone = company->phone;
    }
}

std::optional<DeliveryPaper> deliveryPaper(Connection& conn, qint64 id)
{
    // The left join keeps a note whose customer code matches no customer, so only an id without a
    // header row ends in no paper.
    const RecordSet head = conn.query(
        QStringLiteral("SELECT m.ConsignCode, m.ConsignDate, m.makedate, m.ConsignAddress, m.lxPerson, m.lxTyope, "
                       "m.SendPerson, m.maker, m.Remark, c.CusName FROM Xs_ConsignBillMain m "
                       "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode WHERE m.ConsignBillMainID = ?"),
        {id}, 1);
    if (head.isEmpty())
        return std::nullopt;
    using P = DeliveryPaper;
    static const ColumnFields<P> fields = {{"ConsignCode", &P::number}, {"ConsignDate", &P::date},
                                           {"makedate", &P::makeDate},  {"ConsignAddress", &P::address},
                                           {"lxPerson", &P::contact},   {"lxTyope", &P::telephone},
                                           {"SendPerson", &P::sender},  {"maker", &P::maker},
                                           {"Remark", &P::remark},      {"CusName", &P::customer}};
    DeliveryPaper p;
    fields.read(head.first(), p);
    fillCompany(conn, p);
    // The lambda reads columns by position and fills the line struct in its member order, texts
    // before numbers, which is why column 7 (remark) precedes 4 to 6. Query, indexes and struct
    // must change together.
    conn.eachRow(QStringLiteral("SELECT s.scdh, g.MName, g.model, g.saleunitname, s.quantity, s.taxUnitPrice, "
                                "s.wholeMoney, s.remark FROM Xs_ConsignBillSub s "
                                "LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode "
                                "WHERE s.ConsignBillMainID = ? ORDER BY s.ConsignBillSubID"),
                 {id}, [&](const Row& r) {
                     p.lines.append({r.string(0).trimmed(), r.string(1).trimmed(), r.string(2).trimmed(),
                                     r.string(3).trimmed(), r.string(7).trimmed(), r.toDouble(4), r.toDouble(5),
                                     r.toDouble(6)});
                 });
    if (!p.lines.isEmpty() && !p.lines.first().workOrder.isEmpty()) {
        const RecordSet order =
            conn.query(QStringLiteral("SELECT ddbh FROM YW_printGD WHERE scdh = ?"), {p.lines.first().workOrder}, 1);
        if (!order.isEmpty())
            p.orderNumber = order.first().string(0).trimmed();
    }
    return p;
}

}   // namespace qorv
