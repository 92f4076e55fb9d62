/*
 * Shows a frameless splash picture chosen by the language index, then closes and emits
 * showMainWindow, either two seconds after construction or at the first mouse release on the
 * picture. The constructor builds the label, loads the picture and starts the timer, and both ways
 * out end in Finish.
 */
#include "mainwindow/frmSplash.h"

#include "core/ModMain.h"
#include "platform/ProgramFolder.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen) {
    setObjectName(QStringLiteral("frmSplash"));
    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setAlignment(Qt::AlignCenter);
    picLogo->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picLogo);

    QString file;
    // Index 1 picks StartE, index 2 StartC; any other index leaves file empty, so no picture
    // loads.
    if (ModMain::LanguageIndex == 1)
        file = ProgramFolder::dataFile(QStringLiteral("\\StartE.jpg"));
    else if (ModMain::LanguageIndex == 2)
        file = ProgramFolder::dataFile(QStringLiteral("\\StartC.jpg"));
    // A missing or unreadable picture leaves the window empty; it still leads on.
    const QPixmap picture = file.isEmpty() ? QPixmap() : QPixmap(file);
    picLogo->setPixmap(picture);
    // An empty label with zero margins would leave a tiny window, so it gets a minimum size.
    if (picture.isNull())
        picLogo->setMinimumSize(320, 200);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Finish);
    Timer1->start();
}

void frmSplash::Finish() {
    // Stopped first, so a timeout cannot finish again after a click has.
    Timer1->stop();
    close();
    emit showMainWindow();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picLogo && event->type() == QEvent::MouseButtonRelease)
        Finish();
    // Returning false still lets the label receive the event.
    return false;
}
