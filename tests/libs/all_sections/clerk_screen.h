#pragma once

// The screen a clerk works on, 1366x768, as the offscreen platform's only screen (it is 800x600
// unless told otherwise), for the test programs that measure windows or open them maximised:
//
//   int main(int argc, char** argv) { return qorv::test::runOnClerkScreen<TstWindowGeometry>(argc, argv); }

#include <QApplication>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

namespace qorv::test {

inline constexpr QSize kClerkScreen(1366, 768);

// Runs the test object `Test` in an application whose offscreen screen is the clerk's.
template <class Test> int runOnClerkScreen(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"windowFrameMargins": false, "screens": [{"name": "clerk", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kClerkScreen.width())
                   .arg(kClerkScreen.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}   // namespace qorv::test
