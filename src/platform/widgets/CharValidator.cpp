/*
 * Checks a box's text against allowed characters and a maximum length, asking the callbacks for
 * both at each check.
 */
#include "platform/widgets/CharValidator.h"

CharValidator::CharValidator(std::function<QString()> allowed, bool upperCase, std::function<int()> maxLength,
                             QObject* parent)
    : QValidator(parent), Allowed(std::move(allowed)), UpperCase(upperCase), MaxLength(std::move(maxLength)) {
}

CharValidator::CharValidator(const QString& allowed, bool upperCase, int maxLength, QObject* parent)
    : CharValidator([allowed] { return allowed; }, upperCase, [maxLength] { return maxLength; }, parent) {}

QValidator::State CharValidator::validate(QString& input, int&) const {
    // Only "a" to "z" are raised, and in place, so the box shows the capitals; this happens before
    // the length check.
    if (UpperCase)
        for (QChar& c : input)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
    if (input.size() > MaxLength())
        return Invalid;
    const QString allowed = Allowed();
    // The minus escapes the character check but still counts towards the length, so "-12" with a
    // maximum of 2 is Invalid.
    const qsizetype first = LeadingMinus && input.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype i = first; i < input.size(); ++i)
        if (!allowed.contains(input[i]))
            return Invalid;
    return Acceptable;
}
