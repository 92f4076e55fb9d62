// The main window's file commands: new, open, save, save as, the channel lists, and files
// dropped on the window.
#include "mainwindow/frmMain.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "formats/CodeplugFiles.h"
#include "formats/csv/ChannelCsv.h"
#include "formats/text/CodeplugYaml.h"
#include "mainwindow/CompareCommands.h"
#include "mainwindow/EditCommands.h"
#include "mainwindow/FrmChannelImport.h"
#include "mainwindow/RecentFiles.h"
#include "platform/MessageBox.h"
#include "platform/widgets/FileDialog.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

bool frmMain::SaveIfModifiedPrompt(const QString& text) {
    if (!ModPreFile::IsDataChanged())
        return true;
    switch (MessageBox::show(text, MessageBox::Buttons::YesNoCancel, MessageBox::Icon::Question)) {
    case MessageBox::Answer::Yes:
        // The command replaces the document: it goes on only when the document was saved.
        return mnuFileSave_Click();
    case MessageBox::Answer::No:
        return true;
    default:
        return false;
    }
}

void frmMain::mnuFileNew_Click() {
    if (!SaveIfModifiedPrompt(ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("9001"), 512)))
        return;
    if (!ModMain::SkipResetConfirm &&
        MessageBox::show(ModMain::CommMessageTable.ResetWarning[ModMain::LanguageIndex],
                         MessageBox::Buttons::OkCancel, MessageBox::Icon::Warning) != MessageBox::Answer::Ok)
        return;
    ModPreFile::NewDataFile();
    Edit->Record({1001});
}

void frmMain::MnuSetInit_Click() {
    ModMain::SkipResetConfirm = -1;
    mnuFileNew_Click();
    ModMain::SkipResetConfirm = 0;
}

namespace {
// The settings keys of the folders last used for data files and for codeplug texts.
const QString kDataFileFolder = QStringLiteral("DataFileFolder");
const QString kCodeplugTextFolder = QStringLiteral("CodeplugTextFolder");
constexpr long kEveryCodeplug = 4151;
} // namespace

QList<FileDialog::Kind> frmMain::CodeplugFileKinds(bool save) const {
    const QString text = ModFunLang::GetLangText(7303);
    QList<FileDialog::Kind> kinds{
        {FileFilter, kDataFileFolder},
        {text + (save ? QStringLiteral(" (*.yaml)") : QStringLiteral(" (*.yaml *.yml)")),
         kCodeplugTextFolder}};
    // Either kind in one list; a file chosen there keeps its folder for its own kind.
    if (!save)
        kinds.append({ModFunLang::GetLangText(kEveryCodeplug) + QStringLiteral(" (*.dat *.yaml *.yml)"),
                      kDataFileFolder});
    return kinds;
}

void frmMain::mnuFileOpen_Click() {
    if (!SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex]))
        return;
    // The codeplug last opened or saved, of either kind, is the first of the recent files: the
    // dialog starts in its folder while it is there (else in the one last used for data files).
    const QString last = Recent->Files().value(0);
    const QString folder = last.isEmpty() ? QString() : QFileInfo(last).absolutePath();
    const QString start = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
    const QString name = FileDialog::getOpenFileName(this, QString(), CodeplugFileKinds(false), start);
    if (!name.isEmpty())
        OpenNamedDataFile(name);
}

namespace {
constexpr long kListIsNoCodeplug = 4152;

// A channel list by its header, read from the start of the file; a device or FIFO is none.
bool IsChannelListFile(const QString& name) {
    if (!ModPreFile::NotAFileReason(name).isEmpty())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Whole lines only, so a character cut at the end does not make the text undecodable.
    QByteArray head = file.read(64 * 1024);
    if (!file.atEnd())
        head.truncate(head.lastIndexOf('\n') + 1);
    return ChannelCsv::IsChannelList(head);
}
} // namespace

bool frmMain::OpenNamedDataFile(const QString& name) {
    // A list is no codeplug of either kind: the user is told which command takes it.
    if (IsChannelListFile(name)) {
        MessageBox::show(QStringLiteral("File Data Error!\r\n") + QDir::toNativeSeparators(name) +
                         QStringLiteral("\r\n") + ModFunLang::GetLangText(kListIsNoCodeplug));
        return false;
    }
    // The document keeps its name unless the new file was accepted.
    const QString previous = ModPreFile::DataFileName;
    ModPreFile::DataFileName = name;
    if (CodeplugFiles::Open()) {
        Edit->ResetHistory();
        Recent->Add(name);
        return true;
    }
    ModPreFile::DataFileName = previous;
    return false;
}

