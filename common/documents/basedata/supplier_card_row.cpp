#include "common/documents/basedata/supplier_card_row.h"

#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/bound_values.h"

#include <QDate>

#include <optional>

namespace qorv::basedata {

QVector<QPair<QString, QVariant>> supplierCardColumns(const SupplierCard& c, bool adding)
{
    QVector<QPair<QString, QVariant>> values;
    auto text = [&c](int box) { return c.texts[box].trimmed(); };
    auto put = [&values](const char* column, const QVariant& v) { values.append({QString::fromLatin1(column), v}); };
    auto tagOrNull = [&c](int box) { return orNull(c.tags[box]); };
    // A date box that does not read as a date stores nothing.
    auto dateOrNull = [&](int box) {
        const std::optional<QDate> d = parseDateText(text(box));
        return d ? QVariant(*d) : QVariant();
    };
    // A payment or settlement way with a text stores its tag, even an empty one.
    auto wayCode = [&](int box) { return text(box).isEmpty() ? QVariant() : QVariant(c.tags[box].trimmed()); };

    put("supplierforshort", text(2));
    put("suppliersort", tagOrNull(3));
    put("areacode", tagOrNull(4));
    put("tradecode", tagOrNull(5));
    put("address", text(6));
    put("postcode", text(7));
    put("taxpayer", text(8));
    put("bank", text(9));
    put("BankAccount", text(10));
    put("relationdate", dateOrNull(11));
    put("fictperson", text(12));
    put("email", text(13));
    put("FAX", text(14));
    put("worknet", text(15));
    put("contactperson", text(16));
    put("TEl", text(17));
    put("PayCode", wayCode(18));
    put("SScode", wayCode(19));
    put("PayLimit", text(20));
    put("TransferWayCode", text(21));
    put("lastpaymentdate", dateOrNull(22));
    put("lastpaymentmoney", Val(text(23)));
    put("EnShort", text(24));
    put("EvalDate", dateOrNull(25));
    put("ServerDec", text(26));
    put("EvalGrade", text(27));
    put("ProdPower", Val(text(28)));
    // An empty highest arrears leaves a new supplier's column to the table and clears a stored one.
    if (!text(29).isEmpty())
        put("MaxArrearage", Val(text(29)));
    else if (!adding)
        put("MaxArrearage", QVariant());
    put("QualityDec", text(30));
    put("ChkDec", text(31));
    put("ProdName", text(32));
    put("Remark", text(33));
    put("BuildDate", dateOrNull(34));
    if (adding)
        put("evalflag", c.evaluated ? 1 : 0);   // a change keeps the evaluation
    put("stopflag", c.stopped ? 1 : 0);
    return values;
}

}   // namespace qorv::basedata
