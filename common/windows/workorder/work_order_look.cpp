#include "common/windows/workorder/work_order_look.h"

#include "common/forms/controls/ftextbox.h"
#include "platform/compat/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>

namespace qorv {

QColor workOrderBackground() { return QColor(196, 208, 255); }

int workOrderPx(double twips) { return twipsToPixels(twips); }

void paintWorkOrderBackground(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, workOrderBackground());
    w->setPalette(p);
}

QLabel* workOrderCaption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->move(workOrderPx(left), workOrderPx(top) + 2);
    if (width > 0)
        l->resize(workOrderPx(width), l->sizeHint().height());
    else
        l->adjustSize();
    return l;
}

QGroupBox* workOrderFrame(QWidget* parent, const QString& title, int left, int top, int width, int height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setGeometry(workOrderPx(left), workOrderPx(top), workOrderPx(width), workOrderPx(height));
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    frame->setPalette(p);
    return frame;
}

FTextBox* workOrderBox(QWidget* parent, int i, int left, int top, int width, int height)
{
    auto* b = new FTextBox(parent);
    b->setObjectName(QStringLiteral("LrText_%1").arg(i));
    b->setGeometry(workOrderPx(left), workOrderPx(top), workOrderPx(width), workOrderPx(height));
    return b;
}

WorkOrderPicture workOrderPictureFrame(QWidget* page, const QString& title, int left, int top, int height)
{
    const int captions = height - 700;   // the two caption lines at the frame's foot
    auto* frame = new QGroupBox(title, page);
    frame->setGeometry(workOrderPx(left), workOrderPx(top), workOrderPx(2600), workOrderPx(height));
    WorkOrderPicture p;
    p.image = new QLabel(frame);
    p.image->setGeometry(workOrderPx(90), workOrderPx(240), workOrderPx(2415), workOrderPx(captions - 275));
    p.image->setScaledContents(true);
    p.image->setFrameShape(QFrame::Box);
    p.first = new QLabel(frame);
    p.first->setGeometry(workOrderPx(90), workOrderPx(captions), workOrderPx(2415), workOrderPx(300));
    p.second = new QLabel(frame);
    p.second->setGeometry(workOrderPx(90), workOrderPx(captions + 320), workOrderPx(2415), workOrderPx(300));
    return p;
}

WorkOrderRecordTexts workOrderRecordTexts(const ComponentRecord& r)
{
    WorkOrderRecordTexts t;
    t.boxes.append({19, r.bjgg.trimmed()});
    for (const auto& [box, field] : kRecordNumberBoxes)
        t.boxes.append({box, numberBoxText(r.*field)});
    for (const auto& [combo, field] : kRecordNumberCombos)
        t.combos.append({combo, numberBoxText(r.*field)});
    t.combos.append({3, r.zbfs.trimmed()});
    return t;
}

}   // namespace qorv
