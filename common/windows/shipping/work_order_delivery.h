#pragma once

// frmSendGood (送货单) of the work order and sales order windows: the delivery details of one
// order, filled from its stored header when the dialog opens (customer, address, telephone,
// contact, delivery date and up to three products with their size, unit, quantity and the
// order's unit price), completed by the clerk (service telephone, storekeeper, deliverer, the
// remarks, quantities and prices; a row's amount follows when its quantity or price box is
// left), and printed:
//
// - "打印送货单": the six-line delivery note form of the dialog's products, in the preview window;
// - "打印物流单": the logistics note of the dialog's boxes on the default printer (into a PDF file
//   on a desk without one).
//
//   WorkOrderDeliveryNote d(frame, "YW_printGD", number, this);   // or "YW_xsdd"
//   execModal(d);
//
// Boxes by the index the clerks know them by: Text(0) customer, 1 address, 2 order number
// (locked), 3 service telephone, 4 telephone, 5/15/16 product names, 6 contact, 7/22/27 sizes,
// 8/21/26 units, 9/20/25 quantities, 10/19/24 unit prices, 11/18/23 amounts (locked),
// 12 storekeeper, 13 deliverer, 14 delivery note remark, 17 logistics note remark; deliveryDate()
// the delivery date (locked). Nothing is written to the database.

#include "common/documents/delivery/delivery_paper.h"

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qorv {

class LibraryFrame;

// The size of a product from the texts of its length, width and height: "300×200×50",
// "300×200", or empty (no length, or a height without a width).
QString productSizeText(const QString& length, const QString& width, const QString& height);

class WorkOrderDeliveryNote : public QDialog
{
    Q_OBJECT
public:
    // The order `number` of `headerTable` (YW_printGD or YW_xsdd); the boxes stay empty when it
    // is not stored.
    WorkOrderDeliveryNote(LibraryFrame& frame, const QString& headerTable, const QString& number,
                          QWidget* parent = nullptr);

    QString text(int box) const;
    void setText(int box, const QString& text);
    QLineEdit* box(int i) const { return boxes_.at(i); }
    QLineEdit* deliveryDate() const { return date_; }
    QPushButton* printNoteButton() const { return print_; }
    QPushButton* printLogisticsButton() const { return logistics_; }

    // A row's amount from its quantity and price (rows 0 to 2).
    void RecalcRow(int row);
    // The dialog's products as the delivery note and the logistics note print them.
    DeliveryPaper paper() const;
    void PrintDeliveryNote();
    bool PrintLogisticsNote();
    void setLogisticsPdfPath(const QString& path) { pdfPath_ = path; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load(const QString& headerTable, const QString& number);
    void lookupStaff(int box);
    int rowOfBox(const QObject* box) const;

    LibraryFrame& frame_;
    std::array<QLineEdit*, 28> boxes_ {};
    QPlainTextEdit* noteRemark_ = nullptr;
    QPlainTextEdit* logisticsRemark_ = nullptr;
    QLineEdit* date_ = nullptr;
    // The sales order the products are delivered for (the work order's, or the order itself).
    QString orderNumber_;
    QPushButton* print_ = nullptr;
    QPushButton* logistics_ = nullptr;
    QPushButton* exit_ = nullptr;
    QString pdfPath_;
};

}   // namespace qorv
