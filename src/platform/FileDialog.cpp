#include "platform/FileDialog.h"

#include <QFileDialog>

namespace FileDialog {
namespace {
Responder& responder() {
    static Responder r;
    return r;
}

// Qt's own dialog, not the desktop's: it speaks the program's language, which the desktop's
// dialog would not follow.
constexpr QFileDialog::Options kOptions = QFileDialog::DontUseNativeDialog;
} // namespace

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter) {
    if (responder())
        return responder()(Mode::Open, caption, startName, filter);
    return QFileDialog::getOpenFileName(parent, caption, startName, filter, nullptr, kOptions);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startName,
                        const QString& filter) {
    if (responder())
        return responder()(Mode::Save, caption, startName, filter);
    return QFileDialog::getSaveFileName(parent, caption, startName, filter, nullptr, kOptions);
}

void setResponder(Responder r) {
    responder() = std::move(r);
}

} // namespace FileDialog
