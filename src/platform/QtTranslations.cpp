/*
 * Puts Qt's own texts into the program's language by installing one translator for Qt's base
 * texts, and replaces it on each call. The translator keeps whatever the loaded file gives and
 * fills in only the file dialog's type names for Chinese, where the file has none. The installed
 * translator is held through a QPointer, so the next call can remove and delete it, and the
 * pointer reads null if the application has deleted it first.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace QtTranslations {
namespace {
QPointer<QTranslator>& installed() {
    static QPointer<QTranslator> translator;
    return translator;
}

// Qt's Chinese file lacks the type texts the file dialog's list shows ("Folder" stood beside
// Chinese columns): the translation installed adds them.
class QtTextsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        // An empty result means the loaded file has no text for the source, so only then, and only
        // for a Chinese locale, are the three type names supplied.
        if (text.isEmpty() && Chinese && qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            static const QHash<QByteArray, QString> types = {{"Drive", QStringLiteral("驱动器")},
                                                             {"Folder", QStringLiteral("文件夹")},
                                                             {"Unknown", QStringLiteral("未知")}};
            text = types.value(sourceText);
        }
        return text;
    }

    bool Chinese = false;
};
} // namespace

bool use(const QString& localeName) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The old translator is removed even when the new name is English or empty, so a switch back
    // to English restores Qt's built-in texts.
    if (QTranslator* old = installed().data()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const QLocale locale(localeName);
    if (localeName.isEmpty() || locale.language() == QLocale::English)
        return true;
    // Owned by the application, so it goes with it at exit.
    auto* translator = new QtTextsTranslator(app);
    translator->Chinese = locale.language() == QLocale::Chinese;
    // When the load fails, nothing is installed, because the old translator is already gone.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

} // namespace QtTranslations
