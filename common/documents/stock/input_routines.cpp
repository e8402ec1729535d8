/*
 * Answers small questions for entry forms, from a fixed set of key codes or by one call on the
 * caller's connection. No state is kept between calls. The bool results point opposite ways: true
 * from the key filter means the key is kept, true from the area search means nothing was found.
 */
#include "common/documents/stock/input_routines.h"

#include "platform/db/connection.h"

namespace qorv {

namespace {

bool blockedCode(int code)
{
    // A negative double-byte code is made unsigned first, since the cases below list only that
    // form: -23647 + 65536 = 41889, which is 0xA3A1.
    if (code < 0)
        code += 0x10000;
    // Parentheses (40, 41), the slash (47) and the digits (48 to 57) lie between these ranges and
    // pass.
    if ((code >= 32 && code <= 39) || (code >= 42 && code <= 46) || (code >= 58 && code <= 64))
        return true;
    switch (code) {
    case 94:
    case 96:
    case 124:
    case 126:   // ^ ` | ~
    case 165:
    case 247:   // yen and division sign
    case 0xA3A1:
    case 0xA3A3:
    case 0xA3A4:
    case 0xA3A5:   // ！ ＃ ￥ ％
    case 0xA3AA:
    case 0xA3AC:
    case 0xA3BB:
    case 0xA3BF:   // ＊ ， ； ？
    case 0xA1A2:
    case 0xA1A3:
    case 0xA1A4:   // 、 。 ·
    case 0xA1AA:
    case 0xA1AD:   // — …
        return true;
    default: return false;
    }
}

}   // namespace

bool BlockSymbolKey(int& keyCode)
{
    if (!blockedCode(keyCode))
        return true;
    keyCode = 0;
    return false;
}

bool FindGoodsArea(Connection& conn, const QString& whCode, const QString& typed, QString& areaCode, QString& areaName)
{
    // The last mark ranks: when the text is one area's code and another's name, the code match
    // sorts as 0 and is the row read.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT MArea, MAreaName FROM KF_MArea WHERE WhCode = ? AND EndFlag = 1 "
                       "AND (MArea = ? OR MAreaName = ?) ORDER BY CASE WHEN MArea = ? THEN 0 ELSE 1 END, MArea"),
        {whCode, typed, typed, typed}, 1);
    if (rs.isEmpty())
        return true;
    areaCode = rs.first().string("MArea");
    areaName = rs.first().string("MAreaName");
    return false;
}

std::optional<InOutClassName> FindInOutClassByName(Connection& conn, const QString& name)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass WHERE InOutClassName = ? "
                                  "ORDER BY InOutClassCode"),
                   {name}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return InOutClassName {rs.first().string("InOutClassCode").trimmed(),
                           rs.first().string("InOutClassName").trimmed()};
}

QString SupplierNameOf(Connection& conn, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT suppliername FROM Gy_Supplier WHERE suppliercode = ?"), {code})
        .toString()
        .trimmed();
}

void CheckWarehouseByProcedure(Connection& conn, const QString& procedure, const QString& code)
{
    // A normal return is the only sign that the warehouse passed.
    conn.callProcedure(procedure, {code});
}

}   // namespace qorv
