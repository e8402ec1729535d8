// A section library for the shell's tests. Like a real library it reads the
// stored login values when its public class is created; its start-up fails
// with the text of QORV_SHELL_SECTION_FAIL when that is set. Zxxymk shows the
// key it got, the number of its instance and the operator of the login values
// through the dialog door, so a test script sees all three.

#include <QObject>
#include <QString>

#include "platform/dialogs/dialogs.h"
#include "platform/plugins/section_library.h"
#include "platform/settings/settings.h"

namespace {

class ShellTestSection : public qorv::SectionLibrary
{
public:
    ShellTestSection(int number, QString operatorCode) : number_(number), operator_(std::move(operatorCode)) { }

    void Zxxymk(const QString& gnsy) override
    {
        if (gnsy.trimmed().isEmpty())
            return;
        qorv::ShowMsg(QStringLiteral("测试模块"),
                      QStringLiteral("Zxxymk %1 #%2 %3").arg(gnsy).arg(number_).arg(operator_), qorv::kMsgOk,
                      qorv::kIconInformation);
    }

private:
    int number_;
    QString operator_;
};

class ShellTestSectionFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        const QString fail = qEnvironmentVariable("QORV_SHELL_SECTION_FAIL");
        if (!fail.isEmpty()) {
            error = fail;
            return nullptr;
        }
        return std::make_unique<ShellTestSection>(++created_, qorv::LoginValues::load().Xtczybm);
    }

private:
    int created_ = 0;
};

}   // namespace

#include "shell_test_section.moc"
