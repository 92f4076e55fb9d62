#include "core/ModPubFun.h"

#include <cmath>

namespace ModPubFun {

bool IsNumeric(const QString& text) {
    const QString t = text.trimmed();
    int digits = 0;
    int points = 0;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

double GetNumValue(const QString& text, double defaultValue) {
    return IsNumeric(text) ? text.trimmed().toDouble() : defaultValue;
}

long GetLongOrDefault(const QString& text, long defaultValue) {
    if (!IsNumeric(text))
        return defaultValue;
    const double value = std::nearbyint(text.trimmed().toDouble());
    // Beyond a 32-bit whole number the text is no usable value.
    if (value < -2147483648.0 || value > 2147483647.0)
        return defaultValue;
    return static_cast<long>(value);
}

} // namespace ModPubFun
