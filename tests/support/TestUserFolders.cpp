/*
 * Points the test process's home and XDG settings, data, cache and state folders at folders under
 * one temporary root, created before main runs. kSet forces the first call of folders(), which
 * sets the environment variables once. The root lives in a function-local static until the program
 * exits. home() and config() return paths inside that root.
 */
#include "support/TestUserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace TestUserFolders {
namespace {

struct Folders {
    // QTemporaryDir replaces the XXXXXX with a unique suffix.
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/km290q-test-home-XXXXXX")};

    Folders() {
        if (!root.isValid()) {
            std::fprintf(stderr, "No temporary home folder for the test: %s\n",
                         qPrintable(root.errorString()));
            // Stops rather than let the tests run against the real home folder.
            std::exit(1);
        }
        const std::pair<const char*, const char*> folders[] = {
            {"HOME", "home"},
            {"XDG_CONFIG_HOME", "home/.config"},
            {"XDG_DATA_HOME", "home/.local/share"},
            {"XDG_CACHE_HOME", "home/.cache"},
            {"XDG_STATE_HOME", "home/.local/state"},
        };
        for (const auto& [variable, folder] : folders) {
            const QString path = root.filePath(QLatin1String(folder));
            QDir().mkpath(path);
            // encodeName gives the path in the local 8-bit file name encoding that the environment
            // expects.
            qputenv(variable, QFile::encodeName(path));
        }
    }
};

Folders& folders() {
    // Built on first use; every caller gets the same root.
    static Folders f;
    return f;
}

// Set when the test program loads, before its main runs.
[[maybe_unused]] const bool kSet = (folders(), true);

} // namespace

QString home() {
    return folders().root.filePath(QStringLiteral("home"));
}

QString config() {
    return folders().root.filePath(QStringLiteral("home/.config"));
}

} // namespace TestUserFolders
