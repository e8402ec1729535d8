#include "platform/security/password_hash.h"
#include "platform/security/random_secret.h"

#include <QRegularExpression>
#include <QSet>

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
        QTest::newRow("plain") << "admin"
                               << "Admin";
        QTest::newRow("chinese and blanks") << " 密码 abc "
                                            << "密码 abc";
        QTest::newRow("empty") << ""
                               << " ";
    }

    void hashRoundTrip()
    {
        QFETCH(QString, password);
        QFETCH(QString, nearMiss);
        const QString a = hashPassword(password);
        const QString b = hashPassword(password);
        QVERIFY(isPasswordHash(a));
        QVERIFY(a != b);   // fresh salt each time
        QVERIFY(verifyPassword(a, password));
        QVERIFY(verifyPassword(b, password));
        QVERIFY(!verifyPassword(a, nearMiss));
        QVERIFY(!verifyPassword(a, password + "x"));
    }

    // A remembered match never lets another candidate or another stored hash through:
    // each is asked before and after the right pair was remembered.
    void rememberedVerification()
    {
        const QString stored = hashPassword("Secret-1");
        const QString changed = hashPassword("New-2");
        for (int round = 0; round < 2; ++round) {
            QVERIFY(verifyPasswordRemembered(stored, "Secret-1"));
            QVERIFY(!verifyPasswordRemembered(stored, "secret-1"));
            QVERIFY(!verifyPasswordRemembered(stored, "Secret-1 "));
            QVERIFY(!verifyPasswordRemembered(stored, QString()));
            QVERIFY(!verifyPasswordRemembered(changed, "Secret-1"));
            QVERIFY(!verifyPasswordRemembered("$argon2id$garbage", "Secret-1"));
        }
        QVERIFY(verifyPasswordRemembered(changed, "New-2"));
        QVERIFY(verifyPasswordRemembered(stored, "Secret-1"));   // both pairs are kept
    }

    void olderStoredForms()
    {
        // The numeric digest and empty values are not hashes and never verify here.
        for (const QString& stored : {QString(), QStringLiteral("320068329966"), QStringLiteral("$argon2id$garbage")}) {
            QVERIFY(!verifyPassword(stored, "abc"));
        }
        QVERIFY(!isPasswordHash("320068329966"));
        QVERIFY(!isPasswordHash(""));
    }

    // Random tokens and passwords: the length asked for, only their alphabet, a new one
    // every time; the digest is SHA-256 of the UTF-8 text.
    void randomSecrets()
    {
        const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
        const QRegularExpression word(QStringLiteral("^[A-Za-z0-9]{24}$"));
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString token = randomSecret(32);
            const QString password = randomPassword(24);
            QVERIFY2(hex.match(token).hasMatch(), qPrintable(token));
            QVERIFY2(word.match(password).hasMatch(), qPrintable(password));
            seen << token << password;
        }
        QCOMPARE(seen.size(), 100);
        QCOMPARE(secretDigest("abc"),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(secretDigest(QStringLiteral("张")), secretDigest(QString::fromUtf8("\xe5\xbc\xa0")));
        QVERIFY(secretDigest("abc") != secretDigest("abd"));
    }
};

QTEST_GUILESS_MAIN(TstSecurity)
#include "tst_security.moc"
