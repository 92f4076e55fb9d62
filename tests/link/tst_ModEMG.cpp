#include "core/ModMain.h"
#include "link/FrmEMG.h"
#include "link/ModComm.h"
#include "link/ModEMG.h"
#include "support/TempProgramFolder.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using ModEMG::EmbeddedInfo;

class tst_ModEMG : public QObject {
    Q_OBJECT
private slots:
    void allFF() {
        ModComm::InfoBlockImage.fill(0xFF);
        ModEMG::DecodeRadioInfo();
        QCOMPARE(EmbeddedInfo.ModelText, QString());
        QCOMPARE(EmbeddedInfo.UserCode, QString(4, QLatin1Char(' ')));
        QCOMPARE(EmbeddedInfo.VersionText, QStringLiteral("Error Version"));
        QCOMPARE(EmbeddedInfo.RfFirmwareText, QStringLiteral("VFF.FF"));
        QCOMPARE(EmbeddedInfo.LcdFirmwareText, QStringLiteral("VFF.FF"));
        QCOMPARE(int(EmbeddedInfo.Band), 255);
        QCOMPARE(EmbeddedInfo.SerialNumber, QString(16, QChar(0xFF)));
        TempProgramFolder folder;
        ModMain::LanguageIndex = 1;
        FrmEMG dialog;
        QCOMPARE(dialog.Combo1[1]->currentText(), QStringLiteral("Band 1"));
        QVERIFY(!dialog.Text1[1]->isEnabled());
    }

    void allZero() {
        ModComm::InfoBlockImage.fill(0x00);
        ModEMG::DecodeRadioInfo();
        QCOMPARE(EmbeddedInfo.AreaCode, QString());
        QCOMPARE(EmbeddedInfo.VersionText, QStringLiteral("Error Version"));
        QCOMPARE(EmbeddedInfo.RfFirmwareText, QStringLiteral("V0.00"));
        QCOMPARE(int(EmbeddedInfo.Band), 0);
        QCOMPARE(EmbeddedInfo.MaintenanceReason, QChar(0) + QString(95, QLatin1Char(' ')));
    }

    void fields() {
        ModComm::InfoBlockImage.fill(0x00);
        auto put = [](int address, const QByteArray& bytes) {
            for (int i = 0; i < bytes.size(); ++i)
                ModComm::InfoBlockImage[size_t(address - 0x3B00 + i)] = Byte(bytes[i]);
        };
        put(0x3B00, "KM290Q");
        put(0x3B07, "0100");
        put(0x3B0B, QByteArray("\x01\x05\x0A\x10", 4));
        put(0x3B20, "0123456789ABCDEF"); // fills its field: no terminator
        put(0x3B40, "MANUFACTEXTRA---"); // only 8 bytes belong to the code
        put(0x3B1C, "86");
        ModEMG::DecodeRadioInfo();
        QCOMPARE(EmbeddedInfo.ModelText, QStringLiteral("KM290Q"));
        QCOMPARE(EmbeddedInfo.VersionText, QStringLiteral("01.00"));
        QCOMPARE(EmbeddedInfo.RfFirmwareText, QStringLiteral("V1.05"));
        QCOMPARE(EmbeddedInfo.LcdFirmwareText, QStringLiteral("VA.10"));
        QCOMPARE(EmbeddedInfo.SerialNumber, QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(EmbeddedInfo.ManufactureCode, QStringLiteral("MANUFACT"));
        QCOMPARE(EmbeddedInfo.AreaCode, QStringLiteral("86"));

        TempProgramFolder folder;
        ModMain::LanguageIndex = 2;
        FrmEMG dialog;
        QCOMPARE(dialog.Label1[7]->text(), QString());
        QCOMPARE(qobject_cast<QLineEdit*>(dialog.Text1[1])->text(), QStringLiteral("0123456789ABCDEF"));
        ModMain::LanguageIndex = 1;
    }
};

QTEST_MAIN(tst_ModEMG)
#include "tst_ModEMG.moc"
