/*
 * Inserts rows with plain SQL, without going through the stock store's save or audit. addDocument
 * takes its lines as DocLine values and sends the optional ones through orNull, so empty text and
 * zero reach the tables as NULL.
 */
#pragma once
// Rows the stock tests need: warehouses, materials and stock documents written as the
// document forms write them.
#include "platform/db/connection.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv::test {

inline void addWarehouse(Connection &c, const QString &code)
{
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)", {code, QStringLiteral("仓库") + code});
}

inline void addMaterial(Connection &c, const QString &code, int isGrade = 0)
{
    c.exec("INSERT INTO Gy_Material (MNumber, MName, IsGrade) VALUES (?, ?, ?)", {code, QStringLiteral("物料") + code, isGrade});
}

struct DocLine {
    DocLine() = default;
    // Grade, auxiliary unit and auxiliary quantity are not parameters; a test sets them on the
    // line afterwards.
    DocLine(const QString &m, double r = 0, double i = 0, const QString &a = QString(), const QString &b = QString())
        : material(m), receipt(r), issue(i), area(a), batch(b)
    {
    }
    QString material;
    double receipt = 0;          // FactReceiptQuan, 0 = NULL
    double issue = 0;            // FactIssueQuan, 0 = NULL
    QString area, batch, grade, assiUnit;   // empty = NULL
    double assiReceipt = 0;
};

inline QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// A quantity of exactly 0 cannot be stored as a number through this helper.
inline QVariant orNull(double d) { return d == 0 ? QVariant() : QVariant(d); }

// A saved, unaudited stock document with its lines numbered from 1.
inline void addDocument(Connection &c, qint64 id, const QString &billCode, const QString &warehouse,
                        const QVector<DocLine> &lines, const QString &project = QString())
{
    Transaction tx(c);
    // InOutFlag comes from comparing the codes as text: "1203" sorts before "1204" and gives 1,
    // while "1204" and "1206" give 0. The empty KFChecker is what leaves the document unaudited.
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, PrjCode, KFChecker) "
           "VALUES (?, ?, ?, ?, ?, ?, '')",
           {id, billCode, QStringLiteral("N%1").arg(id), warehouse, billCode < QLatin1String("1204") ? 1 : 0,
            orNull(project)});
    int n = 0;
    // Lines keep the order of the vector; ++n gives the first one number 1.
    for (const DocLine &l : lines)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, MArea, BatchNum, GradeCode, AssiUnitCode, "
               "FactReceiptQuan, FactIssueQuan, AssiReceiptQuan) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {id, ++n, l.material, orNull(l.area), orNull(l.batch), orNull(l.grade), orNull(l.assiUnit),
                orNull(l.receipt), orNull(l.issue), orNull(l.assiReceipt)});
    tx.commit();
}

} // namespace qorv::test
