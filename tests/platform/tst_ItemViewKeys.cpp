#include "platform/widgets/ItemViewKeys.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

class tst_ItemViewKeys : public QObject {
    Q_OBJECT

    // A dialog with a default button and a grid whose rows start with "1" to "4", which edits
    // nothing itself: editors are laid over its cells as the program's dialogs lay theirs.
    struct GridDialog {
        QDialog dialog;
        NoTypeToFind<QTableWidget>* grid = new NoTypeToFind<QTableWidget>(4, 2, &dialog);
        QLineEdit* box = new QLineEdit(grid->viewport());
        QComboBox* list = new QComboBox(grid->viewport());
        QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        bool escaped = false;
        GridDialog() {
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(grid);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            layout->addWidget(ok);
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 2; ++col)
                    grid->setItem(row, col,
                                  new QTableWidgetItem(QString::number(row + 1) + QString(col, 'x')));
            list->addItems({QStringLiteral("a"), QStringLiteral("b")});
            KeepEditorKeys(grid, [this] { escaped = true; });
            dialog.show();
            grid->setCurrentCell(1, 0);
            box->hide();
            list->hide();
        }
        // The editor over the current cell, with the focus; the grid itself for none.
        QWidget* open(const QString& editor) {
            QWidget* w = editor == QLatin1String("list")   ? static_cast<QWidget*>(list)
                         : editor == QLatin1String("grid") ? static_cast<QWidget*>(grid)
                                                           : static_cast<QWidget*>(box);
            box->setReadOnly(editor == QLatin1String("read-only box"));
            if (w != grid) {
                w->setGeometry(grid->visualRect(grid->currentIndex()));
                w->show();
            }
            w->setFocus();
            return w;
        }
    };

private slots:
    // A key an editor leaves stays with it: the grid behind does not move and the dialog does
    // not take it (no Esc closing, no Enter pressing the default button); Esc ends the edit
    // instead. Keys on the grid itself keep their meaning, but typed text finds no row.
    void keysStayWhereTheyAreTyped_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");      // the grid's current row afterwards
        QTest::addColumn<bool>("escaped"); // the edit was ended
        QTest::addColumn<bool>("open");    // the dialog is still open
        QTest::addColumn<QString>("boxText");
        QTest::newRow("digit typed into a box") << "box" << int(Qt::Key_3) << 1 << false << true << "3";
        QTest::newRow("digit a read-only box refuses")
            << "read-only box" << int(Qt::Key_3) << 1 << false << true << "";
        QTest::newRow("arrow in a box") << "box" << int(Qt::Key_Down) << 1 << false << true << "";
        QTest::newRow("Enter in a box") << "box" << int(Qt::Key_Return) << 1 << false << true << "";
        QTest::newRow("Esc in a box") << "box" << int(Qt::Key_Escape) << 1 << true << true << "";
        QTest::newRow("Esc in a list") << "list" << int(Qt::Key_Escape) << 1 << true << true << "";
        QTest::newRow("arrow on the grid") << "grid" << int(Qt::Key_Down) << 2 << false << true << "";
        QTest::newRow("digit on the grid") << "grid" << int(Qt::Key_3) << 1 << false << true << "";
        QTest::newRow("Esc on the grid") << "grid" << int(Qt::Key_Escape) << 1 << false << false << "";
    }
    void keysStayWhereTheyAreTyped() {
        QFETCH(QString, target);
        QFETCH(int, key);
        GridDialog d;
        QTest::keyClick(d.open(target), Qt::Key(key));
        QTEST(d.grid->currentRow(), "row");
        QCOMPARE(d.grid->currentColumn(), 0);
        QTEST(d.escaped, "escaped");
        QTEST(d.dialog.isVisible(), "open");
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QTEST(d.box->text(), "boxText");
    }
};

QTEST_MAIN(tst_ItemViewKeys)
#include "tst_ItemViewKeys.moc"
