// Where the server's objects an earlier build made and this one does not make go: a function by
// what the install makes (its drop of unmade functions), anything else from the one list,
// retiredServerObjects(). Read from the server's statements as the build holds them (every file
// of the folder's resource): an object a file drops "IF EXISTS" is one the files make again (a
// trigger dropped and made anew, a function whose result type changed), and what the list names
// no file makes. No database.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include "database/server/server_sql.h"
#include "database/server/session_functions.h"

using namespace qorv;

namespace {

// Every statement text of the folder's resource, its comments taken out, by file.
QMap<QString, QString> serverSqlTexts()
{
    server::serverSqlResources();
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    QMap<QString, QString> texts;
    QDirIterator it(QStringLiteral(":/database/server"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            texts.insert(it.filePath(), QString::fromUtf8(f.readAll()).remove(comment));
    }
    return texts;
}

// The objects the texts name after `pattern` (its groups: the kind, then the name), as
// "kind name" in lower case, each with the files that name it.
QMap<QString, QStringList> objects(const QMap<QString, QString>& texts, const QString& pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QStringList> found;
    for (auto t = texts.begin(); t != texts.end(); ++t)
        for (const QRegularExpressionMatch& m : re.globalMatch(t.value()))
            found[(m.captured(1) + QLatin1Char(' ') + m.captured(2)).toLower()] << t.key();
    return found;
}

const QString kKinds = QStringLiteral("(TABLE|VIEW|TRIGGER|FUNCTION|INDEX)");

QMap<QString, QStringList> dropped(const QMap<QString, QString>& texts)
{
    return objects(texts, QStringLiteral("\\bDROP\\s+%1\\s+IF\\s+EXISTS\\s+([\\w.]+)").arg(kKinds));
}

QMap<QString, QStringList> made(const QMap<QString, QString>& texts)
{
    return objects(texts,
                   QStringLiteral("\\bCREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:UNIQUE\\s+|CONSTRAINT\\s+)?%1\\s+"
                                  "(?:IF\\s+NOT\\s+EXISTS\\s+)?([\\w.]+)")
                       .arg(kKinds));
}

}   // namespace

class TstRetiredObjects : public QObject
{
    Q_OBJECT

    QMap<QString, QString> texts_;

private slots:
    void initTestCase()
    {
        texts_ = serverSqlTexts();
        QVERIFY(texts_.size() > 10);
        QVERIFY(made(texts_).contains(QStringLiteral("trigger xt_stock_mark")));
        QVERIFY(dropped(texts_).contains(QStringLiteral("trigger xt_stock_mark")));
    }

    // A file drops "IF EXISTS" only what the files make again or what the list names; the list
    // names no function (those go by what the install makes) and nothing the files make.
    void retiredObjectsStandInTheList()
    {
        QSet<QString> listed;
        for (const server::RetiredServerObject& o : server::retiredServerObjects()) {
            QVERIFY2(o.kind == QLatin1String("TABLE") || o.kind == QLatin1String("VIEW"), qPrintable(o.kind));
            listed << (o.kind + QLatin1Char(' ') + o.name).toLower();
        }
        const QMap<QString, QStringList> makes = made(texts_);
        QStringList unlisted, remade;
        const QMap<QString, QStringList> drops = dropped(texts_);
        for (auto d = drops.begin(); d != drops.end(); ++d)
            if (!makes.contains(d.key()) && !listed.contains(d.key()))
                unlisted << d.key() + QStringLiteral(" (") + d.value().join(QStringLiteral(", ")) + QLatin1Char(')');
        for (const QString& l : listed)
            if (makes.contains(l))
                remade << l;
        QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QLatin1Char('\n'))));
        QVERIFY2(remade.isEmpty(), qPrintable(remade.join(QLatin1Char('\n'))));
    }

    // What the list names is dropped by the install from the list alone, not by a file beside it.
    void noFileDropsWhatTheListNames()
    {
        const QMap<QString, QStringList> drops = dropped(texts_);
        QStringList twice;
        for (const server::RetiredServerObject& o : server::retiredServerObjects()) {
            const QString key = (o.kind + QLatin1Char(' ') + o.name).toLower();
            if (drops.contains(key))
                twice << key + QStringLiteral(" (") + drops.value(key).join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstRetiredObjects)
#include "tst_retired_objects.moc"
