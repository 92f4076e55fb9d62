#pragma once
// Codeplugs for the check: a realistic one of each band, on the band's template, that holds
// nothing the check reports, and the channels a test adds to one.
#include "support/CodeplugYamlFixture.h"

// A frequency in Hz as a channel stores it: nine digits of 10 Hz.
inline QString StoredFreq(qint64 hz) {
    return QStringLiteral("%1").arg(hz / 10, 9, 10, QLatin1Char('0'));
}

// A programmed channel on rx (Hz), simplex, narrow, with a name.
inline ChannelRecord MakeChannel(int number, qint64 rxHz, const QString& name) {
    ChannelRecord c;
    c.ChannelNo = Integer(number);
    c.Used = 1;
    c.RxFreq = StoredFreq(rxHz);
    c.OffsetFreq = StoredFreq(0);
    c.Name = FixedText(name, 5);
    return c;
}

// The channel of that number in the document, or nullptr.
inline ChannelRecord* ChannelOf(CodeplugYaml::Document& d, int number) {
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        if (d.Channels[size_t(i)].ChannelNo == number && d.Channels[size_t(i)].IsProgrammed())
            return &d.Channels[size_t(i)];
    return nullptr;
}

// Puts the channel in the document: over the one of its number, else after the others.
inline ChannelRecord& PutChannel(CodeplugYaml::Document& d, const ChannelRecord& c) {
    if (ChannelRecord* held = ChannelOf(d, c.ChannelNo))
        return *held = c;
    ChannelRecord& slot = d.Channels[size_t(d.Header.ChannelCount)];
    slot = c;
    ++d.Header.ChannelCount;
    return slot;
}

// A codeplug a dealer would write: named channels a band's plan apart, a repeater pair with its
// tones alike, DTMF signalling set up and used, the keys' scan over scanned channels. Band 0
// holds its 80 channels of 12.5 kHz from 476.425 MHz, channels 1-8 and 41-48 with a 750 kHz
// shift; band 1 holds 200 channels: 199 simplex channels 12.5 kHz apart and a repeater pair.
inline CodeplugYaml::Document RealisticDocument(int band) {
    CodeplugYaml::Document d = TemplateDocument(band);
    SettingsRecord& s = d.Header.Settings;
    s.Dtmf.CodeMemory[0].DtmfCode = FixedText(QStringLiteral("123"), 24);
    s.Dtmf.CodeMemory[0].DtmfCodeLength = 3;
    s.Dtmf.PttIdBegin.DtmfCode = FixedText(QStringLiteral("101"), 24);
    s.Dtmf.PttIdBegin.DtmfCodeLength = 3;
    if (band == 0) {
        for (int n = 1; n <= 80; ++n) {
            ChannelRecord c = MakeChannel(n, 476425000 + qint64(n - 1) * 12500,
                                          QStringLiteral("CB%1").arg(n, 2, 10, QLatin1Char('0')));
            if ((n >= 1 && n <= 8) || (n >= 41 && n <= 48)) {
                c.Direction = 1;
                c.OffsetFreq = StoredFreq(750000);
            }
            PutChannel(d, c);
        }
    } else {
        for (int n = 1; n <= 198; ++n)
            PutChannel(d, MakeChannel(n, 446006250 + qint64(n - 1) * 12500,
                                      QStringLiteral("C%1").arg(n, 3, 10, QLatin1Char('0'))));
        // The repeater's output with its input 7.6 MHz below, and the input itself to listen to.
        ChannelRecord out = MakeChannel(199, 439000000, QStringLiteral("RPT"));
        out.Direction = 2;
        out.OffsetFreq = StoredFreq(7600000);
        out.EncodeType = out.DecodeType = 1;
        out.EncodeCtcss = out.DecodeCtcss = 9; // 88.5 Hz
        out.SquelchMode = 1;
        out.OptSignal = 1;
        out.DtmfPttId = 1;
        PutChannel(d, out);
        ChannelRecord in = MakeChannel(200, 431400000, QStringLiteral("RPTIN"));
        in.EncodeType = in.DecodeType = 1;
        in.EncodeCtcss = in.DecodeCtcss = 9;
        in.SquelchMode = 1;
        PutChannel(d, in);
    }
    return d;
}
