#include "platform/widgets/FileDialog.h"

#include "platform/LockFiles.h"
#include "platform/UserSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace FileDialog {
namespace {
Responder& responder() {
    static Responder r;
    return r;
}

// The last-used folders are kept under the program's title, in the section of the main
// window's placement.
const QString kSection = QStringLiteral("Settings");

// Qt's own dialog, not the desktop's: it speaks the program's language, which the desktop's
// dialog would not follow. Its detail columns (name, size, type, date) are wholly in view: the
// size, type and date columns take the width of their heading and of what they show, and the
// dialog grows to hold all four, as far as the screen allows. It does so once, as it first
// shows its folder; afterwards its size and place are the user's, whatever folder is opened.
class WholeColumnsDialog : public QFileDialog {
public:
    WholeColumnsDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
        : QFileDialog(parent, caption, start, filter) {
        setOption(DontUseNativeDialog);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        if (shown_)
            return;
        shown_ = true;
        // The dialog's own widgets may be made only now, and what the first folder shows can
        // come in before or after: the fit waits for that folder, then lets go.
        auto* model = findChild<QFileSystemModel*>();
        const QString first = QDir::cleanPath(directory().absolutePath());
        if (model && model->rowCount(model->index(first)) == 0) {
            firstLoaded_ =
                connect(model, &QFileSystemModel::directoryLoaded, this, [this, first](const QString& path) {
                    if (QDir::cleanPath(path) != first)
                        return;
                    disconnect(firstLoaded_);
                    QTimer::singleShot(0, this, &WholeColumnsDialog::fitColumns);
                });
        }
        fitColumns();
    }

private:
    void fitColumns() {
        auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree || !tree->isVisible())
            return; // the list view has no columns
        QHeaderView* header = tree->header();
        const QAbstractItemView* view = tree;
        int needed = 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            if (i > 0)
                header->resizeSection(i, std::max({header->sectionSize(i), header->sectionSizeHint(i),
                                                   view->sizeHintForColumn(i)}));
            needed += header->sectionSize(i);
        }
        const int shortage = needed - tree->viewport()->width();
        if (shortage <= 0)
            return;
        const QRect room = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        const int frameExtra = frame.width() - width();
        const int grown = std::min(width() + shortage, room.width() - frameExtra);
        const int left = std::clamp(frame.left() - (grown - width()) / 2, room.left(),
                                    room.left() + room.width() - grown - frameExtra);
        resize(grown, height());
        move(left, frame.top());
    }

    bool shown_ = false;
    QMetaObject::Connection firstLoaded_;
};

// "Data File (*.dat)" gives "dat"; a filter without a pattern of one extension gives nothing.
QString FirstExtension(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    return pattern.match(filter).captured(1);
}

QString appName() {
    return QCoreApplication::applicationName();
}

QString startPath(const QString& folderKey, const QString& startName) {
    const QFileInfo start(startName);
    if (start.isAbsolute() && (start.isDir() || start.dir().exists()))
        return startName;
    const QFileInfo last(UserSettingsStore::getSetting(appName(), kSection, folderKey));
    // A bare name is never taken from the working folder: started by its script, that is the
    // program's own, and the user's files are not there.
    const QString folder = last.isAbsolute() && last.isDir() ? last.filePath() : QDir::homePath();
    return start.fileName().isEmpty() ? folder : QDir(folder).filePath(start.fileName());
}

// The kind whose filter lists the file's extension; -1 for none.
int KindOf(const QList<Kind>& kinds, const QString& name) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    const QString suffix = QFileInfo(name).suffix();
    for (int i = 0; i < kinds.size(); ++i) {
        auto it = pattern.globalMatch(kinds[i].filter);
        while (it.hasNext())
            if (it.next().captured(1).compare(suffix, Qt::CaseInsensitive) == 0)
                return i;
    }
    return -1;
}

QString chosen(const QList<Kind>& kinds, int selected, const QString& name) {
    if (!name.isEmpty()) {
        const int kind = KindOf(kinds, name);
        UserSettingsStore::saveSetting(appName(), kSection, kinds[kind >= 0 ? kind : selected].folderKey,
                                       QFileInfo(name).absolutePath());
    }
    return name;
}

QString run(QWidget* parent, Mode mode, const QString& caption, const QList<Kind>& kinds,
            const QString& startName) {
    int selected = std::max(0, KindOf(kinds, startName));
    const QString start = startPath(kinds[selected].folderKey, startName);
    QStringList filters;
    for (const Kind& kind : kinds)
        filters << kind.filter;
    if (responder())
        return chosen(kinds, selected, responder()(mode, caption, start, filters.join(QStringLiteral(";;"))));
    // Closing, the dialog keeps its state in Qt's own settings store, under a lock that a window
    // killed meanwhile leaves behind: the store would wait 30 s for it.
    LockFiles::clearStale(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName() +
                          QStringLiteral(".lock"));
    WholeColumnsDialog dialog(parent, caption, start, filters.join(QStringLiteral(";;")));
    dialog.selectNameFilter(kinds[selected].filter);
    if (mode == Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the type's, so the file is listed when it is
        // opened again; the dialog then also asks before replacing a file of the full name.
        dialog.setDefaultSuffix(FirstExtension(kinds[selected].filter));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Picking another kind goes to the folder last used for it and gives its extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const int i = int(filters.indexOf(filter));
        if (i < 0 || i == selected)
            return;
        selected = i;
        if (mode == Mode::Save)
            dialog.setDefaultSuffix(FirstExtension(filter));
        const QFileInfo last(UserSettingsStore::getSetting(appName(), kSection, kinds[i].folderKey));
        if (last.isAbsolute() && last.isDir())
            dialog.setDirectory(last.filePath());
    });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return chosen(kinds, selected, dialog.selectedFiles().value(0));
}
} // namespace

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folderKey,
                        const QString& startName, const QString& filter) {
    return run(parent, Mode::Open, caption, {{filter, folderKey}}, startName);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folderKey,
                        const QString& startName, const QString& filter) {
    return run(parent, Mode::Save, caption, {{filter, folderKey}}, startName);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QList<Kind>& kinds,
                        const QString& startName) {
    return run(parent, Mode::Open, caption, kinds, startName);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QList<Kind>& kinds,
                        const QString& startName) {
    return run(parent, Mode::Save, caption, kinds, startName);
}

void setResponder(Responder r) {
    responder() = std::move(r);
}

} // namespace FileDialog
