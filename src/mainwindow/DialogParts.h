#pragma once
// Pieces every small dialog of the main window shares.
#include <QValidator>
#include <functional>

namespace DialogParts {

// Keeps every way of putting text into a box (typing, paste by keys or menu, middle click,
// drag) inside the characters the box accepts and its length; small letters may be turned to
// capitals first. Text set by the program itself is not checked.
class CharValidator : public QValidator {
public:
    CharValidator(std::function<QString()> allowed, bool upperCase, std::function<int()> maxLength,
                  QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<QString()> Allowed;
    bool UpperCase;
    std::function<int()> MaxLength;
};

} // namespace DialogParts
