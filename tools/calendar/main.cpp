// Datewell: a small calendar program the shell starts from its menu.

#include "tools/calendar/datewell_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Datewell"));
    qorv::DatewellWindow window;
    window.show();
    return app.exec();
}
