#pragma once

// frmSendGood (送货单): the delivery papers of one stored delivery note, offered by the delivery
// note window for the note it shows. The dialog shows what the papers print of the note as it
// is stored (customer, address, contact, number, date, every line), lets the clerk complete
// what the note does not hold (service telephone, storekeeper, deliverer, the logistics
// note's remark) and choose the form, and prints:
//
// - "打印送货单": the chosen delivery note form from the stored note, in the preview window
//   ("送货单预览"), every line on forms continued as far as the note needs;
// - "打印物流单": the logistics note of the stored note on the default printer without a dialog;
//   on a desk without a printer (or with the suite's PDF printer as its default) into a PDF
//   file, whose path the dialog says.
//
//   frmSendGood w(frame, noteId, parent);
//   if (w.loaded()) execModal(w);
//
// Nothing is written to the database.

#include "common/documents/delivery/delivery_paper.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qorv {
class DY_Tybbyldy;
class LibraryFrame;
}   // namespace qorv

namespace qorv::ordervale {

class frmSendGood : public QDialog
{
    Q_OBJECT
public:
    frmSendGood(LibraryFrame& frame, qint64 noteId, QWidget* parent = nullptr);
    ~frmSendGood() override;

    // The note is stored (else nothing prints).
    bool loaded() const { return paper_.has_value(); }

    // The storekeeper's box and the lines.
    QLineEdit* storekeeperBox() const { return storekeeper_; }
    QTableWidget* linesTable() const { return lines_; }

    // "打印送货单": the chosen form in the preview window.
    void PrintDeliveryNote();
    // "打印物流单": the logistics note on the default printer, or into a PDF file without one;
    // false (said) when it could not be printed.
    bool PrintLogisticsNote();

    // Where the logistics note goes on a desk without a printer (default: the user's documents
    // folder, named by the note's number).
    QString logisticsPdfPath() const;
    void setLogisticsPdfPath(const QString& path) { pdfPath_ = path; }

    // The paper as printed now: the stored note with what the clerk typed.
    DeliveryPaper paper() const;

private:
    LibraryFrame& frame_;
    std::optional<DeliveryPaper> paper_;
    QString pdfPath_;
    QLineEdit* servicePhone_ = nullptr;
    QLineEdit* storekeeper_ = nullptr;
    QLineEdit* sender_ = nullptr;
    QPlainTextEdit* logisticsRemark_ = nullptr;
    QComboBox* form_ = nullptr;
    QCheckBox* priced_ = nullptr;
    QTableWidget* lines_ = nullptr;
};

}   // namespace qorv::ordervale
