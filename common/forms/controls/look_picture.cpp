/*
 * Shows one picture in a dialog and lets the toolbar buttons of the picture view change its zoom.
 * The view only reports button clicks and zoom changes; the window works out the new percentage
 * and tells the view whether a further step in or out is allowed. The constructor makes these
 * connections before a picture can be loaded, so the zoom that loading sets already passes through
 * them.
 */
#include "common/forms/controls/look_picture.h"

#include "common/forms/controls/super_pic_ctl.h"
#include "platform/dialogs/dialogs.h"

#include <QGuiApplication>
#include <QScreen>

namespace qorv {

namespace {
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;
constexpr int kZoomStep = 10;
}   // namespace

LookPicture::LookPicture(QWidget* parent) : QDialog(parent), view_(new SuperPicCtl(this))
{
    setObjectName(QStringLiteral("LookPicture"));
    setWindowTitle(QStringLiteral("物料图片"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    view_->setObjectName(QStringLiteral("SuperPicCtl1"));
    view_->setBackColor(palette().color(QPalette::Base));
    resize(9795 / 15, 6270 / 15);
    view_->setUseQuickBar(true);

    connect(view_, &SuperPicCtl::ZoomChanged, this, [this](int percent) {
        view_->setAllowZoomIn(percent < kMaxZoom);
        view_->setAllowZoomOut(percent > kMinZoom);
    });
    connect(view_, &SuperPicCtl::ZoomInClick, this, [this] {
        // Tested before the step: 990 still goes to 1000, and 1000 stays.
        if (view_->Zoom() < kMaxZoom)
            view_->setZoom(view_->Zoom() + kZoomStep);
    });
    connect(view_, &SuperPicCtl::ZoomOutClick, this, [this] {
        if (view_->Zoom() > kMinZoom)
            view_->setZoom(view_->Zoom() - kZoomStep);
    });
}

bool LookPicture::LoadImage(const QByteArray& bytes) { return view_->LoadImage(bytes); }

void LookPicture::showModal() { execModal(*this); }

void LookPicture::showMaterialPicture(QWidget* parent, const std::function<QByteArray()>& fetch)
{
    LookPicture window(parent);
    // No bytes, or bytes that do not decode, still open the window, only without a picture.
    if (fetch) {
        const QByteArray bytes = fetch();
        if (!bytes.isEmpty())
            window.LoadImage(bytes);
    }
    window.showModal();
}

void LookPicture::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the first show only, so a later show leaves the window where the user moved it.
    if (!centred_) {
        centred_ = true;
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - frameGeometry().width()) / 2,
                 area.y() + (area.height() - frameGeometry().height()) / 2);
        }
    }
}

void LookPicture::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keep the scroll position across maximise/minimise and back: it is stored
    // before the view takes the new size and put back when the ranges match.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        view_->StorePosition();
    // The view centres its scroll bars again while it takes the new size, so the stored position
    // has to be put back after this call.
    view_->setGeometry(rect());
    view_->RecallPosition();
}

}   // namespace qorv
