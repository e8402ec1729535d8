/*
 * Holds a single empty test slot that QTEST_MAIN runs and passes.
 */
#include <QTest>
class TstHeaderBoxes : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(TstHeaderBoxes)
#include "tst_header_boxes.moc"
