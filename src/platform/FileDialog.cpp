#include "platform/FileDialog.h"

#include <QFileDialog>

namespace FileDialog {
namespace {
Responder& responder() {
    static Responder r;
    return r;
}
} // namespace

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter) {
    if (responder())
        return responder()(Mode::Open, caption, startName, filter);
    return QFileDialog::getOpenFileName(parent, caption, startName, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter) {
    if (responder())
        return responder()(Mode::Save, caption, startName, filter);
    return QFileDialog::getSaveFileName(parent, caption, startName, filter);
}

void setResponder(Responder r) {
    responder() = std::move(r);
}

} // namespace FileDialog
