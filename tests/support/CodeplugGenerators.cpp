#include "support/CodeplugGenerators.h"

#include "core/ChannelRules.h"
#include "core/ModFreDataFun.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYamlFields.h"
#include "link/ModComm.h"
#include "platform/MessageBox.h"
#include "support/BandFixture.h"
#include "support/ChannelListFixture.h"
#include "support/DataFileFixture.h"

#include <QtTest>
#include <algorithm>
#include <functional>

using CodeplugYaml::Document;
using namespace CodeplugYamlFields;

namespace {

Document FromBytes(const QByteArray& bytes) {
    Document d;
    RecordCodec::decodeDataFile(bytes, d.Header, d.Channels);
    return d;
}

// A value of the member from its whole storage range; with `listed`, one that a person's form
// shows (retried a few times, else the range's own).
Value RandomValue(const Member& m, const Value& now, QRandomGenerator& random, bool listed) {
    Value v = now;
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (const int length = m.kind->textLength()) {
            // A password is digits only: the radio gives no other character back.
            const QString chars = qstrcmp(m.key, "password") == 0 ? QStringLiteral("0123456789")
                                  : listed
                                      ? QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ- ")
                                      : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-  az#\"\\:{}");
            v.text.clear();
            for (int i = 0; i < length; ++i)
                v.text += chars[int(random.bounded(quint32(chars.size())))];
            // The power-on text a radio holds is seven characters, the field's eighth a blank.
            if (qstrcmp(m.key, "text") == 0 && length == 8)
                v.text[7] = QLatin1Char(' ');
        } else if (listed) {
            // The lists are short and start low: a value near them, not one of the whole storage.
            const qint64 high = std::min(m.high, m.low + 255);
            v.number = m.low + qint64(random.bounded(quint32(high - m.low + 1)));
        } else {
            v.number = m.low + qint64(random.bounded(quint32(m.high - m.low + 1)));
        }
        if (!listed || !m.kind->show(v).stored)
            return v;
    }
    return now;
}

void RandomRecord(const Schema& schema, void* record, QRandomGenerator& random, bool listed,
                  const std::function<bool(const Member&)>& skip) {
    for (const Member& m : schema.members) {
        if (skip(m) || random.bounded(3) == 0)
            continue;
        switch (m.what) {
        case Member::What::Value:
            m.set(record, RandomValue(m, m.get(record), random, listed));
            break;
        case Member::What::Record:
            RandomRecord(*m.schema, m.inner(record, 0), random, listed, skip);
            break;
        case Member::What::List:
            for (int k = 0; k < m.count; ++k)
                RandomRecord(*m.schema, m.inner(record, k), random, listed, skip);
            break;
        }
    }
}

QString Frequency(qint64 tensOfHz) {
    return QString::number(tensOfHz).rightJustified(9, QLatin1Char('0'));
}

} // namespace

quint32 FirstSeed() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("KM_ROUND_TRIP_SEED").toUInt(&ok);
    return ok ? seed : 290u;
}

// The cases of each generator: KM_ROUND_TRIP_CASES=N runs N of each.
int Cases(int usual) {
    const int asked = qEnvironmentVariableIntValue("KM_ROUND_TRIP_CASES");
    return asked > 0 ? asked : usual;
}

