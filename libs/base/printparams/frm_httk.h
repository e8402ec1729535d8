#pragma once

// Contract clauses: the one text of standard clauses printed under the
// printing contracts (GY_httk.tknr). The window shows the stored text and
// saves the edited one in place of every row the table held; saving needs
// the edit right "Gy_httkedit". Spaces around the text are dropped, line
// breaks kept.

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::rootvale {

class frmHTTK : public QDialog
{
    Q_OBJECT
public:
    // Reads the stored text; throws DbError (the dispatcher reports that the
    // window could not open).
    explicit frmHTTK(LibraryFrame& frame, QWidget* parent = nullptr);
    ~frmHTTK() override;

    QPlainTextEdit* Text3 = nullptr;
    QPushButton* QxCommand = nullptr;
    QPushButton* BcCommand = nullptr;

    void LoadClauseText();
    // Saves the text; false after a refusal or an error (shown).
    bool SaveClauseText();

    // The text without the spaces at its start and end (line breaks stay).
    static QString trimSpaces(const QString& text);

private:
    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
};

}   // namespace qorv::rootvale
