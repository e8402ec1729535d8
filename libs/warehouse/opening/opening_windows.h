#pragma once

// The windows of the warehouse initialisation: KF_FrmStartEnd closes and reopens the opening
// period warehouse by warehouse ("期初结帐"), KF_FrmStartFinish ends the initialisation
// ("初始化完成"), KF_FrmAccInfo shows and sets the warehouse parameters and, confirmed, ends the
// initialisation too ("系统帐套参数设置"). What they write is common/documents/stock/opening_documents.h's,
// each action one transaction.
//
//   auto *w = new qorv::stockvale::KF_FrmStartEnd(frame);   // the closing list filled
//   w->show();

#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace qorv {
class LibraryFrame;
class SectionDispatcher;
}   // namespace qorv

namespace qorv::stockvale {

class KF_FrmStartEnd : public QDialog
{
    Q_OBJECT
public:
    explicit KF_FrmStartEnd(LibraryFrame& frame, QWidget* parent = nullptr);

    // Fills the list of a tab: 1 the warehouses whose opening period is open, 0 the closed ones.
    void FillHouse(int kind);
    QListWidget* list(int kind) const;
    // The closing (1) or reopening (0) run over the ticked entries of its list.
    void run(int kind);

    // The run's progress over the entries of its list, shown only while a run lasts (the window
    // then stands taller).
    QProgressBar* progressBar() const { return PB_; }
    QLabel* progressLabel() const { return Lb_; }

signals:
    // The bar and its words have just moved to `done` of the list's `entries`.
    void progressShown(int done, int entries);

private:
    void selectAll(int kind);
    void showProgress(int done, int total);

    LibraryFrame& frame_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* lists_[2] = {nullptr, nullptr};
    QPushButton* all_[2] = {nullptr, nullptr};
    QProgressBar* PB_ = nullptr;
    QLabel* Lb_ = nullptr;
};

class KF_FrmStartFinish : public QDialog
{
    Q_OBJECT
public:
    explicit KF_FrmStartFinish(LibraryFrame& frame, QWidget* parent = nullptr);
    void FinishInitialisation();

private:
    LibraryFrame& frame_;
};

class KF_FrmAccInfo : public QDialog
{
    Q_OBJECT
public:
    explicit KF_FrmAccInfo(LibraryFrame& frame, QWidget* parent = nullptr);

    QCheckBox* box(int i) const { return boxes_.value(i); }
    QPushButton* okButton() const { return ok_; }
    void LoadParameters();
    // The confirmation: the switches saved and the initialisation ended; closes on success.
    void confirm();

private:
    void applyRules();

    LibraryFrame& frame_;
    QVector<QCheckBox*> boxes_;
    QPushButton* ok_ = nullptr;
};

// The keys "Kf_StartChalk", "Kf_StartFinish" and "Kf_SysDefine" served by these windows.
void addOpeningWindows(SectionDispatcher& dispatcher);

}   // namespace qorv::stockvale
