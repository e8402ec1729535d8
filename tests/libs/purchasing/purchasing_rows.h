// Rows the purchasing tests stand on: warehouse 01, the suppliers S1 and S2, purchasable
// materials in their purchase classes, and the library's frame as a started library has it.
#pragma once

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QTest>
#include <QVector>

#include <memory>

namespace qorv::test {

// The classes named in `materials` must be stored already.
inline void addPurchasingRows(Connection& c, const QVector<QPair<const char*, const char*>>& materials)
{
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', ?)", {QStringLiteral("一号仓库")});
    c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?), ('S2', ?)",
           {QStringLiteral("纸业供应商"), QStringLiteral("油墨供应商")});
    for (const auto& [m, sort] : materials)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, purunitname, ispurchase, stopflag, purinvcon1, "
               "purinvcon2, speakquan, pursortcode) VALUES (?, ?, '787*1092', ?, 1, 0, 1, 1, 0, ?)",
               {QString::fromLatin1(m), QStringLiteral("纸") + QString::fromLatin1(m), QStringLiteral("令"),
                QString::fromLatin1(sort)});
}

// Buyvale's frame started on the saved login, lists capped at 1000 lines.
inline std::unique_ptr<LibraryFrame> startedBuyvale()
{
    auto frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Buyvale));
    QString error;
    if (!frame->InitLibrary(&error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    frame->login().RecCountOption = 1000;
    return frame;
}

}   // namespace qorv::test
