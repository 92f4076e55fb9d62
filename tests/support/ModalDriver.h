#pragma once
// Drives a modal dialog the code under test opens: once a dialog of type T is the active
// modal widget, `act` runs on it (it should close the dialog). Polls on the event loop.
#include <QApplication>
#include <QTimer>
#include <functional>

template <typename T> void WhenModal(std::function<void(T*)> act, int pollMs = 5) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(pollMs);
}
