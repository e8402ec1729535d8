// The money entry window of one document: the money rows recorded against it so far, one new
// row at a time (number, date, person, amount, and a remark where the window has one), and
// deleting a row. The receipts of a work order and the payments of a purchase receipt are its
// configurations: captions, the list's columns and the ledger routines behind it.
//
//   auto o = qorv::MoneyEntryOptions::sideOf(qorv::MoneyEntryOptions::Side::Received, "工程单号");
//   o.objectName = "frmGDJS"; o.caption = "工单结算"; o.load = ...;   // the window and its ledger
//   qorv::MoneyEntryWindow w(frame, o, "SCD2031060001", "1000", list);
//   qorv::execModal(w);
//
// The number shown is the one the next save would take; the save draws its own under the
// ledger's lock. The amount received or paid shown is read again from the stored rows after
// every save and delete.
#pragma once

#include "common/forms/controls/window_shape.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qorv {

class Connection;
class LibraryFrame;
class LookupService;

// One stored money row as the window lists it.
struct MoneyRow
{
    QString number;     // receiveID
    QString document;   // gdh
    double amount = 0;
    QString date;
    QString person;
    QString remark;
};

// What the clerk entered, as the boxes hold it.
struct MoneyEntry
{
    QString document;
    QDate date;
    QString person;
    QString amountText;
    QString remark;
};

struct MoneyEntryOptions
{
    QString objectName, caption;
    QString titlePrefix;    // before the document's number ("工单号: ")
    QString frameCaption;   // "收款信息"
    QString numberCaption, dateCaption, personCaption, dueCaption, doneCaption, amountCaption;
    QString remarkCaption;        // empty: no remark box (else one of up to 150 characters)
    QStringList headings;         // the list's columns: number, document, amount, date, person[, remark]
    QVector<int> headingWidths;   // their widths in twips (none: the list's own)
    QString saveCaption;          // "收款"
    // The amount done so far in the finance library's number text, a negative amount below 1
    // without a zero after its sign ("-.5"); else with it ("-0.5").
    bool bareSignNumbers = false;
    // A fixed dialog; of 680 x 480 pixels where a form's design gives no size of its own.
    WindowShape shape {.width = 10200, .height = 7200, .border = WindowBorder::Fixed};

    // The ledger behind the window.
    std::function<QString(Connection&)> previewNumber;   // from the server's month
    std::function<QVector<MoneyRow>(Connection&, const QString& document)> load;
    // Stores the entry; the refusal to show (empty: saved). Database errors are thrown.
    std::function<QString(LibraryFrame&, const MoneyEntry&)> save;
    // Deletes row `number` of `document`; throws on a database error.
    std::function<void(LibraryFrame&, const QString& document, const QString& number)> remove;
    // Whether the operator may delete rows (the window shows any refusal itself).
    std::function<bool(LibraryFrame&, QWidget*)> mayDelete;

    // The captions of a window of money received against a document (its receipts) or paid
    // against it (its payments): the frame, the boxes, the save key and the list's columns, the
    // document's column headed `documentHeading`. The window names itself and its ledger.
    enum class Side { Received, Paid };
    static MoneyEntryOptions sideOf(Side side, const QString& documentHeading);
};

class MoneyEntryWindow : public QDialog
{
    Q_OBJECT
public:
    MoneyEntryWindow(LibraryFrame& frame, const MoneyEntryOptions& options, const QString& document, const QString& due,
                     QWidget* parent = nullptr);
    ~MoneyEntryWindow() override;

    // The save key: stores the new row.
    void SaveEntry();
    // "删行": deletes the selected row.
    void DeleteEntry();
    // Refills the list and the amount done from the stored rows.
    void LoadEntries();
    void lookUpPerson();

    QLabel* Label1 = nullptr;          // title prefix + number
    QLineEdit* Text1[4] = {};          // 0 done so far, 1 this amount, 2 number, 3 person
    QPlainTextEdit* Text2 = nullptr;   // remark (none without a remark caption)
    QDateEdit* dt1 = nullptr;
    QPushButton* Kvcommandd = nullptr;   // person lookup
    QLabel* Label5 = nullptr;            // amount due
    QTableWidget* vsListView = nullptr;
    QPushButton* Command1 = nullptr;   // save
    QPushButton* Command2 = nullptr;   // 删行

private:
    void offerNumber();

    LibraryFrame& frame_;
    MoneyEntryOptions options_;
    QString document_;
    LookupService* lookups_ = nullptr;
};

}   // namespace qorv
