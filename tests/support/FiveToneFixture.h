#pragma once
// The 5-tone dialog in tests, over a document whose own ID has five characters and whose
// channels are 1 and 2, in English. A test class derives from FiveToneTestCase and calls
// StartTest and EndTest from its init and cleanup.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/RecordCodec.h"
#include "signalling/FlexGrid.h"
#include "signalling/Frm5Tone.h"
#include "support/ChannelTableFixture.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QTabWidget>
#include <memory>

class FiveToneTestCase : public QObject {
protected:
    std::unique_ptr<TempProgramFolder> folder;

    static FiveToneData& Main5() { return Codeplug::SettingsMain.FiveTone; }
    static FiveToneData& Work5() { return Codeplug::SettingsWork.FiveTone; }

    static QString Opt(const char* key) {
        return ModFunLang::GetIniText(QStringLiteral("OPTION"), QLatin1String(key));
    }
    static QString Msg900C() {
        return ModFunLang::GetIniText(QStringLiteral("MSG"), QStringLiteral("900C"), 512);
    }

    static void SetCode(FiveToneCodeEntry& e, const QString& code, int length = -1) {
        e.EmptyFlag = code.isEmpty() ? 1 : 0;
        e.Code = FixedText(code, 40);
        e.CodeLength = Byte(length < 0 ? code.size() : length);
    }

    static QByteArray SettingsBytes() { return RecordCodec::encodeHeader(Codeplug::DataHeaderMain); }

    std::unique_ptr<Frm5Tone> open() {
        auto form = std::make_unique<Frm5Tone>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Enters the cell and returns the editor it opened, if any.
    QWidget* enter(Frm5Tone& f, int row, int col) {
        f.TabPages->setCurrentIndex(1);
        f.MSHFlexGrid1->SetRowCol(row, col);
        for (QWidget* editor : {static_cast<QWidget*>(f.Text3), static_cast<QWidget*>(f.Combo2),
                                static_cast<QWidget*>(f.Combo3), static_cast<QWidget*>(f.Text6)})
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    void StartTest() {
        folder = std::make_unique<TempProgramFolder>();
        ModFunLang::UseLanguage(1);
        Codeplug::DataHeaderMain = DataFileHeader{};
        Main5().OwnId = QStringLiteral("12345 ");
        Main5().OwnIdLength = 5;
        SetChannelNumbers({1, 2});
    }

    void EndTest() { folder.reset(); }
};
