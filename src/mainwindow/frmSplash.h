#pragma once
// The splash window: the start picture of the language, then the main window. Start-up
// shows the main window directly; nothing opens this window.
#include <QWidget>

class QLabel;
class QTimer;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // A click on the picture or the first tick: close and hand over to the main window.
    void Finish();

    QLabel* picLogo = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void showMainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
