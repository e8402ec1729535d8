#pragma once
// An account set made from the template, made again as an older build left it: one grid column
// of a list, one index and one view's newer statement missing, and the older template version
// recorded. The upgrade (database/account/account_upgrade.h) brings each back: the row at any
// login, the index and the view only at a login that may change the schema.
//
//   qorv::test::OlderAccountSet::lower(ownerConnection);   // as the account set's owner
//   ... a login ...
//   QVERIFY(qorv::test::OlderAccountSet::hasGridColumn(c));
//   QCOMPARE(qorv::test::OlderAccountSet::viewIsCurrent(c), true);

#include "database/account/account_template.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace qorv::test {

struct OlderAccountSet
{
    // The material issue's lines once gave the purpose's code as its name.
    static QString view() { return QStringLiteral("Kf_V_MateOut"); }
    // A delivery note is found by its number through an index older templates lacked.
    static QString indexedTable() { return QStringLiteral("Xs_ConsignBillMain"); }
    static QString indexedColumn() { return QStringLiteral("ConsignCode"); }
    static QString index() { return QStringLiteral("ix_xs_consignbillmain_consigncode"); }

    // Again on a set made older before (a race's next round) it leaves what is older as it is.
    static void lower(Connection& owner)
    {
        owner.exec(QStringLiteral("DELETE FROM xt_grid WHERE ") + gridColumnWhere());
        const QString now = storedViewSql(owner);
        QString old = now;
        old.replace(QStringLiteral("COALESCE(iu.IssueUseName, h.IssueUse) AS IssueUseName"),
                    QStringLiteral("h.IssueUse AS IssueUseName"));
        old.replace(QStringLiteral(" LEFT JOIN KF_IssueUse iu ON iu.IssueUse = h.IssueUse"), QString());
        if (old != now) {
            dropObject(owner, view());
            createView(owner, view(), old);
        }
        if (viewIsCurrent(owner))
            throw DbError(DbError::Other, QStringLiteral("the view's statement is not the one the fixture knows"));
        // The index gone and not recorded with its table.
        owner.exec(QStringLiteral("DROP INDEX IF EXISTS ") + index());
        const RecordSet rs = owner.query(
            QStringLiteral("SELECT definition FROM qorv_schema WHERE lower(name) = lower(?) AND kind = 'table'"),
            {indexedTable()});
        QJsonObject older = Table::fromJson(rs.first().string(0)).toJson();
        QJsonArray indexes;
        for (const QJsonValue& v : older.value(QStringLiteral("indexes")).toArray())
            if (v.toObject().value(QStringLiteral("columns")).toArray() != QJsonArray {indexedColumn()})
                indexes.append(v);
        older.insert(QStringLiteral("indexes"), indexes);
        owner.exec(
            QStringLiteral("UPDATE qorv_schema SET definition = ? WHERE lower(name) = lower(?) AND kind = 'table'"),
            {QString::fromUtf8(QJsonDocument(older).toJson(QJsonDocument::Compact)), indexedTable()});
        owner.exec(QStringLiteral("DELETE FROM qorv_template"));
        owner.exec(QStringLiteral("INSERT INTO qorv_template (TemplateVersion) VALUES (?)"),
                   {account::kTemplateVersion - 1});
    }

    static bool hasGridColumn(Connection& c)
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_grid WHERE ") + gridColumnWhere()).toInt() == 1;
    }

    static bool hasIndex(Connection& c)
    {
        return c.isPostgres()
            ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?"), {index()}).toInt() == 1
            : c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                       {index()})
                    .toInt()
                == 1;
    }

    // Whether the view holds the template's statement now.
    static bool viewIsCurrent(Connection& c)
    {
        for (const account::TemplateModule& m : account::templateModules())
            if (m.views)
                for (const account::ViewDef& v : m.views())
                    if (v.name.compare(view(), Qt::CaseInsensitive) == 0)
                        return storedViewSql(c) == v.sql;
        return false;
    }

private:
    static QString gridColumnWhere() { return QStringLiteral("Grid_Code = 'Kf_StockInList' AND ColIndex = '031'"); }

    static QString storedViewSql(Connection& c)
    {
        for (const CatalogueEntry& e : catalogue(c))
            if (e.name.compare(view(), Qt::CaseInsensitive) == 0)
                return viewSql(e);
        return {};
    }
};

}   // namespace qorv::test
