// The receipts window of one audited work order ("工单结算"): the receipts recorded so far, one
// new receipt at a time (number, date, receiver, amount), and deleting a receipt by a manager.
//
//   qorv::frmGDJS w(frame, "SCD2024050001", "1000", list);   // number and amount receivable
//   qorv::execModal(w);                                       // the list reloads afterwards
//
// OpenWorkOrderReceipts (work_order_entry_points.h) does this with the work order's stored
// amount receivable.
#pragma once

#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qorv {

class LibraryFrame;
class LookupService;

class frmGDJS : public QDialog
{
    Q_OBJECT
public:
    frmGDJS(LibraryFrame &frame, const QString &number, const QString &receivable, QWidget *parent = nullptr);
    ~frmGDJS() override;

    // "收款": saves the new receipt.
    void SaveReceipt();
    // "删行": deletes the receipt of the selected row (managers only).
    void DeleteReceipt();
    // Refills the list and the amount received from the stored receipts.
    void LoadReceipts();
    // The receiver lookup.
    void lookUpReceiver();

    QLabel *Label1 = nullptr;          // "工单号: " + number
    QLineEdit *Text1[4] = {};          // 0 received, 1 this amount, 2 receipt number, 3 receiver
    QDateEdit *dt1 = nullptr;          // receipt date
    QPushButton *Kvcommandd = nullptr; // receiver lookup
    QLabel *Label5 = nullptr;          // amount receivable
    QTableWidget *vsListView = nullptr;
    QPushButton *Command1 = nullptr;   // 收款
    QPushButton *Command2 = nullptr;   // 删行

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerNumber();

    LibraryFrame &frame_;
    QString number_;
    LookupService *lookups_ = nullptr;
};

} // namespace qorv
