/*
 * Holds a constant table of the 14 five-tone standards and answers lookups by exact name. Names
 * lists them in table order, so the index IndexOf returns is how a standard is stored. PeriodMs
 * gives the proposed tone period, and PanelText renders the reference panel from the same entry.
 * Nothing is computed from the frequencies; they are only copied into text.
 */
#include "signalling/FiveToneStandards.h"

namespace FiveToneStandards {

namespace {
struct Standard {
    const char* name;
    std::array<const char*, 16> tones; // digits 0-9, A-F; "" where the standard has none
    // The proposed tone period in milliseconds, returned by PeriodMs and printed on the panel.
    int periodMs;
};

// The frequencies are display texts only, kept exactly as the panel writes them.
constexpr std::array<Standard, kCount> kStandards = {{
    {"ZVEI1",
     {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "2800", "810", "970",
      "885", "2600", "680"},
     70},
    {"ZVEI2",
     {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "885", "810", "740",
      "680", "970", "2600"},
     70},
    {"ZVEI3",
     {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "885", "", "", "",
      "2400", ""},
     70},
    {"PZVEI",
     {"2400", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "2200", "970", "810", "2800",
      "885", "2600", "680"},
     70},
    {"DZVEI",
     {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825/885", "740", "2600",
      "885", "2400", "680"},
     70},
    {"PDZVEI",
     {"2200", "970", "1060", "1160", "1270", "1400", "1530", "1670", "1830", "2000", "825", "886", "2600",
      "856", "2400", ""},
     70},
    {"CCIR1",
     {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930", "2247",
      "991", "2110", "1055"},
     100},
    {"CCIR2",
     {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "2400", "930", "2247",
      "991", "2110", "1055"},
     70},
    {"PCCIR",
     {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1050", "930", "2400",
      "991", "2110", ""},
     100},
    {"EEA",
     {"1981", "1124", "1197", "1275", "1358", "1446", "1540", "1640", "1747", "1860", "1055", "930", "2400",
      "991", "2110", "2247"},
     40},
    {"EURO SIGNAL",
     {"979.8", "903.1", "832.5", "767.4", "707.4", "652.0", "601.0", "554.0", "510.7", "470.8", "", "", "",
      "", "1062.9", ""},
     100},
    {"NATEL",
     {"1633", "631", "697", "770", "852", "941", "1040", "1209", "1336", "1477", "1995", "571", "2205",
      "2437", "1805", "2694"},
     70},
    {"MODAT",
     {"637.5", "787.5", "937.5", "1087.5", "1237.5", "1387.5", "1537.5", "1687.5", "1837.5", "1987.5", "", "",
      "", "", "487.5", ""},
     40},
    {"CCITT",
     {"400.0", "697.0", "770.0", "852.0", "941.0", "1209.0", "1335.0", "1477.0", "1663.0", "1800.0", "1900.0",
      "2000.0", "2100.0", "2200.0", "2300.0", "0.0"},
     70},
}};
} // namespace

// The order matches kStandards, so position i in this list and a stored index i name the same
// standard.
QStringList Names() {
    QStringList names;
    for (const Standard& s : kStandards)
        names << QLatin1String(s.name);
    return names;
}

// The match is exact and case-sensitive: "zvei1", or "ZVEI1" with a trailing space, gives -1.
int IndexOf(const QString& name) {
    for (int i = 0; i < kCount; ++i)
        if (name == QLatin1String(kStandards[i].name))
            return i;
    return -1;
}

int PeriodMs(const QString& name) {
    const int index = IndexOf(name);
    // For example, "EEA" gives 40 and an unknown name gives 0 instead of indexing the table with
    // -1.
    return index < 0 ? 0 : kStandards[index].periodMs;
}

QString PanelText(const QString& name, const std::array<QString, 4>& labels) {
    const QString eol = QStringLiteral("\r\n");
    // The name and header lines come first for any name, so an unknown name yields only these two
    // lines.
    QString text = name + eol + labels[0] + QStringLiteral("(Hz)") + eol;
    const int index = IndexOf(name);
    if (index < 0)
        return text;
    const Standard& s = kStandards[index];
    for (int digit = 0; digit < 16; ++digit)
        text += QString::number(digit, 16).toUpper() + QLatin1Char(' ') + QLatin1String(s.tones[digit]) + eol;
    // For example, for CCIR1 the period caption is followed by "(ms) 100".
    text += labels[1] + QStringLiteral("(ms) ") + QString::number(s.periodMs) + eol;
    // The "A" and "E" lines carry the same fixed letter after their caption for every standard.
    text += labels[2] + QStringLiteral(" A") + eol;
    text += labels[3] + QStringLiteral(" E") + eol;
    return text;
}

} // namespace FiveToneStandards
