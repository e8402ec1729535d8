/*
 * Shows the contract clause text in a fixed-size dialog and stores it again on request. The
 * constructor builds the controls, then checks the connection and loads the text, so a failure
 * there leaves no window open. Loading and saving both pass the text through trimSpaces(), and the
 * database work itself lies in the clause store.
 */
#include "libs/base/printparams/frm_httk.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "libs/base/printparams/contract_clause_store.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qorv::rootvale {

frmHTTK::frmHTTK(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame), conn_(frame.sharedConnection())
{
    setWindowTitle(QStringLiteral("印刷合同条款"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(twipsToPixels(10935), twipsToPixels(6645));
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    };
    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setTabChangesFocus(true);   // Tab leaves the text for the keys, as in a text box
    // In twips, the box ends at 10815 of 10935, which leaves the same margin of 120 on both sides.
    place(Text3, 120, 120, 10695, 5655);
    QxCommand = new QPushButton(QStringLiteral("取消(&C)"), this);
    QxCommand->setObjectName(QStringLiteral("QxCommand"));
    place(QxCommand, 9480, 6000, 1095, 375);
    BcCommand = new QPushButton(QStringLiteral("保存(&S)"), this);
    BcCommand->setObjectName(QStringLiteral("BcCommand"));
    place(BcCommand, 8040, 6000, 1095, 375);
    for (QPushButton* b : {QxCommand, BcCommand}) {
        // QDialog makes its push buttons auto-default, so Enter could press one of them; both
        // properties are switched off to prevent that.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(Text3, QxCommand);
    setTabOrder(QxCommand, BcCommand);
    connect(QxCommand, &QPushButton::clicked, this, &QDialog::reject);
    connect(BcCommand, &QPushButton::clicked, this, [this] { SaveClauseText(); });
    // LoadClauseText() and the save dereference conn_ without a test of their own, so a null
    // connection has to stop here.
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    LoadClauseText();
}

frmHTTK::~frmHTTK() = default;

// Narrows the half-open range [begin, end) from both sides: " ab " gives begin 1 and end 3, so
// mid(1, 2) returns "ab". A text of spaces alone ends with begin equal to end and returns an empty
// string. Tabs are kept too.
QString frmHTTK::trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

void frmHTTK::LoadClauseText()
{
    if (const std::optional<QString> text = contractClauseText(*conn_))
        Text3->setPlainText(trimSpaces(*text));
}

bool frmHTTK::SaveClauseText()
{
    // The right is checked before the text is read from the box, so a refusal leaves the table and
    // the edited text as they were.
    if (!frame_.CheckFunctionRight(QStringLiteral("Gy_httkedit"), frame_.login().OperatorCode, 1, true, true))
        return false;
    return plainSaveAnswer(
        frame_, this, [this] { saveContractClauseText(*conn_, trimSpaces(Text3->toPlainText())); }, Text3);
}

}   // namespace qorv::rootvale
