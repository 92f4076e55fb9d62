#pragma once
// Keeps every way of putting text into a box (typing, paste by keys or menu, middle click,
// drag) inside the characters the box accepts and its length; small letters "a" to "z" may be
// turned to capitals first, and a minus sign may be let in as the first character. Text set by
// the program itself is not checked. The allowed characters and the length may change while
// the box is in use (they are asked for at each check).
#include <QValidator>
#include <functional>

class CharValidator : public QValidator {
public:
    CharValidator(std::function<QString()> allowed, bool upperCase, std::function<int()> maxLength,
                  QObject* parent);
    CharValidator(const QString& allowed, bool upperCase, int maxLength, QObject* parent);

    // A "-" may stand in front of the allowed characters (it counts towards the length).
    void setLeadingMinus(bool on) { LeadingMinus = on; }

    State validate(QString& input, int& pos) const override;

private:
    std::function<QString()> Allowed;
    bool UpperCase;
    std::function<int()> MaxLength;
    bool LeadingMinus = false;
};
