/*
 * Checks the document that would be saved and shows what the check finds. ShowCheck keeps one
 * modeless FrmCheck window and refreshes it on each call. AllowWrite shows a modal one before a
 * write, only when the setting is on and some finding is worse than a note. The setting is stored
 * under the application name as "1" or "0". GoTo turns a finding's place into a move in the main
 * window: a channel's grid row, or the view for the place's block.
 */
#include "mainwindow/CheckCommands.h"

#include "core/ModFunLang.h"
#include "formats/CodeplugFiles.h"
#include "mainwindow/FrmCheck.h"
#include "mainwindow/frmMain.h"
#include "platform/UserSettingsStore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

namespace CheckCommands {
namespace {
const QString kSection = QStringLiteral("Settings");
const QString kBeforeWriteKey = QStringLiteral("CheckBeforeWrite");
} // namespace

QList<CodeplugCheck::Finding> CheckDocument() {
    return CodeplugCheck::Check(CodeplugFiles::DocumentToSave());
}

void ShowCheck(frmMain* owner) {
    // One window, brought up to date each time.
    static QPointer<FrmCheck> window;
    // WA_DeleteOnClose deletes the window when it closes and the QPointer then reads null, so the
    // next call builds a new one.
    if (!window) {
        window = new FrmCheck(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->GoTo = [owner](const QString& place) { GoTo(owner, place); };
    }
    window->Show(CheckDocument());
    window->show();
    window->raise();
    window->activateWindow();
}

bool AllowWrite(frmMain* owner) {
    if (!CheckBeforeWrite())
        return true;
    const QList<CodeplugCheck::Finding> findings = CheckDocument();
    // Findings that are at worst notes let the write go on without asking.
    if (CodeplugCheck::Worst(findings) == CodeplugCheck::Severity::Note)
        return true;
    FrmCheck window(owner);
    window.AskBeforeWrite();
    window.Show(findings);
    // There is one slot per severity, indexed by the enum's value. For example, two errors and one
    // warning fill text 7713's arguments as 2, 1, 0 in error, warning, note order.
    int counts[3] = {};
    for (const CodeplugCheck::Finding& f : findings)
        ++counts[int(f.Level)];
    window.LabelSummary->setText(ModFunLang::GetLangText(7713)
                                     .arg(counts[int(CodeplugCheck::Severity::Error)])
                                     .arg(counts[int(CodeplugCheck::Severity::Warning)])
                                     .arg(counts[int(CodeplugCheck::Severity::Note)]));
    // Going to a place leaves the write for later.
    window.GoTo = [&window, owner](const QString& place) {
        // Rejecting first makes exec() return not accepted, so the write is skipped before the
        // main window moves to the place.
        window.reject();
        GoTo(owner, place);
    };
    return window.exec() == QDialog::Accepted;
}

bool CheckBeforeWrite() {
    // Only the stored "1" turns the check on. A missing or other value means off.
    return UserSettingsStore::getSetting(QCoreApplication::applicationName(), kSection, kBeforeWriteKey) ==
           QLatin1String("1");
}

void SetCheckBeforeWrite(bool on) {
    UserSettingsStore::saveSetting(QCoreApplication::applicationName(), kSection, kBeforeWriteKey,
                                   on ? QStringLiteral("1") : QStringLiteral("0"));
}

void GoTo(frmMain* owner, const QString& place) {
    // A place with a channel goes to that channel's row, column 1 of the first grid. Any other
    // place goes by its text before the first '.': "scan.x" opens the scan view. An unknown block
    // does nothing.
    if (const int channel = CodeplugCheck::ChannelOfPlace(place); channel > 0) {
        owner->SetGridCell(0, channel, 1);
        owner->MSFlexGrid1[0]->setFocus();
        owner->raise();
        owner->activateWindow();
        return;
    }
    const QString block = place.section(QLatin1Char('.'), 0, 0);
    if (block == QLatin1String("options") || block == QLatin1String("power_on"))
        owner->MnuViewSetMode_Click();
    else if (block == QLatin1String("keys"))
        owner->MnuViewKey_Click();
    else if (block == QLatin1String("scan"))
        owner->MnuViewScan_Click();
    else if (block == QLatin1String("alert"))
        owner->MnuViewAlert_Click();
}

} // namespace CheckCommands
