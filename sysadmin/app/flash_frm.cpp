/*
 * Shows a small bordered splash and, from a one-shot timer, runs the callback it was given and
 * closes. The constructor pushes a wait cursor on the application and the destructor pops it, so
 * the two must stay paired. Closing deletes the object, which is why it must be made with new.
 */
#include "sysadmin/app/flash_frm.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qorv::keepdesk {

flashFrm::flashFrm(std::function<void()> next, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_next(std::move(next))
{
    setObjectName(QStringLiteral("flashFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // 6630 x 975 twips.
    setFixedSize(6630 / 15, 975 / 15);

    Label1 = new QLabel(QStringLiteral("正在检索SQL服务器......"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(15.75);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);

    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::WaitCursor);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &flashFrm::Timer1_Timer);
    Timer1->start();
}

flashFrm::~flashFrm() { QApplication::restoreOverrideCursor(); }

void flashFrm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
    pen.setWidth(3);
    p.setPen(pen);
    // The pen is centred on its line: at a width of 442 the sides run at x 1 and 440, and three
    // pixels each cover 0 to 441, inside the window.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void flashFrm::Timer1_Timer()
{
    if (m_next)
        m_next();
    // Comes after the callback, so that a window shown there is already up when this one goes.
    close();
}

}   // namespace qorv::keepdesk
