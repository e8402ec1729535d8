// A small window holding each control with Chinese captions, rendered
// offscreen. With QORV_SCREENSHOT_DIR set, the window and the calendar picker
// are saved there as PNG files to be looked at.

#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRawFont>

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/super_pic_ctl.h"
#include "common/forms/controls/xt_calendar.h"

using namespace qorv;

namespace {

// Draws the picture in memory and returns it as PNG bytes, so the picture control is fed encoded
// data as from a file, but the test needs no image file.
QByteArray samplePicture()
{
    QImage image(360, 240, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 360, 240);
    g.setColorAt(0, QColor(70, 130, 180));
    g.setColorAt(1, QColor(240, 200, 120));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(36);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("铜版纸 157g"));
    // Painting is ended explicitly, so the image is complete and no longer in use by the painter
    // when it is encoded.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes. It has to be open for writing before the image is
    // saved into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs on the test's behalf, but a failed QVERIFY returns from this function only: the test is
// marked as failed and the calling slot carries on.
void save(QWidget& widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
    // The grab comes before the folder is looked at, so rendering is checked on each run, even
    // when no file is wanted.
    const QPixmap shot = widget.grab();
    QVERIFY(!shot.isNull());
    if (dir.isEmpty())
        return;
    // mkpath also creates missing parent folders and succeeds when the folder exists. The file
    // type then follows from the .png suffix of the name.
    QDir().mkpath(dir);
    QVERIFY(shot.save(QDir(dir).filePath(name)));
}

}   // namespace

class TestControlsDemo : public QObject
{
    Q_OBJECT
private slots:
    void screenshot()
    {
        // The window is on the stack and owns the widgets created with new below through their
        // parents, so they are all destroyed with it.
        QWidget window;
        window.setWindowTitle(QStringLiteral("输入控件"));
        auto* layout = new QHBoxLayout(&window);

        auto* inputs = new QGroupBox(QStringLiteral("登录"), &window);
        auto* form = new QFormLayout(inputs);
        auto* server = new FTextBox(inputs);
        server->setText(QStringLiteral("本机服务器"));
        auto* password = new FTextBox(inputs);
        password->setPasswordChar(QStringLiteral("*"));
        password->setText(QStringLiteral("secret"));
        auto* date = new FTextBox(inputs);
        date->setText(QStringLiteral("2026-12-17"));
        auto* amount = new FTextBox(inputs);
        // The amount box is made numeric and limited to 10 characters before it gets its text;
        // "1234.50" has 7 and fits.
        amount->setisNumber(true);
        amount->setMaxLength(10);
        amount->setAlignment(1);
        amount->setText(QStringLiteral("1234.50"));
        auto* accountSet = new FCombo(inputs);
        accountSet->setEnabledText(false);
        accountSet->AddItem(QStringLiteral("001-华印包装有限公司"));
        accountSet->AddItem(QStringLiteral("002-测试帐套"));
        // The two combos are filled in different ways: this one is set by index, the paper one by
        // a text equal to its second entry.
        accountSet->setListIndex(0);
        auto* paper = new FCombo(inputs);
        paper->AddItem(QStringLiteral("铜版纸"), -1, QStringLiteral("TB"));
        paper->AddItem(QStringLiteral("胶版纸"), -1, QStringLiteral("JB"));
        paper->setText(QStringLiteral("胶版纸"));
        form->addRow(QStringLiteral("服务器:"), server);
        form->addRow(QStringLiteral("密码:"), password);
        form->addRow(QStringLiteral("操作日期:"), date);
        form->addRow(QStringLiteral("金额:"), amount);
        form->addRow(QStringLiteral("帐套:"), accountSet);
        form->addRow(QStringLiteral("纸张:"), paper);
        auto* shellBox = new FTextBox(inputs);
        // The other boxes keep the default look, so this one puts both looks side by side in the
        // same picture.
        shellBox->setLook(FTextBox::Look::Shell);
        shellBox->setText(QStringLiteral("登录窗口的样式"));
        form->addRow(QStringLiteral("操作员:"), shellBox);
        layout->addWidget(inputs);

        auto* pictures = new QGroupBox(QStringLiteral("物料图片"), &window);
        auto* pictureLayout = new QHBoxLayout(pictures);
        auto* view = new SuperPicCtl(pictures);
        view->setMinimumSize(300, 200);
        view->setUseQuickBar(true);
        pictureLayout->addWidget(view);
        layout->addWidget(pictures);

        window.resize(720, 280);
        window.show();
        // The size of the picture area and the mouse position below depend on the finished layout,
        // so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(view->LoadImage(samplePicture()));
        view->setZoom(150);
        // mouseMove takes a point in the coordinates of the widget it is sent to. The centre of
        // the surrounding area is therefore mapped into the view, which keeps the pointer within
        // the visible part even if the zoomed picture is larger or shifted.
        QWidget* area = view->view()->parentWidget();
        QTest::mouseMove(view->view(), view->view()->mapFrom(area, area->rect().center()));
        // The bar is waited for rather than checked once, and it has to be visible before the grab
        // below to appear in the saved picture.
        QTRY_VERIFY(view->quickBar()->isVisible());

        // The captions need a font with the Chinese characters in it.
        const QRawFont raw = QRawFont::fromFont(inputs->font(), QFontDatabase::Any);
        // A missing glyph would only be drawn as a box and the grab would still succeed. Each
        // character must therefore be found in the raw font or through the font metrics, and the
        // message names the first one that is not.
        for (const QChar c : QStringLiteral("帐套服务器操作日期物料图片"))
            QVERIFY2(raw.supportsCharacter(c) || QFontMetrics(inputs->font()).inFont(c),
                     qPrintable(QStringLiteral("no glyph for ") + c));
        save(window, QStringLiteral("controls.png"));

        // The dates are fixed values, not today's, so the calendar does not change with the day of
        // the run. It is a window of its own and is waited for separately before its grab.
        XT_calendar calendar(QStringLiteral("2005.3.8"), QDate(2026, 12, 17),
                             CalendarOptions::forBuild(CalendarBuild::Production));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        save(calendar, QStringLiteral("calendar.png"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets, fonts and grabs need before the test
// object runs.
QTEST_MAIN(TestControlsDemo)
#include "tst_controls_demo.moc"
