/*
 * Fills LinkHost::Current with lambdas that each run a session dialog modally on the stack.
 * Progress updates and the end of a transfer reach the open progress dialog only through
 * FrmProgress's static functions, so they act only while RunTransfer's dialog is shown.
 */
#include "link/widgets/LinkDialogs.h"

#include "link/LinkHost.h"
#include "link/widgets/FrmEMG.h"
#include "link/widgets/FrmPassWord.h"
#include "link/widgets/FrmProgress.h"

#include <QApplication>

namespace LinkDialogs {

void Install() {
    LinkHost::Current = LinkHost::Host{
        .RunTransfer =
            [](QObject* parent) {
                // Showing the dialog starts the session; the session's end closes it.
                FrmProgress dialog(qobject_cast<QWidget*>(parent));
                // exec() returns when EndTransfer's CloseOpenForm, or a close by hand, ends the
                // dialog.
                dialog.exec();
            },
        .SetProgress = [](int percent) { FrmProgress::SetProgressValue(percent); },
        .EndTransfer = [](bool) { FrmProgress::CloseOpenForm(); },
        .AskPassword =
            [] {
                FrmPassWord dialog(QApplication::activeWindow());
                dialog.exec();
            },
        .ShowRadioInfo =
            [] {
                FrmEMG dialog(QApplication::activeWindow());
                dialog.exec();
            },
    };
}

} // namespace LinkDialogs
