/*
 * Implements the validator declared in the header; the allowed characters and the longest length
 * come from callbacks asked on every check, so a box's rule can change while it is shown.
 */
#include "mainwindow/DialogParts.h"

namespace DialogParts {

CharValidator::CharValidator(std::function<QString()> allowed, bool upperCase, std::function<int()> maxLength,
                             QObject* parent)
    : QValidator(parent), Allowed(std::move(allowed)), UpperCase(upperCase), MaxLength(std::move(maxLength)) {
}

QValidator::State CharValidator::validate(QString& input, int&) const {
    if (UpperCase)
        input = input.toUpper();
    const QString allowed = Allowed();
    for (const QChar c : std::as_const(input))
        if (!allowed.contains(c))
            return Invalid;
    return input.size() > MaxLength() ? Invalid : Acceptable;
}

} // namespace DialogParts
