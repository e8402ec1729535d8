// Pictures of a form through a binary column and back, on either engine:
// bytes in memory only, failures reported as the forms report them.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "common/forms/picture/picture_routines.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/installation.h"

using namespace qorv;

namespace {

QImage sample()
{
    QImage img(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 30, y * 40, (x + y) * 10));
    return img;
}

// The files of the folders a copy of the old routines wrote into.
QStringList filesAround()
{
    QStringList all;
    for (const QString& dir : {QDir::currentPath(), qEnvironmentVariable("QORV_PROGRAM_DIR")})
        if (!dir.isEmpty())
            all += QDir(dir).entryList(QDir::Files, QDir::Name);
    return all;
}

}   // namespace

class TstPictureRoutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<LibraryFrame> frame;

    QVariant stored(int id)
    {
        return conn->query(QStringLiteral("SELECT pic FROM tst_pic WHERE id = ?"), {id}).first().value("pic");
    }

private slots:
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        const QString db = inst->createAccountSet(QStringLiteral("DBPIC"));
        conn = std::make_unique<Connection>(inst->openAsSuite(db));
        createTable(*conn, Table("tst_pic").integer("id").binary("pic"));
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
    }

    void cleanupTestCase()
    {
        frame.reset();
        conn.reset();
        inst.reset();
    }

    // A label's picture goes into the column and comes back pixel for pixel,
    // for the screen; no file is written on the way.
    void roundTrip()
    {
        const QStringList before = filesAround();
        QLabel source;
        source.setPixmap(QPixmap::fromImage(sample()));
        QVariant field;
        PictureToField(&source, field);
        conn->exec(QStringLiteral("INSERT INTO tst_pic (id, pic) VALUES (1, ?)"), {field});

        QLabel shown;
        QVERIFY(FieldToPicture(*frame, stored(1), &shown));
        QCOMPARE(shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), sample());
        QCOMPARE(filesAround(), before);
    }

    // An empty control stores empty bytes, not null; an empty or null field
    // leaves the control's picture as it is, without a message.
    void emptyAndNull()
    {
        QLabel empty;
        QVariant field;
        PictureToField(&empty, field);
        conn->exec(QStringLiteral("INSERT INTO tst_pic (id, pic) VALUES (2, ?), (3, NULL)"), {field});
        QVERIFY(!stored(2).isNull());
        QCOMPARE(stored(2).toByteArray().size(), 0);

        QLabel shown;
        shown.setPixmap(QPixmap::fromImage(sample()));
        QVERIFY(!FieldToPicture(*frame, stored(2), &shown));
        QVERIFY(!FieldToPicture(*frame, stored(3), &shown));
        QCOMPARE(shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), sample());
    }

    // Bytes that are no picture: the library's message, the picture kept.
    void notAPicture()
    {
        QLabel shown;
        shown.setPixmap(QPixmap::fromImage(sample()));
        TestDialogScript script;
        script.message({});
        QVERIFY(!FieldToPicture(*frame, QVariant(QByteArray("no picture")), &shown));
        QCOMPARE(script.log().first().title, QStringLiteral("业务管理"));
        QCOMPARE(script.log().first().text, QStringLiteral("481 图片无效"));
        QCOMPARE(script.log().first().icon, 1);
        QCOMPARE(shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), sample());
    }
};

QTEST_MAIN(TstPictureRoutines)
#include "tst_picture_routines.moc"
