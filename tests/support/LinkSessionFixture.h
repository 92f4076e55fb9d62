#pragma once
// The link session in tests: for each test a program folder and a simulated radio on a
// pseudo-terminal that the session's port is set to, channel tables to move, and the read and
// write commands with their confirmation answered. A test class derives from
// LinkSessionTestCase and calls StartTest and EndTest from its init and cleanup.
#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "link/ModCommFun.h"
#include "link/ModFun_Pro.h"
#include "link/ModSetComm2.h"
#include "platform/SerialComm.h"
#include "support/LinkFixture.h"
#include "support/RadioSim.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QList>
#include <QObject>
#include <QtTest>
#include <memory>

class LinkSessionTestCase : public QObject {
protected:
    using Answer = MessageBox::Answer;

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<RadioSim> radio;

    static QString lang(int key) { return ModFunLang::GetLangText(key); }
    static QString en(const ModMain::CommMessages::Pair& pair) { return pair[1]; }

    static ChannelRecord channel(int n) {
        ChannelRecord r;
        r.ChannelNo = Integer(n);
        r.Used = 1;
        r.ScanAdd = Integer(n % 2);
        r.RxFreq = QStringLiteral("0%1").arg(47600000 + n * 1250, 8, 10, QLatin1Char('0'));
        r.Power = Integer(n % 3);
        r.Bandwidth = Integer(n % 3);
        r.DecodeCtcss = Integer(n % 51);
        r.EncodeDcs = Integer(n % 1024);
        r.DecodeDcs = 17;
        r.Name = FixedText(QStringLiteral("CH%1").arg(n), 5);
        if (r.Name.trimmed().size() < 5)
            r.Name = FixedText(r.Name.trimmed() + QChar(0), 5);
        return r;
    }

    static void setChannels(const QList<int>& numbers) {
        Codeplug::ChannelTable = ChannelTableArray{};
        Codeplug::ChannelCount = 0;
        for (int n : numbers)
            Codeplug::ChannelTable[size_t(Codeplug::ChannelCount++)] = channel(n);
    }

    static QList<int> range(int first, int last, int step = 1) {
        QList<int> list;
        for (int n = first; n <= last; n += step)
            list.append(n);
        return list;
    }

    void read(const QString& result, Answer confirm = Answer::Ok) {
        ScriptedMessages script{{en(ModMain::CommMessageTable.ReadConfirm), confirm}};
        if (!result.isEmpty())
            script.expect(result);
        ModCommFun::StartRead(nullptr);
    }
    void write(const QString& result) {
        ScriptedMessages script{{en(ModMain::CommMessageTable.WriteConfirm)}};
        if (!result.isEmpty())
            script.expect(result);
        ModCommFun::StartWrite(nullptr);
    }
    // The message of a radio that does not answer, naming the port tried.
    QString noAnswer() const {
        return lang(2003) + QStringLiteral("\r\nPort tried: ") +
               ModSetComm2::PortName(ModMain::ComPortNumber, radio->device());
    }

    void StartTest() {
        folder.reset(); // its destructor resets the program folder
        folder = std::make_unique<TempProgramFolder>();
        ResetLinkState();
        radio = std::make_unique<RadioSim>();
        QVERIFY(radio->isReady());
        ConnectRadio(*radio);
    }
    void EndTest() {
        ModMain::NoEchoFlag = 0;
        QCOMPARE(ModFun_Pro::LinkOperation, 0L);
        QVERIFY(!ModFun_Pro::MSComm1().isOpen());
        radio.reset();
    }
};