namespace {
// Saving over a codeplug text loses the comments a person wrote in it: asked first. Once saved,
// the text holds none of them, so it is asked before the first save only.
bool AgreedToLoseComments() {
    const QString name = ModPreFile::DataFileName;
    const QStringList lost = CodeplugFiles::CommentsLostOver(name, CodeplugFiles::BytesToSave());
    return lost.isEmpty() || MessageBox::show(ModFunLang::GetLangText(3705)
                                                  .arg(QFileInfo(name).fileName())
                                                  .arg(lost.size())
                                                  .arg(CodeplugYaml::Echoed(lost.first())),
                                              MessageBox::Buttons::OkCancel,
                                              MessageBox::Icon::Warning) == MessageBox::Answer::Ok;
}
} // namespace

bool frmMain::mnuFileSave_Click() {
    if (ModPreFile::IsUntitled)
        return mnuFileSaveAs_Click();
    const QString text = QLatin1Char('"') + QFileInfo(ModPreFile::DataFileName).fileName() +
                         QLatin1Char('"') +
                         ModMain::CommMessageTable.OverwriteConfirm[ModMain::LanguageIndex];
    if (MessageBox::show(text, MessageBox::Buttons::OkCancel, MessageBox::Icon::Question) !=
        MessageBox::Answer::Ok)
        return false;
    if (!AgreedToLoseComments() || !CodeplugFiles::Save())
        return false;
    Edit->Saved();
    Recent->Add(ModPreFile::DataFileName);
    return true;
}

bool frmMain::mnuFileSaveAs_Click() {
    // An untitled document's name is a bare one, preset in the folder last used.
    const QString name =
        FileDialog::getSaveFileName(this, QString(), CodeplugFileKinds(true), ModPreFile::DataFileName);
    if (name.isEmpty())
        return false;
    const QString previous = ModPreFile::DataFileName;
    ModPreFile::DataFileName = name;
    if (!AgreedToLoseComments() || !CodeplugFiles::Save()) {
        ModPreFile::DataFileName = previous;
        return false;
    }
    // The caption names the file the document now belongs to.
    Edit->Saved();
    Recent->Add(name);
    return true;
}

namespace {
// The settings key of the folder last used for channel lists.
const QString kChannelListFolder = QStringLiteral("ChannelListFolder");

QString ChannelListFilter() {
    return ModFunLang::GetLangText(1090) + QStringLiteral(" (*.csv)");
}
} // namespace

void frmMain::mnuFileExportChannels_Click() {
    // The list is named after the document: beside its file, or preset in the folder last used.
    const QFileInfo document(ModPreFile::DataFileName);
    const QString listName = document.completeBaseName() + QStringLiteral(".csv");
    const QString start = ModPreFile::IsUntitled ? listName : document.dir().filePath(listName);
    const QString name = FileDialog::getSaveFileName(this, ModFunLang::GetLangText(1007), kChannelListFolder,
                                                     start, ChannelListFilter());
    if (name.isEmpty())
        return;
    QString message;
    if (!ChannelCsv::ExportChannelsToFile(name, Codeplug::ChannelTable, Codeplug::ChannelCount, &message))
        MessageBox::show(message);
}

void frmMain::mnuFileCompare_Click() {
    CompareCommands::ShowCompare(this, CodeplugFileKinds(false));
}

void frmMain::mnuFileImportChannels_Click() {
    const QString name = FileDialog::getOpenFileName(this, ModFunLang::GetLangText(1008), kChannelListFolder,
                                                     QString(), ChannelListFilter());
    if (!name.isEmpty())
        ImportChannelsFrom(name);
}

void frmMain::ImportChannelsFrom(const QString& name) {
    const auto read = [name](const ChannelCsv::ImportOptions& options) {
        return ChannelCsv::ImportChannelsFromFile(name, Codeplug::ChannelTable, Codeplug::ChannelCount,
                                                  options);
    };
    ChannelCsv::ImportResult first = read(ChannelCsv::ImportMode::Merge);
    if (!first.FileError.isEmpty()) {
        MessageBox::show(first.FileError, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    FrmChannelImport dialog(read, std::move(first), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result().Accepted())
        return;
    ChannelCsv::StoreInCodeplug(dialog.Result());
    ShowListByData();
    Edit->Record({1091});
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString name = DroppedFile(event->mimeData());
    if (name.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended: a prompt or a dialog must not run inside it.
    QTimer::singleShot(0, this, [this, name] { OpenDroppedFile(name); });
}

QString frmMain::DroppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls[0].isLocalFile() ? urls[0].toLocalFile() : QString();
}

void frmMain::OpenDroppedFile(const QString& name) {
    if (QFileInfo(name).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
        IsChannelListFile(name)) {
        ImportChannelsFrom(name);
        return;
    }
    if (SaveIfModifiedPrompt(ModMain::CommMessageTable.SaveModifiedPrompt[ModMain::LanguageIndex]))
        OpenNamedDataFile(name);
}

void frmMain::mnuFileExit_Click() {
    close();
}
