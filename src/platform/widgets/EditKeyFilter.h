#pragma once
// The keyboard habits of the edit dialogs, as one event filter:
// - Enter in a box, list, check box or button moves the focus on as Tab does and is
//   dropped, so it never presses the dialog's default button;
// - filtered text boxes drop Ctrl+C, Ctrl+V and Ctrl+X, characters outside ASCII, and the
//   printable characters their rule refuses (a rule may also replace a character, and may
//   move the focus on after each character it lets in; such a character overwrites the one
//   at the cursor when the box is full, so it is never dropped while the focus moves on).
#include <QChar>
#include <QHash>
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

class EditKeyFilter : public QObject {
    Q_OBJECT
public:
    struct TextRule {
        bool dropClipboardKeys = true; // Ctrl+C, Ctrl+V, Ctrl+X
        bool dropNonAscii = true;      // characters outside 0..127
        // For a printable character (32..126): the character to insert, or a null QChar to
        // drop it. No rule lets every printable character in.
        std::function<QChar(QChar)> printable;
        bool tabAfterChar = false;
    };

    explicit EditKeyFilter(QObject* parent = nullptr);

    // Enter on the widget moves the focus to the next control.
    void enterMovesFocus(QWidget* widget);
    // The same for every control of the dialog that takes the focus.
    void enterMovesFocusIn(QWidget* dialog);
    // A text box (QLineEdit, or an editable QComboBox) with its key rule; Enter moves on too.
    void filterText(QWidget* box, TextRule rule);

    // A text box taking only the given characters (small letters turned to capitals first when
    // upperCase is set), at most maxLength of them, however they come: typed (the key rule)
    // or pasted and dropped (a CharValidator). Enter moves on as in filterText.
    void filterChars(QLineEdit* box, const QString& characters, bool upperCase,
                     std::function<int()> maxLength);
    void filterChars(QLineEdit* box, const QString& characters, bool upperCase, int maxLength);

    // A rule letting only the given characters in (after mapping lower-case letters to
    // upper case when upperCase is set).
    static std::function<QChar(QChar)> allowOnly(const QString& characters, bool upperCase = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, TextRule> m_rules;
};
