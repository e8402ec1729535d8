// The template's version rises with what it holds. An account set takes the template's new
// rows and views at login only while its stored version is below kTemplateVersion
// (upgradeAccountSet), so a table, column, view or seed row added or changed without a rise
// reaches new account sets only. kTemplateDigest records, beside the version, the digest of the
// tables' and views' definitions and of every seed row; this test fails once they differ from
// it and says what to write there after raising the version.
#include <QCryptographicHash>
#include <QtTest>

#include <algorithm>

#include "database/account/account_template.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

using namespace qorv;

namespace {

// The text of one value: a null apart from every text.
QString valueText(const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); }

// Every table and view definition of a template just built, and every row of its tables but
// the version's own (which holds when it was built), rows in a fixed order without their
// identity numbers (which follow the order in which the seeds ran, not what they hold).
QByteArray templateText(Connection& conn)
{
    QVector<CatalogueEntry> entries = catalogue(conn);
    std::sort(entries.begin(), entries.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    for (const CatalogueEntry& e : entries) {
        out << e.kind + QLatin1Char(' ') + e.name + QLatin1Char(' ') + e.definition;
        if (e.kind != QLatin1String("table")
            || e.name.compare(QLatin1String("qorv_template"), Qt::CaseInsensitive) == 0)
            continue;
        const RecordSet rows = conn.query(QStringLiteral("SELECT * FROM %1").arg(e.name));
        const QStringList columns = rows.columns();
        QVector<int> kept;
        for (int i = 0; i < columns.size(); ++i) {
            const ColumnDef* c = account::templateColumn(e.name, columns.at(i));
            if (!c || c->type != ColumnType::Identity)
                kept << i;
        }
        QStringList lines;
        for (const Row& r : rows) {
            QStringList cells;
            for (int i : kept)
                cells << valueText(r.value(i));
            lines << cells.join(QChar(0x1f));
        }
        lines.sort();
        out << lines;
    }
    return out.join(QLatin1Char('\n')).toUtf8();
}

}   // namespace

class TstTemplateVersion : public QObject
{
    Q_OBJECT

private slots:
    void digestRecordedForTheVersion()
    {
        Connection conn = Connection::openSqliteFile(QStringLiteral(":memory:"), true);
        account::TemplateOptions options;
        options.operatorPassword.clear();   // a password is stored salted: different at every build
        account::buildAccountTemplate(conn, options);
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(templateText(conn), QCryptographicHash::Sha256).toHex());

        const QString recorded = QString::fromLatin1(account::kTemplateDigest);
        const int recordedVersion = recorded.section(QLatin1Char(':'), 0, 0).toInt();
        const QString recordedDigest = recorded.section(QLatin1Char(':'), 1);
        const int version = account::kTemplateVersion;
        if (recordedVersion == version && recordedDigest == digest)
            return;
        QString what;
        if (recordedVersion == version)
            what = QStringLiteral("The template's tables, views or seed rows changed since version %1, and account "
                                  "sets of that version would never get the change. Raise kTemplateVersion to %2, "
                                  "see that upgradeAccountSet() brings what changed (account_upgrade.h), and set "
                                  "kTemplateDigest to \"%2:%3\".")
                       .arg(version)
                       .arg(version + 1)
                       .arg(digest);
        else if (recordedVersion < version)
            what = QStringLiteral("kTemplateVersion rose to %1: set kTemplateDigest to \"%1:%2\".")
                       .arg(version)
                       .arg(digest);
        else
            what = QStringLiteral("kTemplateDigest is recorded for version %1: raise kTemplateVersion to %1.")
                       .arg(recordedVersion);
        QFAIL(qPrintable(what));
    }

    // The digest reads what the template holds, and only that: the same at every build.
    void sameAtEveryBuild()
    {
        QByteArray texts[2];
        for (QByteArray& text : texts) {
            Connection conn = Connection::openSqliteFile(QStringLiteral(":memory:"), true);
            account::TemplateOptions options;
            options.operatorPassword.clear();
            account::buildAccountTemplate(conn, options);
            text = templateText(conn);
            QVERIFY(text.toLower().contains("view kf_v_mateout"));
            QVERIFY(text.contains("此领料用途不存在!"));
        }
        QVERIFY(texts[0] == texts[1]);
    }
};

QTEST_GUILESS_MAIN(TstTemplateVersion)

#include "tst_template_version.moc"
