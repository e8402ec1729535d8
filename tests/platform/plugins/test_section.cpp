// A section library for the tests of section library creation. Its start-up
// fails when QORV_TEST_SECTION_FAIL is set (with that text, or by throwing
// when the text is "throw"); its Zxxymk shows the key it got and the number of
// its instance through the dialog door, so a test script sees both. The key
// "form" first opens a modal form named "testSectionForm" and shows whether it
// was accepted.

#include <QDialog>
#include <QObject>
#include <QString>

#include <stdexcept>

#include "platform/dialogs/dialogs.h"
#include "platform/plugins/section_library.h"

namespace {

class TestSection : public qorv::SectionLibrary
{
public:
    explicit TestSection(int number) : number_(number) { }

    void Zxxymk(const QString& gnsy) override
    {
        if (gnsy.trimmed().isEmpty())
            return;
        if (gnsy == QLatin1String("form")) {
            QDialog form;
            form.setObjectName(QStringLiteral("testSectionForm"));
            const int result = qorv::execModal(form);
            qorv::ShowMsg(QStringLiteral("测试模块"), QStringLiteral("form result %1").arg(result), qorv::kMsgOk,
                          qorv::kIconInformation);
            return;
        }
        qorv::ShowMsg(QStringLiteral("测试模块"), QStringLiteral("Zxxymk %1 #%2").arg(gnsy).arg(number_), qorv::kMsgOk,
                      qorv::kIconInformation);
    }

private:
    int number_;
};

class TestSectionFactory : public QObject, public qorv::SectionLibraryFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QORV_SECTION_LIBRARY_IID)
    Q_INTERFACES(qorv::SectionLibraryFactory)

public:
    std::unique_ptr<qorv::SectionLibrary> create(QString& error) override
    {
        const QString fail = qEnvironmentVariable("QORV_TEST_SECTION_FAIL");
        if (fail == QLatin1String("throw"))
            throw std::runtime_error("start-up threw");
        if (!fail.isEmpty()) {
            error = fail;
            return nullptr;
        }
        return std::make_unique<TestSection>(++created_);
    }

private:
    int created_ = 0;
};

}   // namespace

#include "test_section.moc"
