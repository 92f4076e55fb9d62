/*
 * Checks that the shared OptionsMain starts with frequency step index 1.
 */
#include "core/Codeplug.h"
#include <QtTest>

class tst_Smoke : public QObject {
    Q_OBJECT
private slots:
    void defaultsHold() { QCOMPARE(Codeplug::OptionsMain.FreqStepIndex, Integer(1)); }
};

QTEST_MAIN(tst_Smoke)
#include "tst_Smoke.moc"
