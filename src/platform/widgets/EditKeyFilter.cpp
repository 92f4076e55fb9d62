/*
 * Turns Enter into a Tab on registered widgets and applies a TextRule to each character typed into
 * a box that has one. enterMovesFocus() registers a widget and a combo's line edit. filterText()
 * stores the rule under the object that receives the keys and drops it when that object is
 * destroyed. filterChars() also sets a CharValidator, so text that arrives without a key press is
 * checked too. eventFilter() sees key presses only: Enter first, then the watched object's rule.
 */
#include "platform/widgets/EditKeyFilter.h"

#include "platform/widgets/CharValidator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

EditKeyFilter::EditKeyFilter(QObject* parent) : QObject(parent) {}

namespace {

// sendEvent delivers the Tab at once, so the widget's own Tab handling moves the focus before
// eventFilter returns.
void sendTab(QWidget* widget) {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &tab);
}

bool isClipboardKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))
        return true;
    const QString text = e->text();
    return text.size() == 1 && (text[0].unicode() == 3 || text[0].unicode() == 22 || text[0].unicode() == 24);
}

QLineEdit* lineEditOf(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

void EditKeyFilter::enterMovesFocus(QWidget* widget) {
    if (!widget)
        return;
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    // An editable combo's line edit receives the key presses itself, so it needs the filter as
    // well.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        combo->lineEdit()->removeEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }
}

void EditKeyFilter::enterMovesFocusIn(QWidget* dialog) {
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus &&
            (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w)))
            enterMovesFocus(w);
    }
}

void EditKeyFilter::filterText(QWidget* box, TextRule rule) {
    enterMovesFocus(box);
    // The rule is stored for the line edit when the box has one, since that is the object
    // eventFilter sees as watched.
    QWidget* target = lineEditOf(box) ? lineEditOf(box) : box;
    if (rule.dropNonAscii)
        target->setAttribute(Qt::WA_InputMethodEnabled, false); // no composed (non-ASCII) input
    m_rules.insert(target, std::move(rule));
    // Dropping the rule at destruction keeps a later object at the same address from inheriting
    // it.
    connect(target, &QObject::destroyed, this, [this](QObject* o) { m_rules.remove(o); });
}

void EditKeyFilter::filterChars(QLineEdit* box, const QString& characters, bool upperCase,
                                std::function<int()> maxLength) {
    TextRule rule;
    rule.printable = allowOnly(characters, upperCase);
    filterText(box, rule);
    // The validator is parented to the box, so it lives as long as the box does.
    box->setValidator(
        new CharValidator([characters] { return characters; }, upperCase, std::move(maxLength), box));
}

void EditKeyFilter::filterChars(QLineEdit* box, const QString& characters, bool upperCase, int maxLength) {
    filterChars(box, characters, upperCase, [maxLength] { return maxLength; });
}

// A rejected character becomes a null QChar, which eventFilter drops. For example, with "ABC" and
// upperCase, "b" gives "B" and "d" gives null.
std::function<QChar(QChar)> EditKeyFilter::allowOnly(const QString& characters, bool upperCase) {
    return [characters, upperCase](QChar c) {
        if (upperCase && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
        return characters.contains(c) ? c : QChar();
    };
}

bool EditKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // A combo's own line edit moves the focus on from the combo, not from inside it.
    QWidget* focusOwner = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && combo->lineEdit() == widget)
        focusOwner = combo;

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (auto* combo = qobject_cast<QComboBox*>(focusOwner); combo && combo->view()->isVisible())
            return false; // Enter picks the item of an open list
        sendTab(focusOwner);
        return true;
    }

    const auto rule = m_rules.constFind(watched);
    if (rule == m_rules.constEnd())
        return false;
    // Clipboard keys are dropped before the text is examined, so a paste shortcut never reaches
    // the box.
    if (rule->dropClipboardKeys && isClipboardKey(key))
        return true;
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text[0];
    if (rule->dropNonAscii && c.unicode() > 127)
        return true;
    if (c.unicode() < 32 || c.unicode() == 127)
        return false; // control keys (Backspace ...) pass
    QChar insert = c;
    // The rule may change the character; a null result swallows the key.
    if (rule->printable) {
        insert = rule->printable(c);
        if (insert.isNull())
            return true;
    }
    // A character that passes unchanged with no Tab after it goes to the widget as usual, under
    // its validator and length. Any other character is inserted here, e.g. a typed "b" enters as
    // "B".
    if (insert == c && !rule->tabAfterChar)
        return false;
    if (QLineEdit* edit = lineEditOf(widget)) {
        // The focus moves on after the character, so it must not be lost: in a full box
        // (clicked into twice, or after an arrow key) it overwrites the one at the cursor.
        if (rule->tabAfterChar && !edit->hasSelectedText() && !edit->text().isEmpty() &&
            edit->text().size() >= edit->maxLength())
            edit->setSelection(std::min(edit->cursorPosition(), int(edit->text().size()) - 1), 1);
        edit->insert(QString(insert));
    }
    // The Tab follows the insertion and goes to the combo when the edit sits inside one.
    if (rule->tabAfterChar)
        sendTab(focusOwner);
    // The key is consumed, so the original character is never inserted as well; a box without a
    // line edit takes no character here.
    return true;
}
