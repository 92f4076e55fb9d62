/*
 * Installs a FileDialog responder that logs each request in asked and returns the scripted names
 * in turn; once they run out, m_whenDone decides the answer. The destructor clears the responder,
 * so dialogs raised after it no longer reach this object.
 */
#include "support/ScriptedFiles.h"

#include <QtTest>

ScriptedFiles::ScriptedFiles(QStringList script, WhenDone whenDone)
    : names(std::move(script)), m_whenDone(whenDone) {
    FileDialog::setResponder(
        [this](FileDialog::Mode mode, const QString& caption, const QString& start, const QString& filter) {
            asked << Asked{mode, caption, start, filter};
            if (!names.isEmpty())
                return m_last = names.takeFirst();
            switch (m_whenDone) {
            case WhenDone::Cancel:
                return QString();
            // With no name ever given, m_last is still empty, so this answers as a cancel.
            case WhenDone::RepeatLast:
                return m_last;
            case WhenDone::Fail:
                QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
                return QString();
            }
            return QString();
        });
}

ScriptedFiles::~ScriptedFiles() {
    FileDialog::setResponder({});
}

QList<FileDialog::Mode> ScriptedFiles::modes() const {
    QList<FileDialog::Mode> result;
    for (const Asked& a : asked)
        result << a.mode;
    return result;
}

QStringList ScriptedFiles::startNames() const {
    QStringList result;
    for (const Asked& a : asked)
        result << a.startName;
    return result;
}
