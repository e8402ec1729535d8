#pragma once

// The delivery papers as a window prints them for the clerk: the delivery note forms in the
// preview window ("送货单预览"), the logistics note on the default printer (on a desk without one,
// into a PDF file whose path is said).
//
//   previewDeliveryNote(frame, DeliveryForm::SixLines, paper, {true, frame.login().PriceDecimals}, this);
//   printLogisticsNoteOnDesk(frame, paper, {storekeeper, remark, QDate::currentDate()}, pdfPath, this);

#include "common/windows/shipping/delivery_papers.h"

class QWidget;

namespace qorv {

class LibraryFrame;

void previewDeliveryNote(LibraryFrame& frame, DeliveryForm form, const DeliveryPaper& paper,
                         const DeliveryPrintOptions& options, QWidget* parent);

// Where the logistics note of paper `number` goes on a desk without a printer: the user's
// documents folder.
QString logisticsPdfPathFor(const QString& number);

// False (said) when it could not be printed.
bool printLogisticsNoteOnDesk(LibraryFrame& frame, const DeliveryPaper& paper, const LogisticsExtras& extras,
                              const QString& pdfPath, QWidget* parent);

}   // namespace qorv
