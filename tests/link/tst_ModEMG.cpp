#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModComm.h"
#include "link/ModEMG.h"
#include "link/widgets/FrmEMG.h"
#include "support/TempProgramFolder.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringEncoder>
#include <QtTest>

using ModEMG::EmbeddedInfo;

namespace {
void put(int address, const QByteArray& bytes) {
    for (int i = 0; i < bytes.size(); ++i)
        ModComm::InfoBlockImage[size_t(address - 0x3B00 + i)] = Byte(bytes[i]);
}
} // namespace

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
        // A field never written holds no text (no serial number to know the radio by).
        QCOMPARE(EmbeddedInfo.SerialNumber, QChar(0) + QString(15, QLatin1Char(' ')));
        TempProgramFolder folder;
        ModMain::LanguageIndex = 1;
        FrmEMG dialog;
        QCOMPARE(dialog.Combo1[1]->currentText(), QStringLiteral("Band 1"));
        QVERIFY(!dialog.Text1[1]->isEnabled());
    }

    // A text field that holds nothing but 0xFF bytes (never written) is said to be erased, in
    // the dialog and in the information lines, not shown as the characters no code page has.
    void erasedFieldsSaySo_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("erased");
        QTest::newRow("english") << 1 << "(erased)";
        QTest::newRow("chinese") << 2 << "（已擦除）";
    }
    void erasedFieldsSaySo() {
        QFETCH(int, language);
        QFETCH(QString, erased);
        TempProgramFolder folder;
        ModFunLang::UseLanguage(language);
        ModComm::InfoBlockImage.fill(0xFF);
        put(0x3B20, "SN0001"); // written, then 00
        put(0x3B26, QByteArray(1, '\0'));
        put(0x3B90, QByteArray("\xFF\xFF", 2) + QByteArray(1, '\0')); // erased up to its end
        ModEMG::DecodeRadioInfo();
        const QList<ModEMG::Line> lines = ModEMG::InfoLines();
        QStringList values;
        for (const ModEMG::Line& line : lines) {
            QVERIFY2(!line.value.contains(QChar::ReplacementCharacter), qPrintable(line.caption));
            values << line.value;
        }
        // Serial number, manufacture code, the dates, reason, area and user codes, dealer
        // fields; the firmware numbers stay numbers.
        QCOMPARE(values.count(erased), 10);
        QCOMPARE(values[2], QStringLiteral("SN0001"));
        QCOMPARE(values[9], QStringLiteral("VFF.FF"));
        FrmEMG dialog;
        QCOMPARE(qobject_cast<QLineEdit*>(dialog.Text1[1])->text(), QStringLiteral("SN0001"));
        QCOMPARE(qobject_cast<QLineEdit*>(dialog.Text1[2])->text(), erased);
        QCOMPARE(qobject_cast<QLineEdit*>(dialog.Text1[11])->text(), erased);
        ModFunLang::UseLanguage(1);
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

    // The long texts are GB18030 whatever the program's language: a Chinese dealer text
    // reads the same in both, ASCII stays as it is.
    void chineseTexts_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << 1;
        QTest::newRow("chinese") << 2;
    }
    void chineseTexts() {
        QFETCH(int, language);
        ModMain::LanguageIndex = std::int16_t(language);
        ModComm::InfoBlockImage.fill(0x00);
        const QString dealer = QStringLiteral("北京无线电A1");
        const QString reason = QStringLiteral("更换电池 battery");
        QStringEncoder encoder("GB18030");
        QVERIFY(encoder.isValid());
        const QByteArray dealerBytes = encoder.encode(dealer);
        QCOMPARE(dealerBytes.size(), 12); // five characters of two bytes and two ASCII ones
        put(0x3B60, dealerBytes);
        put(0x3BA0, encoder.encode(reason));
        put(0x3B90, "Shop #1 ~");
        ModEMG::DecodeRadioInfo();
        QCOMPARE(EmbeddedInfo.DealerCode.trimmed(), dealer + QChar(0));
        QCOMPARE(EmbeddedInfo.DealerCode.size(), 16);
        QCOMPARE(EmbeddedInfo.MaintenanceReason.trimmed(), reason + QChar(0));
        QCOMPARE(EmbeddedInfo.Seller.trimmed(), QStringLiteral("Shop #1 ~") + QChar(0));
        ModMain::LanguageIndex = 1;
    }
};

QTEST_MAIN(tst_ModEMG)
#include "tst_ModEMG.moc"
