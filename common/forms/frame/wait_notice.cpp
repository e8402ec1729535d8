/*
 * Builds a small text window and forces it onto the screen inside the constructor, because the
 * caller's long step keeps the event loop from painting it later. The destructor hides it, so its
 * scope sets how long it shows.
 */
#include "common/forms/frame/wait_notice.h"

#include "platform/compat/twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace qorv {

// The owner's top-level window becomes the parent, so a notice for an inner control is centred on
// the whole window.
WaitNotice::WaitNotice(const QString& text, QWidget* owner, int widthTwips, int heightTwips)
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitNotice"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    label_ = new QLabel(text, frame);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(label_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // Centred on the owner's window, or on the screen without one.
    const QRect area = parentWidget()
        ? parentWidget()->frameGeometry()
        : (QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect());
    // With the area's centre at (500, 400), a 300 by 40 notice has its own centre at (149, 19) and
    // moves to (351, 381).
    if (area.isValid())
        move(area.center() - rect().center());
    show();
    repaint();
    // The notice is on the screen before the work that follows blocks the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitNotice::~WaitNotice() { hide(); }

QString WaitNotice::text() const { return label_->text(); }

}   // namespace qorv
