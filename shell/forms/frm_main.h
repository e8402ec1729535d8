#pragma once

// frmMain: the shell's main window. A column of seven section captions, the
// function tree of the chosen section (shell_sections.h), the company title area
// and the status bar with the login. Opening a function creates the section
// library's public class afresh by its class identifier and hands it the
// function's key.
//
//   auto* main = new qorv::shell::frmMain;
//   main->setAttribute(Qt::WA_DeleteOnClose);
//   if (main->Form_Load()) main->showMaximized(); else delete main;
//   main->chooseSection(4);                 // "仓库管理": builds the tree of section "12"
//   main->openSelectedFunction();           // as a double click on the selected node

#include "platform/plugins/section_library.h"
#include "shell/forms/shell_common.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv::shell {

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Reads the login values back and the company title area. False when the
    // shell cannot go on (the reason has been shown); the caller ends it.
    // `opened`: the session the login window has just opened (LoadLoginValues()).
    bool Form_Load(const std::optional<OpenedSession>& opened = {});

    // Choosing a section: caption index 0..6.
    void chooseSection(int index);
    void Cshgns(const QString& sectionCode);
    // As a double click (or Enter) on the tree's selected node.
    void openSelectedFunction();
    // The display option: rights check, then frmREG.
    void StatusBar1_PanelDblClick(const QString& panelKey);
    // Menu entries.
    void mnuRelogin_Click();
    void mnuCompany_Click();
    void startTool(const QString& programName);
    void mnuAbout_Click();

    QString currentSectionCode() const { return sectionCode_; }
    // The kept instance of a section (null while none was created).
    SectionLibrary* sectionInstance(int index) const { return instances_[size_t(index)].get(); }
    QString panelText(const QString& key) const;
    // Arms the 20 ms refresh of the title area.
    void armTitleRefresh();

    QTreeWidget* tvTreeView;
    QLabel* LabTitle;
    QLabel* Label2;
    QLabel* Image2;
    QLabel* Imjiantou;
    std::array<QLabel*, 7> Labgnbq;
    std::array<QLabel*, 7> Image1;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyStatusTexts();
    void loadTitleArea(bool refresh);
    void colourCaptions(int lit);
    void endProgram();

    QString sectionCode_;
    int sectionIndex_ = -1;
    bool nodeHit_ = false;
    bool ending_ = false;
    std::array<std::unique_ptr<SectionLibrary>, 7> instances_;
    QHash<QString, QLabel*> panels_;
};

}   // namespace qorv::shell
