/*
 * Turns text into numbers and converts the stored DTMF and 5-tone codes to and from their shown
 * form. Every number read is first checked by IsNumeric. The 5-tone coders replace a tone equal to
 * the one before it with "E", and DecodeRepeatTones undoes that. Code positions are 1-based
 * through at().
 */
#include "core/ModPubFun.h"

#include <cmath>

namespace ModPubFun {
namespace {

// Callers keep position between 1 and the string's size; position 1 is the first character.
QChar at(const QString& s, int position) { // 1-based, as the codes are described
    return s.at(position - 1);
}

} // namespace

// Signs, exponents and commas fail: " 12.5 " passes, while "-5", "1e3", "." and "1.2.3" do not.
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
    // nearbyint follows the current rounding mode, half to even by default, so "2.5" gives 2 and
    // "3.5" gives 4.
    const double value = std::nearbyint(text.trimmed().toDouble());
    // Beyond a 32-bit whole number the text is no usable value.
    if (value < -2147483648.0 || value > 2147483647.0)
        return defaultValue;
    return static_cast<long>(value);
}

// Only E and F change, so "12E4F" becomes "12*4#"; other letters stay.
QString HexToDTMFText(const QString& code) {
    QString s = code;
    s.replace(QLatin1Char('E'), QLatin1Char('*'));
    s.replace(QLatin1Char('F'), QLatin1Char('#'));
    return s;
}

QString DTMFTextToHex(const QString& text) {
    QString s = text;
    s.replace(QLatin1Char('*'), QLatin1Char('E'));
    s.replace(QLatin1Char('#'), QLatin1Char('F'));
    return s;
}

QString HexByteToText(std::uint8_t value) {
    // Base 16, width 2, zero-padded, then upper-cased: 10 gives "0A" and 255 gives "FF".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString GetFileNameFromPath(const QString& path) {
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool IsOwnIdCode(const QString& code, const QString& ownId) {
    const QString self = QStringLiteral("SelfID");
    if (ownId.size() != 5 && ownId != self)
        return false;
    if (code.size() == 12 && code.endsWith(self))
        return true;
    if (code.size() == 11) {
        const QString tail = code.right(5);
        // The tail is matched plain or repeat-coded, so own ID "11223" also matches "1E2E3".
        return tail == ownId || tail == EncodeRepeatTones(ownId);
    }
    return false;
}

QString EncodeFiveToneCode(const QString& code, const QString& ownId) {
    return IsOwnIdCode(code, ownId) ? EncodeOwnIdCode(code) : EncodeRepeatTones(code);
}

QString EncodeRepeatTones(const QString& code) {
    if (code.isEmpty())
        return QString();
    // A message call ("E1...") carries hex pairs from its 9th character on: never coded.
    const bool message = code.startsWith(QLatin1String("E1"));
    QString out(at(code, 1));
    for (int i = 2; i <= code.size(); ++i) {
        const QChar c = at(code, i);
        // Each tone is compared with the uncoded tone before it, so "1111" becomes "1EEE", not
        // "1E1E".
        out += (message && i >= 9) || c != at(code, i - 1) ? c : QLatin1Char('E');
    }
    return out;
}

QString EncodeOwnIdCode(const QString& code) {
    if (code.isEmpty())
        return QString();
    QString out(at(code, 1));
    for (int i = 2; i <= code.size(); ++i) {
        const QChar c = at(code, i);
        // Positions 6 and 7 are always kept as they are: "11111666" becomes "1EEEE66E".
        out += i == 6 || i == 7 || c != at(code, i - 1) ? c : QLatin1Char('E');
    }
    return out;
}

QString DecodeRepeatTones(const QString& code) {
    const bool message = code.startsWith(QLatin1String("E1"));
    QString out = code;
    for (int i = 2; i <= out.size(); ++i) {
        if (at(out, i) == QLatin1Char('E') && !(message && i >= 9))
            out[i - 1] = at(out, i - 1);
    }
    return out;
}

} // namespace ModPubFun
