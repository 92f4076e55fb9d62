/*
 * Maps the system locale to Windows-style locale identifiers through a fixed table, switches the
 * process's default locale to C and back, and reads and writes numbers with a dot. Each locale
 * query goes through systemLocale, which prefers a test locale when one is set.
 * useDotDecimalSeparator saves the current default once before switching; restoreDecimalSeparator
 * puts it back and forgets it.
 */
#include "platform/LocaleInfo.h"

namespace LocaleInfo {
namespace {

std::optional<QLocale>& testLocale() {
    static std::optional<QLocale> locale;
    return locale;
}

QLocale systemLocale() {
    // A test locale, when set, stands in for QLocale::system.
    return testLocale() ? *testLocale() : QLocale::system();
}

struct KnownLcid {
    QLocale::Language language;
    QLocale::Territory territory;
    long lcid;
};

// The first entry matching both language and territory wins.
constexpr KnownLcid kKnown[] = {
    {QLocale::Chinese, QLocale::China, 0x0804},        {QLocale::Chinese, QLocale::Taiwan, 0x0404},
    {QLocale::Chinese, QLocale::HongKong, 0x0C04},     {QLocale::Chinese, QLocale::Singapore, 0x1004},
    {QLocale::English, QLocale::UnitedStates, 0x0409}, {QLocale::English, QLocale::UnitedKingdom, 0x0809},
    {QLocale::German, QLocale::Germany, 0x0407},       {QLocale::French, QLocale::France, 0x040C},
    {QLocale::Spanish, QLocale::Spain, 0x0C0A},        {QLocale::Italian, QLocale::Italy, 0x0410},
    {QLocale::Japanese, QLocale::Japan, 0x0411},       {QLocale::Korean, QLocale::SouthKorea, 0x0412},
    {QLocale::Russian, QLocale::Russia, 0x0419},       {QLocale::Portuguese, QLocale::Brazil, 0x0416},
    {QLocale::Dutch, QLocale::Netherlands, 0x0413},
};

std::optional<QLocale>& savedDefault() {
    static std::optional<QLocale> locale;
    return locale;
}

} // namespace

long lcidOf(const QLocale& locale) {
    for (const KnownLcid& k : kKnown) {
        // Script is compared only for the China entry: Chinese in Taiwan gives 0x0404 in any
        // script, while Chinese in China in traditional script skips 0x0804, matches no other
        // entry and falls to 0x0409.
        if (k.language == locale.language() && k.territory == locale.territory()) {
            // Chinese in China written in traditional script is no simplified-Chinese locale.
            if (k.lcid == 0x0804 && locale.script() == QLocale::TraditionalHanScript)
                continue;
            return k.lcid;
        }
    }
    // Fallback for any locale the table does not hold.
    return 0x0409;
}

long systemDefaultLcid() {
    return lcidOf(systemLocale());
}

long userDefaultLcid() {
    // Same result as systemDefaultLcid, since both read systemLocale.
    return lcidOf(systemLocale());
}

QString userDecimalSeparator() {
    return systemLocale().decimalPoint().left(1);
}

void useDotDecimalSeparator() {
    // Saved only on the first call, so a second call cannot save C over the user's locale.
    if (!savedDefault())
        savedDefault() = QLocale();
    QLocale::setDefault(QLocale::c());
}

void restoreDecimalSeparator() {
    if (savedDefault()) {
        QLocale::setDefault(*savedDefault());
        // Cleared so a later switch saves again; a restore with nothing saved does nothing.
        savedDefault().reset();
    }
}

double parseNumber(const QString& text, bool* ok) {
    return text.trimmed().toDouble(ok); // QString::toDouble reads "." only, whatever the locale
}

QString formatNumber(double value, int decimals) {
    // Fixed notation: formatNumber(400.5, 2) gives "400.50".
    return QString::number(value, 'f', decimals);
}

QString formatNumber(double value) {
    // Up to 15 significant digits, trailing zeros dropped: 476.0 gives "476", while 1e20 gives
    // "1e+20".
    return QString::number(value, 'g', 15);
}

void setSystemLocaleForTest(std::optional<QLocale> locale) {
    testLocale() = std::move(locale);
}

} // namespace LocaleInfo
