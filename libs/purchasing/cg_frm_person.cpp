#include "libs/purchasing/cg_frm_person.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::buyvale {

Cg_FrmPerson::Cg_FrmPerson(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), lookups_(frame, this), panel_(frame, this, {.placeBoxes = false})
{
    setObjectName(QStringLiteral("Cg_FrmPerson"));
    setWindowTitle(QStringLiteral("采购员"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frameBox = new QGroupBox(this);
    auto* row = new QHBoxLayout(frameBox);
    Lab_FieldsName = new QLabel(QStringLiteral("采购员:"), frameBox);
    Lab_FieldsName->setObjectName(QStringLiteral("Lab_FieldsName"));
    box_ = new FTextBox(frameBox);
    box_->setObjectName(QStringLiteral("lrText_0"));
    button_ = new QPushButton(QStringLiteral("..."), frameBox);
    button_->setObjectName(QStringLiteral("Kvcommand1_0"));
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(Lab_FieldsName);
    row->addWidget(box_, 1);
    row->addWidget(button_);

    // Neither button answers Enter or Esc of their own accord.
    const OkCancelKeys keys =
        okCancelKeys(*this, selfConnectedKeys(QStringLiteral("Cmd_OK"), QStringLiteral("Cmd_Cancel")));
    Cmd_OK = keys.ok;
    Cmd_Cancel = keys.cancel;
    // A click leaves the focus in the box: OK checks the box once (not on
    // leaving it and again for OK), and Cancel checks nothing.
    Cmd_OK->setFocusPolicy(Qt::TabFocus);
    Cmd_Cancel->setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameBox);
    layout->addLayout(keys.row);

    panel_.bindBox(0, box_, nullptr, button_);
    panel_.load(QStringLiteral("Cg_PlanExecMan"));
    lookups_.serve(panel_);

    connect(Cmd_OK, &QPushButton::clicked, this, &Cg_FrmPerson::onOk);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Cg_FrmPerson::onCancel);
}

Cg_FrmPerson::~Cg_FrmPerson() = default;

FTextBox* Cg_FrmPerson::lrText(int index) const { return index == 0 ? box_ : nullptr; }

QAbstractButton* Cg_FrmPerson::Kvcommand1(int index) const { return index == 0 ? button_ : nullptr; }

void Cg_FrmPerson::ClearInputBoxes() { panel_.emptyBoxes(); }

void Cg_FrmPerson::onOk()
{
    if (!panel_.checkAll())
        return;
    // The code is the half of the pair the layout keeps as code: the tag
    // when the box shows the name, the text when it shows the code.
    const bool showsName = panel_.layout().hasBox(0) && panel_.layout().box(0).ShowCodeName == 1;
    const QString text = panel_.text(0).trimmed();
    const QString tag = panel_.tag(0).trimmed();
    str_PersonCode = showsName ? tag : text;
    str_PersonName = showsName ? text : tag;
    accept();
}

void Cg_FrmPerson::onCancel()
{
    str_PersonCode.clear();
    str_PersonName.clear();
    reject();
}

void Cg_FrmPerson::reject()
{
    // Closing without OK checks nothing: the focus leaving the box as the
    // window goes must not run its check.
    for (int i = 0; i <= panel_.boxCount(); ++i)
        if (panel_.hasBox(i))
            panel_.setChecked(i, true);
    QDialog::reject();
}

}   // namespace qorv::buyvale
