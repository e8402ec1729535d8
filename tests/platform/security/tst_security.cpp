#include "platform/security/password_hash.h"

#include <QtTest>

using namespace qorv;

class TstSecurity : public QObject
{
    Q_OBJECT

private slots:
    void hashRoundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("nearMiss");
        QTest::newRow("plain") << "admin" << "Admin";
        QTest::newRow("chinese and blanks") << " 密码 abc " << "密码 abc";
        QTest::newRow("empty") << "" << " ";
    }

    void hashRoundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, nearMiss);
        const QString a = hashPassword(password);
        const QString b = hashPassword(password);
        QVERIFY(isPasswordHash(a));
        QVERIFY(a != b);                                    // fresh salt each time
        QVERIFY(verifyPassword(a, password));
        QVERIFY(verifyPassword(b, password));
        QVERIFY(!verifyPassword(a, nearMiss));
        QVERIFY(!verifyPassword(a, password + "x"));
    }

    void olderStoredForms()
    {
        // The numeric digest and empty values are not hashes and never verify here.
        for (const QString &stored : {QString(), QStringLiteral("320068329966"), QStringLiteral("$argon2id$garbage")}) {
            QVERIFY(!verifyPassword(stored, "abc"));
        }
        QVERIFY(!isPasswordHash("320068329966"));
        QVERIFY(!isPasswordHash(""));
    }
};

QTEST_GUILESS_MAIN(TstSecurity)
#include "tst_security.moc"
