// The markers of a procedure file as parseProcedureText() reads them: a value's type is the rest
// of its marker line, so that a type of several words reaches the server function and its
// signature whole.
#include "platform/db/procedure_text.h"

#include <QtTest>

#include <stdexcept>

using namespace qorv;

class TstProcedureText : public QObject
{
    Q_OBJECT

private slots:
    void valueTypes_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("type");   // empty: the file is refused
        QTest::newRow("one word") << "-- @parameter q bigint"
                                  << "bigint";
        QTest::newRow("two words") << "-- @parameter q double precision"
                                   << "double precision";
        QTest::newRow("blanks between") << "-- @parameter q  double   precision "
                                        << "double precision";
        QTest::newRow("a variable of four") << "-- @variable q timestamp without time zone"
                                            << "timestamp without time zone";
        QTest::newRow("no type") << "-- @parameter q"
                                 << "";
    }
    void valueTypes()
    {
        QFETCH(QString, marker);
        QFETCH(QString, type);
        const QString text = QStringLiteral("-- @procedure xt_probe\n") + marker
            + QStringLiteral("\n-- @statement s step\nSELECT :q;\n");
        if (type.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(std::logic_error, parseProcedureText(QStringLiteral("probe"), text));
            return;
        }
        const ProcedureText p = parseProcedureText(QStringLiteral("probe"), text);
        const bool parameter = marker.contains(QLatin1String("@parameter"));
        QCOMPARE(parameter ? p.parameters.size() : p.variables.size(), 1);
        QCOMPARE((parameter ? p.parameters : p.variables).first().type, type);
        QVERIFY(procedureFunction(p).contains(QStringLiteral("p_q ") + type + (parameter ? u')' : u';')));
        QCOMPARE(procedureSignature(p),
                 parameter ? QStringLiteral("xt_probe(%1)").arg(type) : QStringLiteral("xt_probe()"));
    }
};

QTEST_GUILESS_MAIN(TstProcedureText)
#include "tst_procedure_text.moc"
