#include "shell/data/shell_rows.h"

#include "platform/db/engine_sql.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qorv::shell {

std::optional<qint16> periodOf(Connection& conn, const QDate& day)
{
    const RecordSet periods =
        conn.query(QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? ORDER BY KjYear, Period"),
                   {day, day}, 1);
    if (periods.isEmpty())
        return std::nullopt;
    return qint16(periods.first().toInt(QStringLiteral("Period")));
}

bool roleHoldsFunction(Connection& conn, const QString& functionKey, const QString& roleCode)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_RoleFunction WHERE FunctionCode = ? AND RoleCode = ?"),
                       {functionKey, roleCode})
               .toInt()
        > 0;
}

std::optional<QString> functionLogText(Connection& conn, const QString& functionKey)
{
    const RecordSet rows = conn.query(QStringLiteral("SELECT gnms FROM Xt_xtgnb WHERE gnsy = ?"), {functionKey}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().string(QStringLiteral("gnms")).trimmed();
}

void writeUsageLog(Connection& conn, const UsageLogRow& row)
{
    Transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO System_Log (GeginDate, userid, WorkstationName, WorkList, SystemName, "
                             "NetUserName, State) VALUES (")
                  + conn.sqlNow() + QStringLiteral(", ?, ?, ?, ?, ?, ?)"),
              {row.operatorCode, row.workstation, row.workList, row.systemName, row.netUserName, row.state});
    tx.commit();
}

std::optional<CompanyTitle> companyTitle(Connection& conn)
{
    const RecordSet rows = conn.query(QStringLiteral("SELECT CoName, dwxtxs, comlog FROM GY_CompanyInfo"), {}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    const Row r = rows.first();
    return CompanyTitle {r.string(QStringLiteral("CoName")).trimmed(), r.string(QStringLiteral("dwxtxs")).trimmed(),
                         r.bytes(QStringLiteral("comlog"))};
}

void setLedgerCardOption(Connection& conn, bool on)
{
    withRetry(conn, [&] {
        Transaction tx(conn);
        conn.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = ? AND ItemCode = ?"),
                  {on ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("Cwzz"), QStringLiteral("cwglifkp")});
        tx.commit();
    });
}

RecordSet companyExtras(Connection& conn, const QString& companyName)
{
    return conn.query(QStringLiteral("SELECT dwxtxs, zh, khh, comlog FROM GY_CompanyInfo WHERE CoName = ?"),
                      {companyName}, 1);
}

void replaceCompanyInfo(Connection& conn, const QString& companyName,
                        const QVector<std::pair<QString, QVariant>>& values)
{
    // On a server the operators' logins only read the table: the server's function writes the
    // window's columns as below (options_guards.h), the logo apart as bytes.
    if (rightsWrittenByServer(conn)) {
        QJsonObject texts;
        QVariant logo;
        for (const auto& [column, value] : values) {
            if (column.compare(QLatin1String("comlog"), Qt::CaseInsensitive) == 0)
                logo = value;
            else
                texts.insert(column, value.isNull() ? QJsonValue() : QJsonValue(value.toString()));
        }
        conn.exec(QStringLiteral("SELECT xt_save_company_info(?, ?, ?)"),
                  {companyName, QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)),
                   logo.isValid() ? logo : QVariant(QMetaType(QMetaType::QByteArray))});
        return;
    }
    // The row is replaced by one row that keeps every column of the row held before (qsqj and
    // whatever else other programs store there).
    const RecordSet before = conn.query(QStringLiteral("SELECT * FROM GY_CompanyInfo"));
    QStringList columns;
    QVariantList row;
    if (!before.isEmpty()) {
        int keep = 0;
        for (int i = 0; i < before.count(); ++i) {
            if (before.row(i).string(QStringLiteral("CoName")).trimmed() == companyName) {
                keep = i;
                break;
            }
        }
        columns = before.columns();
        for (const QVariant& v : before.rawRow(keep))
            row.append(v);
    }
    for (const auto& [column, value] : values) {
        bool held = false;
        for (int i = 0; i < columns.size() && !held; ++i) {
            if (columns[i].compare(column, Qt::CaseInsensitive) == 0) {
                row[i] = value;
                held = true;
            }
        }
        if (!held) {
            columns.append(column);
            row.append(value);
        }
    }
    conn.exec(QStringLiteral("DELETE FROM GY_CompanyInfo"));
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    conn.exec(QStringLiteral("INSERT INTO GY_CompanyInfo (") + columns.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
              row);
}

}   // namespace qorv::shell
