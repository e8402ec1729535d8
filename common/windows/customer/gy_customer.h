#pragma once

// Gy_Customer: the customer card (客户档案). One customer at a time is
// shown, added, changed or deleted, printed with its header texts, and the
// card steps through the customers of its opener's list. The card is always
// modal; its opener says how it opens and learns afterwards whether a
// customer was saved or deleted:
//
//   Gy_Customer card(frame, {.mode = "2", .code = code, .condition = listCondition});
//   execModal(card);
//   if (card.changed()) ...            // offer to reload the list
//
// The boxes LrText(0..49) are the card's own design, in a header frame and
// three tabs; their behaviour (lookups, key filters, checks, lengths) comes
// from the text group "Gy_Customer" of Xt_text_input. They are judged only
// when the card saves. Each library's copy differs only in what its
// LibraryProfile says (the edit right, the combo lists).

#include "common/forms/layout/header_box_panel.h"
#include "common/forms/frame/query_conditions.h"
#include "common/forms/lookup/lookup_service.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace qorv {

class Connection;
class LibraryFrame;
struct ToolKey;
class Row;

class Gy_Customer : public QDialog
{
    Q_OBJECT
public:
    struct Opening
    {
        QString mode;   // "1" a new customer, "2" the customer `code`
        QString code;
        QueryConditions condition;   // the opener's list condition (mode "2")
    };

    Gy_Customer(LibraryFrame& frame, const Opening& opening, QWidget* parent = nullptr);
    ~Gy_Customer() override;

    // A customer was saved or deleted during this opening.
    bool changed() const { return CardChanged; }
    // The operation state: "1" browse, "2" adding, "3" changing.
    QString operState() const { return Lab_OperStatus; }
    QString currentCode() const { return Lab_BillId; }
    QAction* key(const QString& name) const { return keys_.value(name); }
    // Runs a toolbar key as its click does.
    void runKey(const QString& name);

    // --- procedures of the card -------------------------------------------
    void AddCustomer();      // after the right check
    void ChangeCustomer();   // after the right check
    void DeleteCustomer();   // after the right check
    void GiveUp();
    void SaveCustomerCard();
    void ShowHighestCode();
    void Navigate(const QString& which);   // "first", "prev", "next", "last"
    bool LoadCustomer();                   // the customer Lab_BillId; false when it has no row

    LookupService lookups;
    HeaderBoxPanel card;   // LrText and Kvcommand1
    QToolBar* Tlb_Action = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox* Imgebo_Operator = nullptr;
    QComboBox* Imgebo_Status = nullptr;
    QCheckBox* ChkStopUse = nullptr;
    QCheckBox* ChkVirFlag = nullptr;
    QToolButton* KvcommMax = nullptr;
    QLabel* Lab_Title = nullptr;

    static constexpr int LastBox = 49;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* boxGrid(const QVector<int>& boxes, int columns);
    void addKey(const ToolKey& key);
    void orderFlags();
    bool editRight();
    void enterState(const QString& state);
    void clearAllBoxes();
    void fillCodes();
    void positionOn(const QString& code);
    bool saveChecks();
    // Tests the code and name and writes the row: -1 written, 0 the code
    // exists, 1 the name exists (adding), 2 another customer has the name.
    int writeRow(bool adding);
    void print(bool atOnce);
    int message(const QString& text, int icon, int kind = 0);

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    QHash<QString, QAction*> keys_;
    QString Lab_BillId;
    QString Lab_Djclzt;
    QString Lab_OperStatus = QStringLiteral("1");
    QueryConditions Str_QueryCondi;
    QStringList NavigationCodes;
    int navPos_ = 0;   // NavigationCodes.size(): at the end
    bool CardChanged = false;
};

}   // namespace qorv
