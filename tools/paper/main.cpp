// Toolvane: the paper price and spine thickness calculators. One instance per
// user; a second start says so and ends.

#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "tools/paper/frm_toolvane.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Toolvane"));
    qorv::loadQtTranslations();
    qorv::SingleInstance instance(QStringLiteral("Toolvane"));
    if (!instance.isFirst()) {
        qorv::showPlainBox(qorv::paper::kProgramTitle, qorv::paper::kProgramTitle + QStringLiteral(" 已运行!"));
        return 0;
    }
    qorv::paper::frmToolvane window;
    qorv::bringToFront(&window);
    return app.exec();
}
