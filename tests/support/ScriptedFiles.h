#pragma once
// Answers the program's file dialogs while in scope, with the given names in turn, and
// records every dialog asked. An empty name is the user cancelling.
#include "platform/widgets/FileDialog.h"

#include <QList>
#include <QStringList>

class ScriptedFiles {
public:
    // What a dialog gets once the names have run out.
    enum class WhenDone { Cancel, RepeatLast, Fail };
    struct Asked {
        FileDialog::Mode mode;
        QString caption;
        QString startName; // where the dialog starts: a folder, or a file in a folder
        QString filter;
    };

    explicit ScriptedFiles(QStringList names = {}, WhenDone whenDone = WhenDone::Cancel);
    ~ScriptedFiles();
    ScriptedFiles(const ScriptedFiles&) = delete;
    ScriptedFiles& operator=(const ScriptedFiles&) = delete;

    QList<FileDialog::Mode> modes() const;
    QStringList startNames() const;

    QStringList names;
    QList<Asked> asked;

private:
    WhenDone m_whenDone;
    QString m_last;
};
