// Datewell: a small calendar program the shell starts from its menu.

#include "platform/dialogs/dialogs.h"
#include "tools/calendar/datewell_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Datewell"));
    qorv::loadQtTranslations();
    qorv::DatewellWindow window;
    qorv::bringToFront(&window);
    return app.exec();
}