// A valid codeplug: every header field and every channel field from its list, channels of any
// number the band shows (the specials included) on frequencies of the band, stored in any order,
// memory-channel selections naming channels it may not hold.
Document ValidDocument(int band, QRandomGenerator& random) {
    Document d = CodeplugYaml::NewDocument(band);
    const auto frequencies = [](const Member& m) {
        return qstrcmp(m.key, "rx") == 0 || qstrcmp(m.key, "offset") == 0 || qstrcmp(m.key, "number") == 0 ||
               qstrcmp(m.key, "duplex") == 0;
    };
    RandomRecord(HeaderSchema(), &d.Header, random, true, [](const Member&) { return false; });
    QList<ChannelRecord> channels;
    QList<ChannelRecord> held; // band 0's fixed frequencies
    for (int i = 0; i < UsedChannelSlots(d.Header.ChannelCount); ++i)
        if (d.Channels[size_t(i)].IsProgrammed())
            held << d.Channels[size_t(i)];
    const int last = band == 0 ? 80 : kNormalChannels;
    QList<int> numbers{201, 202, 203};
    for (int n = 1; n <= last; ++n)
        if (random.bounded(100) < 15 || n == 1)
            numbers << n;
    for (int n : numbers) {
        ChannelRecord r = ModFreDataFun::MakeDefaultChannelRecord(Integer(n));
        for (const ChannelRecord& special : held)
            if (special.ChannelNo == n)
                r = special;
        r.Used = 1;
        RandomRecord(ChannelSchema(), &r, random, true, frequencies);
        if (band == 0) {
            const ChannelRecord& from = held[qsizetype(random.bounded(quint32(held.size())))];
            r.RxFreq = from.RxFreq;
            r.OffsetFreq = from.OffsetFreq;
            r.Direction = from.Direction;
        } else {
            const qint64 rx = 40000000 + 1250 * qint64(random.bounded(7200));
            r.RxFreq = Frequency(rx);
            r.Direction = Integer(random.bounded(4));
            r.OffsetFreq = r.Direction == 3 ? Frequency(40000000 + 1250 * qint64(random.bounded(7200)))
                                            : Frequency(1250 * qint64(random.bounded(400)));
        }
        channels << r;
    }
    std::shuffle(channels.begin(), channels.end(), random);
    for (qsizetype i = 0; i < channels.size(); ++i)
        d.Channels[size_t(i)] = channels[i];
    d.Header.ChannelCount = Integer(channels.size());
    return d;
}

// Random bytes in every record, as a fuzzer gives them, but for what makes a file one the
// program opens: the model, band and count, and unique channel numbers.
Document DamagedDocument(int band, QRandomGenerator& random) {
    for (;;) {
        LoadTemplate(band);
        QByteArray bytes = SavedDataFile();
        for (int i = 14; i < bytes.size(); ++i)
            bytes[i] = char(random.bounded(256));
        QList<int> numbers{201, 202, 203};
        for (int n = 1; n <= kNormalChannels; ++n)
            if (random.bounded(100) < 10)
                numbers << n;
        std::shuffle(numbers.begin(), numbers.end(), random);
        for (int i = 0; i < numbers.size(); ++i)
            PutLe16(bytes, RecordAt(i), numbers[i]);
        PutLe16(bytes, 14 + RecordCodec::kSettingsRecordSize, int(numbers.size()));
        const Document d = FromBytes(bytes);
        if (ModPreFile::ContentProblem(d.Header, d.Channels).isEmpty())
            return d;
    }
}

// The image a write of the document sends; none when the document cannot be written.
std::optional<ImageDifferences::Image> ImageOf(const Document& d) {
    Codeplug::DataHeaderMain = d.Header;
    Codeplug::ChannelTable = d.Channels;
    UseBand(d.Header.BandIndex);
    // A damaged codeplug that a write refuses is none a radio holds.
    MessageBox::setResponder([](const QString&, MessageBox::Buttons, MessageBox::Icon, const QString&) {
        return MessageBox::Answer::Ok;
    });
    ModComm::ClearCommData();
    ModComm::ImageBuildOK = -1;
    ModComm::SetCommData();
    MessageBox::setResponder({});
    if (!ModComm::ImageBuildOK)
        return std::nullopt;
    return ModComm::RadioImage;
}

// The codeplug a read of the image gives onto the document.
Document ReadBack(const Document& d, const ImageDifferences::Image& image) {
    Codeplug::DataHeaderMain = d.Header;
    Codeplug::ChannelTable = d.Channels;
    ModComm::RadioImage = image;
    ModComm::GetDataFromComm();
    return {Codeplug::DataHeaderMain, Codeplug::ChannelTable};
}

// A codeplug as a radio gives it back: a valid or damaged one written and read again.
Document RadioDocument(int band, QRandomGenerator& random) {
    for (;;) {
        const Document written =
            random.bounded(2) ? ValidDocument(band, random) : DamagedDocument(band, random);
        if (const auto image = ImageOf(written))
            return ReadBack(written, *image);
    }
}

QString Seeded(quint32 seed, const QString& what) {
    return QStringLiteral("seed %1 (KM_ROUND_TRIP_SEED=%1 replays it): %2").arg(seed).arg(what);
}

void AddGenerators(int cases) {
    QTest::addColumn<Generator>("generator");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("cases");
    for (int band : {0, 1}) {
        QTest::addRow("valid, band %d", band) << Generator(ValidDocument) << band << cases;
        QTest::addRow("damaged, band %d", band) << Generator(DamagedDocument) << band << cases;
        QTest::addRow("read from a radio, band %d", band) << Generator(RadioDocument) << band << cases;
    }
}
