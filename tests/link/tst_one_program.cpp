// The suite's libraries in one program. What this test proves is done by the
// build: the program links although every object of every library is in it
// (no name is defined twice), and every header compiles together with all
// the others (no type is defined twice). Running it shows that the start-up
// code of all the libraries lives together.

#include <QTest>

#include "common/forms/frame/library_profile.h"
#include "platform/compat/text_routines.h"
#include "common/forms/print/print_profile.h"

using namespace qorv;

class TstOneProgram : public QObject
{
    Q_OBJECT

private slots:
    // The print's maker text is the one text routine of the module block:
    // the operator label trimmed, then the part after its last point.
    void printMakerUsesTheOneTextRoutine()
    {
        PrintProfile p = PrintProfile::forLibrary(Library::Rootvale);
        p.operatorName = QStringLiteral(" 会计.张三 ");
        QCOMPARE(p.makerName(), TextAfterLastDot(p.operatorName));
        QCOMPARE(p.makerName(), QStringLiteral("张三"));
    }
};

QTEST_GUILESS_MAIN(TstOneProgram)
#include "tst_one_program.moc"
