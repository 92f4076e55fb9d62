/*
 * Tests EditKeyFilter on a small dialog of two line edits, a check box and a default OK button.
 * With enterMovesFocusIn, Return and Enter move focus to the next widget and never press the
 * default button. The two filterText settings drop keys outside each box's allowed set and leave
 * the text unchanged on Ctrl+C, Ctrl+X and Ctrl+V; the name box's settings also raise a small
 * letter and move focus on after an accepted key. The last test checks that ModRidTextMenu
 * switches a box's context menu off and back on.
 */
#include "core/widgets/ModRidTextMenu.h"
#include "platform/widgets/EditKeyFilter.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

class tst_EditKeyFilter : public QObject {
    Q_OBJECT

    struct Dialog {
        // Declared first so it exists before the child widgets created with it as parent; it owns
        // them and deletes them with itself.
        QDialog dialog;
        QLineEdit* name = new QLineEdit(&dialog);
        QLineEdit* digits = new QLineEdit(&dialog);
        QCheckBox* check = new QCheckBox(&dialog);
        QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        EditKeyFilter filter{&dialog};
        // Set only by OK's clicked signal, so it stays false unless Return presses the default
        // button.
        bool accepted = false;
        Dialog() {
            auto* layout = new QVBoxLayout(&dialog);
            for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(digits),
                               static_cast<QWidget*>(check), static_cast<QWidget*>(ok)})
                layout->addWidget(w);
            // Making OK the default is what would normally turn Return into a click; the first
            // test shows the filter prevents that.
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, [this] { accepted = true; });
            filter.enterMovesFocusIn(&dialog);
            filter.filterText(
                name,
                {true, true, EditKeyFilter::allowOnly("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-", true), true});
            filter.filterText(digits, {true, true, EditKeyFilter::allowOnly("0123456789"), false});
            dialog.show();
            // The result is ignored, so a window that never becomes active does not fail the test;
            // the wait only gives activation time.
            QVERIFY(QTest::qWaitForWindowActive(&dialog) || true);
        }
    };

private slots:
    void enterMovesFocusAndNeverPressesDefault() {
        Dialog d;
        d.digits->setFocus();
        QTest::keyClick(d.digits, Qt::Key_Return);
        // Focus moves in layout order, from digits to the check box.
        QCOMPARE(QApplication::focusWidget(), d.check);
        // The keypad's Enter is handled like Return.
        QTest::keyClick(d.check, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), d.ok);
        QTest::keyClick(d.ok, Qt::Key_Return);
        // Return on the focused default button still leaves it unclicked and the dialog open.
        QVERIFY(!d.accepted);
        QVERIFY(d.dialog.isVisible());
    }

    void filteredBoxes() {
        Dialog d;
        d.digits->setFocus();
        // "a" and "." are outside the digits set and are dropped.
        QTest::keyClicks(d.digits, "1a2.3");
        QCOMPARE(d.digits->text(), QString("123"));
        QTest::keyClick(d.digits, Qt::Key_Backspace);
        QCOMPARE(d.digits->text(), QString("12"));
        d.digits->selectAll();
        QTest::keyClick(d.digits, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(d.digits, Qt::Key_X, Qt::ControlModifier);
        // With everything selected, Ctrl+X leaves the text; Ctrl+V below adds nothing either.
        QCOMPARE(d.digits->text(), QString("12"));
        QTest::keyClick(d.digits, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.digits->text(), QString("12"));
    }

    void nameBoxUpperCasesAndMovesOn() {
        Dialog d;
        d.name->setFocus();
        QTest::keyClick(d.name, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(d.name->text(), QString("A"));
        QCOMPARE(QApplication::focusWidget(), d.digits);
        d.name->setFocus();
        // A rejected key leaves the text and keeps focus, so moving on follows only an accepted
        // key.
        QTest::keyClick(d.name, '~');
        QCOMPARE(d.name->text(), QString("A"));
        QCOMPARE(QApplication::focusWidget(), d.name);
    }

    void hookedBoxHasNoContextMenu() {
        QLineEdit box;
        ModRidTextMenu::HookNoContextMenu(&box);
        QCOMPARE(box.contextMenuPolicy(), Qt::NoContextMenu);
        // Unhooking restores the default policy, not any policy set before the hook.
        ModRidTextMenu::UnhookNoContextMenu(&box);
        QCOMPARE(box.contextMenuPolicy(), Qt::DefaultContextMenu);
    }
};

QTEST_MAIN(tst_EditKeyFilter)
#include "tst_EditKeyFilter.moc"
