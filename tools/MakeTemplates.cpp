// Writes the template data files Init/KM290Q_0.dat and Init/KM290Q_1.dat from the
// program's own defaults, so no binary file has to live in the repository.
// Usage: make_templates <output folder>
#include "core/ModInitData.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates <output folder>\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "make_templates: cannot create %s\n", argv[1]);
        return 1;
    }
    bool failed = false;
    MessageBox::setResponder([&](const QString& text, MessageBox::Buttons, MessageBox::Icon, const QString&) {
        std::fprintf(stderr, "make_templates: %s\n", qPrintable(text));
        failed = true;
        return MessageBox::Answer::Ok;
    });
    ModMain::InitCommMessages();
    // An empty program folder: the defaults are built without reading any template.
    QTemporaryDir empty;
    ProgramFolder::setPath(empty.path());
    for (Integer band : {Integer(0), Integer(1)}) {
        ModMain::BandIndex = band;
        ModMain::BandText = ModPreFile::GetBandText(band);
        ModMain::InitBandLimits();
        ModInitData::NewDefaultData();
        ModPreFile::DataFileName = QDir(output).filePath(QStringLiteral("KM290Q_%1.dat").arg(band));
        if (!ModPreFile::SaveDataFile())
            failed = true;
    }
    return failed ? 1 : 0;
}
