#include "common/windows/printspec/print_spec_card.h"

#include "common/documents/printspec/print_spec_store.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/picture/picture_routines.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace qorv {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

}   // namespace

DiagramImage::DiagramImage(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);   // the picture is stretched to the area
    setCursor(Qt::PointingHandCursor);
}

void DiagramImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void DiagramImage::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);   // stretched to the area
}

DiagramFrame::DiagramFrame(const QString& caption, const QString& hint, QWidget* parent) : QGroupBox(caption, parent)
{
    resize(twipsToPixels(3000), twipsToPixels(3135));
    auto line = [this](int left, int top, int width, int height, QFrame::Shape shape) {
        auto* l = new QFrame(this);
        l->setFrameShape(shape);
        l->setGeometry(twipsRect(left, top, width, height));
    };
    // The y axis along the picture's left edge, the x axis along its bottom.
    line(90, 420, 60, 1995, QFrame::VLine);
    line(120, 2370, 2535, 60, QFrame::HLine);
    auto* y = new QLabel(QStringLiteral("↑y"), this);
    y->move(twipsToPixels(20), twipsToPixels(200));
    auto* x = new QLabel(QStringLiteral("→ x"), this);
    x->move(twipsToPixels(2580), twipsToPixels(2280));
    Hint = new QLabel(hint, this);
    Hint->setStyleSheet(QStringLiteral("color: blue"));
    Hint->setAlignment(Qt::AlignCenter);
    Hint->setGeometry(twipsRect(360, 1100, 2415, 300));
    Image = new DiagramImage(this);
    Image->setGeometry(twipsRect(360, 240, 2415, 2055));
    Image->setToolTip(hint);
    Upper = new QLabel(this);
    Upper->setGeometry(twipsRect(480, 2505, 2440, 240));
    Lower = new QLabel(this);
    Lower->setGeometry(twipsRect(480, 2745, 1800, 240));
    DeleteButton = new QPushButton(QStringLiteral("删图"), this);
    DeleteButton->setGeometry(twipsRect(2340, 2745, 600, 330));
    DeleteButton->setAutoDefault(false);
    // The hint stays readable only while no picture covers it.
    Image->raise();
}

QString paperSizeCaption(const QString& length, const QString& width)
{
    return QStringLiteral("原纸尺寸：") + length + QChar(0x00D7) + width;
}

QString cutWayCaption(const QString& cutWay, bool stored)
{
    return QStringLiteral("开纸方式：") + (stored ? QStringLiteral("  ") : QString()) + cutWay;
}

QString cutSheetCaption(const QString& x, const QString& y)
{
    return QStringLiteral("开纸尺寸：") + x + QChar(0x00D7) + y;
}

QString printItemCaption(const QString& x, const QString& y)
{
    return QStringLiteral("印件尺寸：") + x + QChar(0x00D7) + y;
}

void fillNameCombo(QComboBox* combo, const QStringList& names, const QString& wanted, bool blank)
{
    applyComboFill(combo, comboFill(names, wanted, blank ? 1 : 0));
}

void FillPaperSizeCombo(Connection& conn, QComboBox* combo, const QString& wanted, bool blank)
{
    fillNameCombo(combo, paperSizeNames(conn), wanted, blank);
}

void FillCutWayCombo(Connection& conn, QComboBox* combo, const QString& wanted, bool blank)
{
    fillNameCombo(combo, cutWayNames(conn), wanted, blank);
}

void PrintSpecControls::build(QWidget* card)
{
    auto combo = [card](const char* name, const QString& caption, int top) {
        auto* label = new QLabel(caption, card);
        label->setObjectName(QStringLiteral("comboLabel_%1").arg(QLatin1String(name)));
        label->adjustSize();
        label->move(twipsToPixels(1420) - label->width(), twipsToPixels(top + 45));
        auto* c = new QComboBox(card);
        c->setObjectName(QString::fromLatin1(name));
        // Any stored text can be shown; nothing can be typed.
        c->setEditable(true);
        c->lineEdit()->setReadOnly(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(twipsRect(1440, top, 1815, 300));
        return c;
    };
    Combo1 = combo("Combo1", QStringLiteral("纸度:"), 1574);
    Combo2 = combo("Combo2", QStringLiteral("开纸描述:"), 2250);
    Frame2 = new DiagramFrame(QStringLiteral("开纸图"), QStringLiteral("请单击此处调用开纸图"), card);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->move(twipsToPixels(3360), twipsToPixels(120));
    Frame2->Image->setObjectName(QStringLiteral("Image1"));
    Frame2->DeleteButton->setObjectName(QStringLiteral("Command1"));
    Frame3 = new DiagramFrame(QStringLiteral("联版图"), QStringLiteral("请单击此处调用联版图"), card);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->move(twipsToPixels(6480), twipsToPixels(120));
    Frame3->Image->setObjectName(QStringLiteral("Image2"));
    Frame3->DeleteButton->setObjectName(QStringLiteral("Command2"));
}

void PrintSpecControls::fillCombos(Connection& conn)
{
    FillPaperSizeCombo(conn, Combo1, QString(), true);
    FillCutWayCombo(conn, Combo2, QString(), true);
}

void PrintSpecControls::clear()
{
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());
    Image1()->clear();
    Image2()->clear();
    for (QLabel* l : {lblYZ(), lblzy(), Label1(), Label3()})
        l->clear();
}

void PrintSpecControls::show(LibraryFrame& frame, const Row& record)
{
    Combo1->setEditText(record.trimmed("ZhiDuVersion"));
    Combo2->setEditText(record.trimmed("VersionStr"));
    lblYZ()->setText(paperSizeCaption(record.trimmed("yzChang"), record.trimmed("yzKuan")));
    lblzy()->setText(cutWayCaption(record.trimmed("VersionStr"), true));
    Label1()->setText(cutSheetCaption(record.trimmed("YinZhangSizeX"), record.trimmed("YinZhangSizeY")));
    Label3()->setText(printItemCaption(record.trimmed("YinJianSizeX"), record.trimmed("YinJianSizeY")));
    Image1()->clear();
    Image2()->clear();
    FieldToPicture(frame, record.value("YinJianKZT"), Image1());
    FieldToPicture(frame, record.value("YinJianLBT"), Image2());
}

}   // namespace qorv
