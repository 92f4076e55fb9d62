/*
 * Tests the main window's small dialogs: model and band, language, about, the factory-frequency
 * setting and the splash screen. Each test works a dialog through its widgets, then checks what it
 * changed: the ModMain globals, the settings file or the main window that owns it. Before each
 * test, init puts the language back to English and reloads the communication messages, because
 * tests such as languageSwitch leave those globals changed. ScriptedMessages blocks answer the
 * message boxes a click raises and record them, so that each box's title and buttons can be
 * checked.
 */
#include "core/Codeplug.h"
#include "core/ModFreDataFun.h"
#include "core/ModFunLang.h"
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "mainwindow/FrmInit.h"
#include "mainwindow/FrmLanguage.h"
#include "mainwindow/FrmModel.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/ProfileIni.h"
#include "support/BandFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {
// These are the band texts for index 0 and index 1. The upper Rx limits checked below, 478 and
// 490, match them.
const QString kBand0 = QStringLiteral("UHF{Rx(476 - 478 MHz) Tx(476 - 478 MHz)}");
const QString kBand1 = QStringLiteral("UHF{Rx(400 - 490 MHz) Tx(400 - 490 MHz)}");
// The text Qt gives a message box's OK button.
QString qtOkText() {
    // The box is fresh and has only an OK button, so its text comes from whichever Qt translation
    // is installed at that moment.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text();
}
} // namespace

class tst_SmallDialogs : public QObject {
    Q_OBJECT
    TempProgramFolder Folder;

private slots:
    void init() {
        // This undoes what languageSwitch leaves behind: index 1 goes with the English language
        // file.
        ModMain::LanguageIndex = 1;
        ModMain::LanguageFilePath = QStringLiteral("\\language\\english.ini");
        ModMain::InitCommMessages();
    }

    void modelShowsCurrentBand() {
        UseBand(1);
        // Another model code is set only while the dialog is built and is restored right after.
        // Showing the program's model and a disabled combo proves the dialog ignores the
        // document's model.
        ModMain::ModelCode = QStringLiteral("XY100"); // a document of another model
        FrmModel dlg;
        ModMain::ModelCode = ModMain::ProgramModelCode;
        QCOMPARE(dlg.Combo1[0]->currentText(), QStringLiteral("KM290Q"));
        QVERIFY(!dlg.Combo1[0]->isEnabled());
        // The combo counts bands from one, so the index 1 set by UseBand(1) shows as "Band 2".
        QCOMPARE(dlg.Combo1[1]->currentText(), QStringLiteral("Band 2"));
        QCOMPARE(dlg.Text1->toPlainText(), kBand1);
        // Changing the combo rewrites Text1 at once, with no OK needed.
        dlg.Combo1[1]->setCurrentIndex(0);
        QCOMPARE(dlg.Text1->toPlainText(), kBand0);
    }

