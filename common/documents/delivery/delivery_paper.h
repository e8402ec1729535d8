#pragma once

// What the delivery papers print of a stored delivery note, read from the note, its customer,
// its lines' materials, the sales order of its first line's work order and the works' name and
// telephone (GY_CompanyInfo); the papers themselves are printed by the shipping windows
// (common/windows/shipping/delivery_papers.h).
//
//   if (const std::optional<qorv::DeliveryPaper> p = qorv::deliveryPaper(conn, noteId)) ...

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

struct DeliveryPaperLine
{
    QString workOrder, name, model, unit, remark;
    double quantity = 0;
    double price = 0;
    double amount = 0;
};

// What the papers print of a note.
struct DeliveryPaper
{
    QString number, customer, address, contact, telephone, sender, maker, remark;
    QString orderNumber;   // the sales order of the first line's work order
    QDate date, makeDate;
    QString company, companyPhone;   // GY_CompanyInfo
    QVector<DeliveryPaperLine> lines;
};

// The works' name and telephone (GY_CompanyInfo) on `paper`.
void fillCompany(Connection& conn, DeliveryPaper& paper);

// The stored note `id` as the papers print it; none when it is not stored.
std::optional<DeliveryPaper> deliveryPaper(Connection& conn, qint64 id);

}   // namespace qorv
