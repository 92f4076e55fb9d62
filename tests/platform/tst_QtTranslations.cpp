/*
 * Tests that switching the program's language also switches Qt's own texts: message box buttons,
 * file dialog accept buttons and file type names. Before showing a dialog, each check registers a
 * handler with WhenModal. The handler reads the texts and closes the dialog, so the call that
 * showed it returns. cleanup returns to English after every test function.
 */
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "platform/widgets/FileDialog.h"
#include "support/ModalDriver.h"

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {
// Shows a real box through the program's one message box and gives the texts of its buttons
// in the box's order; answers with the first.
QStringList shownButtonTexts(MessageBox::Buttons buttons) {
    QStringList texts;
    // The handler is registered before MessageBox::show, because it must close the box for show to
    // return. Clicking the first button does that.
    WhenModal<QMessageBox>([&texts](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        box->buttons().first()->click();
    });
    MessageBox::show(QStringLiteral("text"), buttons);
    return texts;
}
} // namespace

class tst_QtTranslations : public QObject {
    Q_OBJECT

private slots:
    // Going back to English after each test function keeps one test's language from reaching the
    // next, even after a failure.
    void cleanup() { QtTranslations::use(QStringLiteral("en")); }

    void messageBoxButtons_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<MessageBox::Buttons>("buttons");
        QTest::addColumn<QStringList>("texts");
        using B = MessageBox::Buttons;
        QTest::newRow("zh ok") << "zh_CN" << B::Ok << QStringList{"确定"};
        QTest::newRow("zh ok cancel") << "zh_CN" << B::OkCancel << QStringList{"确定", "取消"};
        QTest::newRow("zh yes no cancel")
            << "zh_CN" << B::YesNoCancel << QStringList{"是(&Y)", "否(&N)", "取消"};
        QTest::newRow("zh retry cancel") << "zh_CN" << B::RetryCancel << QStringList{"重试", "取消"};
        QTest::newRow("en ok cancel") << "en" << B::OkCancel << QStringList{"OK", "Cancel"};
        QTest::newRow("en yes no") << "en" << B::YesNo << QStringList{"&Yes", "&No"};
        QTest::newRow("en retry cancel") << "en" << B::RetryCancel << QStringList{"Retry", "Cancel"};
    }
    void messageBoxButtons() {
        QFETCH(QString, locale);
        QFETCH(MessageBox::Buttons, buttons);
        QFETCH(QStringList, texts);
        QVERIFY(QtTranslations::use(locale));
        QStringList shown = shownButtonTexts(buttons);
        // Sizes are compared first, so a missing or extra button is reported on its own before the
        // sorted lists are compared.
        QCOMPARE(shown.size(), texts.size());
        // The order of the buttons follows the desktop's style; the texts are what matters.
        std::sort(shown.begin(), shown.end());
        std::sort(texts.begin(), texts.end());
        QCOMPARE(shown, texts);
    }

    // Switching back and forth replaces the translation rather than piling them up.
    void switchesBackAndForth() {
        // Two rounds show that switching to a language again after leaving it still takes effect.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(QtTranslations::use(QStringLiteral("zh_CN")));
            QCOMPARE(shownButtonTexts(MessageBox::Buttons::Ok), QStringList{"确定"});
            QVERIFY(QtTranslations::use(QStringLiteral("en")));
            QCOMPARE(shownButtonTexts(MessageBox::Buttons::Ok), QStringList{"OK"});
        }
        // A language without an installed translation leaves Qt's English.
        QVERIFY(QtTranslations::use(QStringLiteral("zh_CN")));
        // use returns false for a language with no installed translation, and Qt's texts fall back
        // to English rather than staying Chinese.
        QVERIFY(!QtTranslations::use(QStringLiteral("tlh")));
        QCOMPARE(shownButtonTexts(MessageBox::Buttons::Ok), QStringList{"OK"});
    }

    // The file dialog is Qt's own, so it follows the translation.
    void fileDialog_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        QTest::newRow("zh open") << "zh_CN" << false << "打开(&O)";
        QTest::newRow("zh save") << "zh_CN" << true << "保存(&S)";
        QTest::newRow("en open") << "en" << false << "&Open";
        QTest::newRow("en save") << "en" << true << "&Save";
    }
    void fileDialog() {
        QFETCH(QString, locale);
        QFETCH(bool, save);
        QFETCH(QString, accept);
        QVERIFY(QtTranslations::use(locale));
        bool widgetDialog = false;
        QString acceptText;
        // The handler records whether Qt's widget dialog is in use, since only that dialog's
        // button box can be found here. Rejecting it makes the call return an empty name.
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            widgetDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QPushButton* button =
                box ? box->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open) : nullptr;
            // A missing button box or button leaves the text empty, so the check fails on the
            // comparison.
            acceptText = button ? button->text() : QString();
            dialog->reject();
        });
        const QString name =
            save ? FileDialog::getSaveFileName(nullptr, "c", "Folder", QDir::tempPath(), "Data (*.dat)")
                 : FileDialog::getOpenFileName(nullptr, "c", "Folder", QDir::tempPath(), "Data (*.dat)");
        QCOMPARE(name, QString());
        QVERIFY(widgetDialog);
        QCOMPARE(acceptText, accept);
    }

    // The file dialog's list names the type of each entry; Qt's Chinese file lacks these.
    void fileTypeTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("folder");
        QTest::newRow("zh") << "zh_CN"
                            << "文件夹";
        QTest::newRow("en") << "en"
                            << "Folder";
    }
    void fileTypeTexts() {
        QFETCH(QString, locale);
        QVERIFY(QtTranslations::use(locale));
        // The temporary folder serves as any existing folder whose type name the translation must
        // supply.
        QTEST(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), "folder");
    }
};

QTEST_MAIN(tst_QtTranslations)
#include "tst_QtTranslations.moc"
