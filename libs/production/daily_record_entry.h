#pragma once

// FrmDayRepot, "生产日报": the entry of a daily production record (function key "scgl_scrblr",
// and "新增" of the record list). The clerk picks an audited work order (its own steps, not given
// out, become the lines), picks the workers, marks the lines worked ("√", a double click on the
// mark cell) and types quantities, hours and overtime; "保存" writes one work record per worker
// and marked line with its pay through the daily records (common/documents/schedule/daily_record.h).
//
// A record is written once: a second "保存" of the same header, workers and lines writes nothing
// and says so; any change makes it a new record.

#include "libs/production/grid_entry_dialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;
class QAction;

namespace qorv {
class LibraryFrame;
struct DailyRecord;
}   // namespace qorv

namespace qorv::millvale {

// Closing finishes the open edit of its grid; unsaved lines are dropped.
class FrmDayRepot : public GridEntryDialog
{
    Q_OBJECT
public:
    explicit FrmDayRepot(LibraryFrame& frame, QWidget* parent = nullptr);
    ~FrmDayRepot() override;

    // The header buttons: the work order (then the lines from it), the workers, the date.
    void PickWorkOrder();
    void PickWorkers();
    void PickDate();
    // The work order in box 0: item, customer and one line per own step of the audited work
    // order; nothing changes when it has none.
    void FillFromWorkOrder();
    // "zh", "sh", "bc", "fh".
    void AddLine();
    void DeleteLine();
    bool SaveDailyRecords();
    void runKey(const QString& key);
    QAction* key(const QString& name) const;

    // The test of a left cell: the part belongs to the work order, department, step, unit and
    // overtime item exist, one step per part; a step fills unit, price and department; a
    // quantity over what the step plans less what is booked warns. False after its message.
    bool CheckLineCell(int row, int col);

    // The workers as picked (the hidden list), the record the next save writes.
    QStringList workers() const;
    DailyRecord record() const;
    QString cell(int row, const char* key) const;
    void setCell(int row, const char* key, const QString& text);
    // The mark of a line toggled (a double click on its mark cell).
    void toggleMark(int row);

    QLineEdit* LrText[6] = {};   // work order, workers, recorder, item, customer, production date
    QPushButton *Kvcommandd = nullptr, *Kvcommand1 = nullptr, *Command1 = nullptr;
    QListWidget* Lst_Check = nullptr;
    QLabel* Lab_MarkHint = nullptr;
    QLabel* Lab_OperStatus = nullptr;
    QToolBar* Tlb_Action = nullptr;

private:
    void buildWindow();
    bool partStepTwice(int row) const;
    bool lookupCell(int row, int col, const QString& typed, QString& code, QString& name);

    LibraryFrame& frame_;
    QString saveId_;            // the identity of the record as last saved or tried
    QString savedPrint_;        // what that record held
    QString filledWorkOrder_;   // the work-order number the lines were last filled from
};

}   // namespace qorv::millvale
