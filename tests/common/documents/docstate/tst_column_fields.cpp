// The table of a struct's columns: a row read into the struct by it (every field, or only the
// columns the row has) and the values a save binds from it, in the table's order.
#include "common/documents/docstate/column_fields.h"
#include "platform/db/db_error.h"

#include <QtTest>

using namespace qorv;

namespace {

struct Sample
{
    QString name;
    double amount = 0;
    int mode = 0;
    bool urgent = false;
    QDate day;
    QByteArray picture;
};

const ColumnFields<Sample>& sampleFields()
{
    using S = Sample;
    static const ColumnFields<S> fields = {{"mc", &S::name},   {"je", &S::amount}, {"fs", &S::mode},
                                           {"jj", &S::urgent}, {"rq", &S::day},    {"tp", &S::picture}};
    return fields;
}

const QStringList kColumns = {"mc", "je", "fs", "jj", "rq", "tp"};

// A text kept as stored beside a trimmed one, and a whole number beyond what a double holds.
struct Note
{
    QString code;
    QString remark;
    qint64 id = 0;
};

// The same table twice: the remark named as stored in its entry, and the code named trimmed in a
// table whose texts are read as stored.
const ColumnFields<Note>& noteFields()
{
    using N = Note;
    static const ColumnFields<N> fields = {{"bm", &N::code}, {"bz", &N::remark, ColumnText::AsStored}, {"id", &N::id}};
    return fields;
}

const ColumnFields<Note>& storedNoteFields()
{
    using N = Note;
    static const ColumnFields<N> fields =
        ColumnFields<N> {{"bm", &N::code, ColumnText::Trimmed}, {"bz", &N::remark}, {"id", &N::id}}.withTexts(
            ColumnText::AsStored);
    return fields;
}

}   // namespace

class TstColumnFields : public QObject
{
    Q_OBJECT

private slots:
    // Each kind of member as Row's typed reads give it; a NULL reads as the empty value.
    void readsEveryField_data()
    {
        QTest::addColumn<QVariantList>("cells");
        // The members read: name, amount, mode, urgent, day, picture.
        QTest::addColumn<QVariantList>("read");
        QTest::newRow("values")
            << QVariantList {QStringLiteral("  印件 "), 12.5, 2, 1, QStringLiteral("2024-05-01 00:00:00"),
                             QByteArray("BM")}
            << QVariantList {QStringLiteral("印件"), 12.5, 2, true, QDate(2024, 5, 1), QByteArray("BM")};
        QTest::newRow("nulls") << QVariantList(6) << QVariantList {QString(), 0.0, 0, false, QDate(), QByteArray()};
    }
    void readsEveryField()
    {
        QFETCH(QVariantList, cells);
        const RecordSet rows(kColumns, {cells});
        Sample s;
        s.amount = 7;
        sampleFields().read(rows.row(0), s);
        QTEST((QVariantList {s.name, s.amount, s.mode, s.urgent, s.day, s.picture}), "read");
    }

    // read() wants every column; readPresent() reads those the row has and leaves the others.
    void missingColumns()
    {
        const RecordSet rows(QStringList {"MC", "fs"}, {{QStringLiteral("封面 "), 3}});
        Sample s;
        s.amount = 7;
        s.urgent = true;
        QVERIFY_THROWS_EXCEPTION(DbError, sampleFields().read(rows.row(0), s));
        Sample p;
        p.amount = 7;
        p.urgent = true;
        sampleFields().readPresent(rows.row(0), p);
        QCOMPARE(p.name, QStringLiteral("封面"));
        QCOMPARE(p.mode, 3);
        QCOMPARE(p.amount, 7.0);
        QVERIFY(p.urgent);
        QVERIFY(p.picture.isEmpty());
    }

    // What a save binds: texts trimmed, flags 1 or 0, empty bytes NULL, in the table's order.
    void valuesInTheTablesOrder()
    {
        QCOMPARE(sampleFields().columns(), kColumns);
        Sample s {QStringLiteral(" 内页  "), 4.25, 1, true, QDate(2024, 6, 30), QByteArray()};
        QVariantList v = sampleFields().values(s);
        QCOMPARE(v.size(), kColumns.size());
        QCOMPARE(v.at(0), QVariant(QStringLiteral("内页")));
        QCOMPARE(v.at(1), QVariant(4.25));
        QCOMPARE(v.at(2), QVariant(1));
        QCOMPARE(v.at(3).typeId(), QMetaType::Int);
        QCOMPARE(v.at(3).toInt(), 1);
        QCOMPARE(v.at(4), QVariant(QDate(2024, 6, 30)));
        QVERIFY(v.at(5).isNull());
        QCOMPARE(v.at(5).typeId(), QMetaType::QByteArray);
        s.urgent = false;
        s.picture = QByteArray("BM\0\1", 4);
        v = sampleFields().values(s);
        QCOMPARE(v.at(3), QVariant(0));
        QCOMPARE(v.at(5), QVariant(QByteArray("BM\0\1", 4)));
    }

    // A text marked as stored keeps its blanks both ways; the others are trimmed; a whole number
    // of 64 bits reads and binds exactly.
    void asStoredTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<qint64>("id");
        QTest::newRow("blanks around") << QStringLiteral(" A01 ") << QStringLiteral("  备注  ") << qint64(7);
        QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("   ") << qint64(0);
        QTest::newRow("tab and line") << QStringLiteral("\tB2") << QStringLiteral("第一行\r\n") << qint64(-3);
        QTest::newRow("beyond a double") << QStringLiteral("C3") << QString() << qint64(9007199254740993LL);
    }
    void asStoredTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, remark);
        QFETCH(qint64, id);
        const RecordSet rows(QStringList {"bm", "bz", "id"}, {{code, remark, id}});
        for (const ColumnFields<Note>* fields : {&noteFields(), &storedNoteFields()}) {
            Note n;
            fields->read(rows.row(0), n);
            QCOMPARE(n.code, code.trimmed());
            QCOMPARE(n.remark, remark);
            QCOMPARE(n.id, id);
            const QVariantList v = fields->values(Note {code, remark, id});
            QCOMPARE(v.at(0).toString(), code.trimmed());
            QCOMPARE(v.at(1).toString(), remark);
            QCOMPARE(v.at(2).toLongLong(), id);
        }
    }
};

QTEST_GUILESS_MAIN(TstColumnFields)
#include "tst_column_fields.moc"
