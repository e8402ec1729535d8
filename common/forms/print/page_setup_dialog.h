#pragma once

#include <QDialog>
#include <QString>

#include "common/forms/print/print_profile.h"
#include "platform/print/page_setup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace qorv {

class Connection;

// The page-setup window "打印页面设置" of one report code. A list keeps one
// instance for its lifetime: the page-setup key shows it, and the grid print
// reads its settings through settings() without it ever being shown (the
// row is loaded on first use). Unsaved changes apply to the next print from
// the same instance; "保存设置" stores them in Xt_Dybbcs.
//
//   DY_Dyymsz setup(&conn, "Gy_Department", profile, this);
//   PrintGrid(preview, setup.settings(), ...);       // loads the row once
//   execModal(setup);                                  // the "ymsz" key
class DY_Dyymsz : public QDialog
{
    Q_OBJECT
public:
    DY_Dyymsz(Connection* conn, const QString& reportCode, const PrintProfile& profile, QWidget* parent = nullptr);

    const QString& reportCode() const { return reportCode_; }
    // Loads the report's row into the controls once per instance; a
    // database error is thrown (DbError) to the caller.
    void ensureLoaded();
    bool isLoaded() const { return loaded_; }
    bool hasRow() const { return hasRow_; }
    // The settings as the controls and the hidden printer hold them now.
    PageSetup settings();
    // The hidden printer: printer name, paper, orientation, bin and margins.
    PageSetup& YmszPrinter()
    {
        ensureLoaded();
        return printer_;
    }

    // The keys.
    bool save();            // "保存设置"
    void cancelChanges();   // "取消设置"
    void pageSetupKey();    // "基本设置"
    void fontKey(bool title);

    QTabWidget* SSTab1 = nullptr;
    QLabel* JbszPicture = nullptr;   // the picture of the tab "基本设置"
    QPushButton* JbszCommand = nullptr;
    QLabel* Btztlabel = nullptr;
    QLabel* Btzhlabel = nullptr;
    QPushButton* Btztcommand = nullptr;
    QLabel* SjztLabel = nullptr;
    QLabel* Sjzhlabel = nullptr;
    QPushButton* Bbztcommand = nullptr;
    QLineEdit* BbhsText = nullptr;
    QScrollBar* BbhsVScroll = nullptr;
    QLabel* BxjgLabel = nullptr;
    QScrollBar* BxjgVScroll = nullptr;
    QLabel* Bjjglabel = nullptr;
    QScrollBar* BjjgVScroll = nullptr;
    QRadioButton* Zdoption[3] = {nullptr, nullptr, nullptr};
    QCheckBox* MydyCheck = nullptr;
    QCheckBox* BjdcCheck = nullptr;
    QCheckBox* ZdhsCheck = nullptr;
    QCheckBox* KbscCheck = nullptr;
    QCheckBox* LxscCheck = nullptr;
    QCheckBox* TdfsCheck = nullptr;
    QCheckBox* GdscCheck = nullptr;
    QPushButton* BcCommand = nullptr;
    QPushButton* QxCommand = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* BbmcLabel = nullptr;
    QLineEdit* BbsclText = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Snapshot
    {
        QString titleFont, titleSize, bodyFont, bodySize;
        int rows = 1;
        bool fixedRows = false;
        int binding = -1;
        bool switches[6] = {};
        int gap = 1;
        int rule = 1;
    };
    void takeSnapshot();
    void onRowsText(const QString& text);
    void onRowsScroll(int value);

    Connection* conn_;
    QString reportCode_;
    PrintProfile profile_;
    PageSetup printer_;
    bool loaded_ = false;
    bool hasRow_ = false;
    bool updating_ = false;
    Snapshot snapshot_;
};

}   // namespace qorv
