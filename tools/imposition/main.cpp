// Sheetwright: parts per press sheet and press sheets per paper sheet, with
// utilisation and layout pictures.

#include "platform/dialogs/dialogs.h"
#include "tools/imposition/frm_trimlay.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sheetwright"));
    QApplication::setApplicationDisplayName(qorv::impose::kProductTitle);
    qorv::loadQtTranslations();
    qorv::impose::TfrmTrimlay window;
    qorv::bringToFront(&window);
    return app.exec();
}
