#pragma once

// The look the work order windows share: positions in twips, the light blue background, frames
// captioned in blue, captions and boxes placed by twips, and the picture frames of the print tab
// (a stretched picture with two caption lines under it).
//
//   QGroupBox *header = workOrderFrame(this, QStringLiteral("生产单信息"), 120, 720, 12720, 1605);
//   workOrderCaption(header, QStringLiteral("工单编号:"), 120, 360);
//   FTextBox *number = workOrderBox(header, 0, 1000, 360, 2000);   // named "LrText_0"

#include "common/documents/workorder/work_order.h"

#include <QColor>
#include <QPair>
#include <QString>
#include <QVector>

class QGroupBox;
class QLabel;
class QWidget;

namespace qorv {

class FTextBox;

// The background of the windows, their frames and pages (red 196, green 208, blue 255).
QColor workOrderBackground();
int workOrderPx(double twips);
void paintWorkOrderBackground(QWidget* w);
// A label at (left, top) of `parent`; its width fits the text unless `width` is given.
QLabel* workOrderCaption(QWidget* parent, const QString& text, int left, int top, int width = 0);
// A group box of `parent` captioned in blue.
QGroupBox* workOrderFrame(QWidget* parent, const QString& title, int left, int top, int width, int height);
// The box LrText(i) of the windows, named "LrText_i".
FTextBox* workOrderBox(QWidget* parent, int i, int left, int top, int width, int height = 285);

// A picture frame of the print tab, `height` twips high: its picture and the two caption lines
// under it.
struct WorkOrderPicture
{
    QLabel* image = nullptr;
    QLabel* first = nullptr;
    QLabel* second = nullptr;
};
WorkOrderPicture workOrderPictureFrame(QWidget* page, const QString& title, int left, int top, int height = 3000);

// What the print tab shows of a print format record, by box (LrText i) and by combo box (Combo
// i): the format name and the plate way as text, the numbers as stored with 0 empty.
struct WorkOrderRecordTexts
{
    QVector<QPair<int, QString>> boxes;
    QVector<QPair<int, QString>> combos;
};
WorkOrderRecordTexts workOrderRecordTexts(const ComponentRecord& r);

// A number of a print format record and the box (LrText i) or combo box (Combo i) that shows it.
struct RecordNumberPlace
{
    int place;
    double ComponentRecord::*field;
};
// The record's numbers in boxes: item length and width, PS plates, pages, items per press sheet,
// press sheet length and width, press sheets per paper sheet.
inline constexpr RecordNumberPlace kRecordNumberBoxes[] = {{16, &ComponentRecord::bjc},   {17, &ComponentRecord::bjk},
                                                           {20, &ComponentRecord::psbs},  {34, &ComponentRecord::ps},
                                                           {23, &ComponentRecord::pbsl},  {24, &ComponentRecord::kzccc},
                                                           {25, &ComponentRecord::kzcck}, {26, &ComponentRecord::kzks}};
// The record's numbers in combo boxes: colours and spot colours, front and back.
inline constexpr RecordNumberPlace kRecordNumberCombos[] = {
    {5, &ComponentRecord::zmys}, {6, &ComponentRecord::fmys}, {7, &ComponentRecord::zmzs}, {8, &ComponentRecord::fmzs}};

}   // namespace qorv