    // OK on another band asks first; Cancel there keeps band and limits.
    void modelBandChange_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<MessageBox::Answer>("answer");
        QTest::addColumn<int>("band");
        QTest::addColumn<double>("rxHigh");
        // The choice is the band picked. Choice 1 is the current band, so no warning appears and
        // the limit stays 490. Choice 0 asks first, and only OK moves to band 0 with its 478
        // limit.
        QTest::newRow("same band") << 1 << false << MessageBox::Answer::Ok << 1 << 490.0;
        QTest::newRow("other band, cancelled") << 0 << true << MessageBox::Answer::Cancel << 1 << 490.0;
        QTest::newRow("other band, confirmed") << 0 << true << MessageBox::Answer::Ok << 0 << 478.0;
    }
    void modelBandChange() {
        QFETCH(int, choice);
        QFETCH(bool, asked);
        QFETCH(MessageBox::Answer, answer);
        UseBand(1);
        ModInitData::NewDefaultData();
        // Channel 150 at 455 MHz lies inside band 1 but outside band 0's 476 to 478. Its survival
        // therefore shows whether the frequencies were replaced.
        ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(150, QStringLiteral("455")));
        FrmModel dlg;
        dlg.Combo1[1]->setCurrentIndex(choice);
        {
            ScriptedMessages messages;
            // The warning is scripted only for the rows where the band changes.
            if (asked)
                messages.expect(QStringLiteral("Frequency data will be cleared."), answer);
            dlg.CommandOK->click();
            if (asked) {
                QCOMPARE(messages.shown().value(0).title, QStringLiteral("Warning"));
                QCOMPARE(messages.shown().value(0).buttons, MessageBox::Buttons::OkCancel);
            }
        }
        // Even when the warning is cancelled, the dialog itself ends Accepted.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QTEST(int(ModMain::BandIndex), "band");
        QCOMPARE(ModMain::BandText, ModMain::BandIndex == 0 ? kBand0 : kBand1);
        QTEST(ModMain::RxBandHigh[0], "rxHigh");
        // The new band's default document replaces the frequencies.
        QCOMPARE(ModFreDataFun::ChannelExists(150), ModMain::BandIndex == 1);
        QCOMPARE(ModPreFile::DataFileName, QStringLiteral("new.dat"));
        QVERIFY(Codeplug::ChannelCount > 0);
        // Each stored Rx frequency is turned to text and then to a number, and must lie within the
        // band's first Rx range. For band 0 that is 476 to 478.
        for (int i = 0; i < Codeplug::ChannelCount; ++i) {
            const double rx = ModShowFreFun::StoredFreqToText(Codeplug::ChannelTable[i].RxFreq).toDouble();
            QVERIFY2(rx >= ModMain::RxBandLow[0] && rx <= ModMain::RxBandHigh[0],
                     qPrintable(QString::number(rx)));
        }
    }

    void languageSwitch() {
        FrmLanguage dlg;
        // The combo index is LanguageIndex minus one. Index 0 is current because init set 1, and
        // picking index 1 gives LanguageIndex 2 and chinese.ini.
        QCOMPARE(dlg.Combo1->count(), 2);
        QCOMPARE(dlg.Combo1->currentIndex(), 0);
        dlg.Combo1->setCurrentIndex(1);
        dlg.CommandOK->click();
        QCOMPARE(ModMain::LanguageIndex, std::int16_t(2));
        QCOMPARE(ModMain::LanguageFilePath, QStringLiteral("\\language\\chinese.ini"));
        // A new dialog opens on the saved choice with a Chinese title. Cancel then leaves the
        // index at 2.
        FrmLanguage again;
        QCOMPARE(again.Combo1->currentIndex(), 1);
        QCOMPARE(again.windowTitle(), QStringLiteral("语言"));
        again.CommandCancel->click();
        QCOMPARE(ModMain::LanguageIndex, std::int16_t(2));
        // Qt's own texts switch with the language, both ways.
        QCOMPARE(qtOkText(), QStringLiteral("确定"));
        // Switching back restores the English file and Qt's own English OK text.
        FrmLanguage back;
        back.Combo1->setCurrentIndex(0);
        back.CommandOK->click();
        QCOMPARE(ModMain::LanguageFilePath, QStringLiteral("\\language\\english.ini"));
        QCOMPARE(qtOkText(), QStringLiteral("OK"));
    }

    // The language and band dialogs redraw the main window.
    void mainWindowFollows() {
        // frmMain reads and writes settings, and test mode keeps those away from the user's.
        QStandardPaths::setTestModeEnabled(true);
        UseBand(1);
        frmMain main;
        const QString englishNew = main.mnuFileNew->text();
        {
            // The dialog is parented to the main window, so its OK updates that window. The scope
            // closes it before the checks.
            FrmLanguage dlg(&main);
            dlg.Combo1->setCurrentIndex(1);
            dlg.CommandOK->click();
        }
        // The New menu item now carries language text 1001 in Chinese, which differs from the
        // English text read before.
        QCOMPARE(main.mnuFileNew->text(), ModFunLang::GetLangText(1001));
        QVERIFY(main.mnuFileNew->text() != englishNew);
        ModInitData::NewDefaultData();
        ModFreDataFun::AppendChannel(ModFreDataFun::MakeChannelRecord(150, QStringLiteral("455")));
        // ShowListByData draws the grid from the data, so row 150, column 1 shows the frequency
        // with five decimals.
        main.ShowListByData();
        QCOMPARE(main.CellText(0, 150, 1), QStringLiteral("455.00000"));
        {
            FrmModel dlg(&main);
            dlg.Combo1[1]->setCurrentIndex(0);
            // The warning is expected in Chinese, because the language was switched above.
            ScriptedMessages messages({{QStringLiteral("频率数据将被清除。"), MessageBox::Answer::Ok}});
            dlg.CommandOK->click();
        }
        // Band 0's default document replaced channel 150 and the main window's grid was redrawn,
        // so its cell is now empty.
        QCOMPARE(main.CellText(0, 150, 1), QString());
    }

    void aboutShowsVersion() {
        // As in modelShowsCurrentBand, the about box must show the program's model, not the
        // document's.
        ModMain::ModelCode = QStringLiteral("XY100");
        frmAbout dlg;
        ModMain::ModelCode = ModMain::ProgramModelCode;
        QCOMPARE(dlg.lblVersion->text(), QStringLiteral("Version 1.0.0"));
        QCOMPARE(dlg.lblTitle->text(), QStringLiteral("KM290Q"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("About"));
        QVERIFY(dlg.cmdSysInfo->isHidden());
    }

    void factoryFrequencyFlag() {
        // The flag is cleared first so the box starts unticked. Ticking it and pressing OK sets
        // the global to 1 and writes "1" under FactoryFres in language/mysetup.ini in the test
        // folder.
        ModMain::FactoryFresFlag = 0;
        FrmInit dlg;
        QVERIFY(!dlg.Check1->isChecked());
        dlg.Check1->setChecked(true);
        dlg.CommandOK->click();
        QCOMPARE(ModMain::FactoryFresFlag, std::int16_t(1));
        QCOMPARE(ProfileIni::getString(QStringLiteral("language"), QStringLiteral("FactoryFres"), QString(),
                                       255, Folder.file(QStringLiteral("language/mysetup.ini"))),
                 QStringLiteral("1"));
    }

    // The start picture of the language; without one the window still leads on.
    void splash_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("picture");
        QTest::newRow("English, picture present") << 1 << true;
        QTest::newRow("Chinese, no picture") << 2 << false;
    }
    void splash() {
        // An 8 x 8 picture is saved as StartE.jpg in the program folder. The English row shows it,
        // while the Chinese row finds no picture even though this file exists.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(Folder.file(QStringLiteral("StartE.jpg")), "JPG"));
        QFETCH(int, language);
        ModMain::LanguageIndex = std::int16_t(language);
        frmSplash splash;
        QTEST(!splash.picLogo->pixmap().isNull(), "picture");
        // The timer runs for 2000 ms. A click on the picture hands over at once: showMainWindow is
        // emitted once and the timer stops.
        QVERIFY(splash.Timer1->isActive());
        QCOMPARE(splash.Timer1->interval(), 2000);
        QSignalSpy handedOver(&splash, &frmSplash::showMainWindow);
        QTest::mouseClick(splash.picLogo, Qt::LeftButton);
        QCOMPARE(handedOver.count(), 1);
        QVERIFY(!splash.Timer1->isActive());
    }
};

QTEST_MAIN(tst_SmallDialogs)
#include "tst_SmallDialogs.moc"
