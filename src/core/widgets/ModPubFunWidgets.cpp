// The helpers of ModPubFun that work on a window's lists and buttons.
#include "core/ModPubFun.h"

#include "core/ModFunLang.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QWidget>

namespace ModPubFun {
namespace {

// One access path for combo boxes and list boxes.
int countOf(const QComboBox* c) {
    // These overloads give combo boxes and list widgets the same calls, so each template below
    // serves both kinds.
    return c->count();
}
int countOf(const QListWidget* l) {
    return l->count();
}
QString itemOf(const QComboBox* c, int i) {
    return c->itemText(i);
}
QString itemOf(const QListWidget* l, int i) {
    // An index with no item gives an empty text, which also covers an out-of-range fallback index
    // in listItemText.
    return l->item(i) ? l->item(i)->text() : QString();
}
void addItem(QComboBox* c, const QString& t) {
    c->addItem(t);
}
void addItem(QListWidget* l, const QString& t) {
    l->addItem(t);
}

// Texts are compared exactly, so the first equal item is returned and -1 means none matched.
template <typename List> int firstEqual(const List* list, const QString& text) {
    for (int i = 0; i < countOf(list); ++i) {
        if (itemOf(list, i) == text)
            return i;
    }
    return -1;
}

// When the text is not in the list, the default comes back without any check that it is an item.
// With an empty default the first item is used instead. For example, with items A and B, a text C
// and no default, the result is A. An empty or null list gives an empty text.
template <typename List> QString findText(const List* list, const QString& text, const QString& defaultText) {
    if (!list || countOf(list) == 0)
        return QString();
    if (firstEqual(list, text) >= 0)
        return text;
    return defaultText.isEmpty() ? itemOf(list, 0) : defaultText;
}

template <typename List> QString textByIndex(const List* list, int index) {
    if (!list || countOf(list) == 0)
        return QString();
    // An index out of range falls back to item 0.
    return itemOf(list, index >= 0 && index < countOf(list) ? index : 0);
}

// Setting a list's text selects the first item equal to it; a text that is no item
// selects nothing, except in an editable combo, which shows it.
void selectText(QComboBox* combo, const QString& t) {
    // An empty text selects nothing (index -1), even when some item is itself empty.
    const int i = t.isEmpty() ? -1 : firstEqual(combo, t);
    if (i < 0 && !t.isEmpty() && combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(t);
        return;
    }
    combo->setCurrentIndex(i);
}
void selectText(QListWidget* list, const QString& t) {
    list->setCurrentRow(t.isEmpty() ? -1 : firstEqual(list, t));
}

template <typename List> QString listItemText(int index, const List* list, int fallbackIndex) {
    if (!list)
        return QString();
    // Unlike textByIndex, the fallback here is a caller's index, not item 0, and it is not checked
    // against the list.
    return itemOf(list, index >= 0 && index <= countOf(list) - 1 ? index : fallbackIndex);
}

template <typename List> int findIndex(const List* list, const QString& text, int fallback) {
    if (!list || countOf(list) == 0 || text.isEmpty())
        return fallback;
    // A text that is not found gives 0, not the fallback. The fallback is used only for a null or
    // empty list or an empty text. For example, text X with items A and B gives 0.
    return qMax(0, firstEqual(list, text));
}

template <typename List> void addUnique(List* list, const QString& text) {
    if (list && firstEqual(list, text) < 0)
        addItem(list, text);
}

} // namespace

QString FindComboText(const QComboBox* c, const QString& t, const QString& d) {
    return findText(c, t, d);
}
QString FindComboText(const QListWidget* l, const QString& t, const QString& d) {
    return findText(l, t, d);
}
QString GetComboTextByIndex(const QComboBox* c, int i) {
    return textByIndex(c, i);
}
QString GetComboTextByIndex(const QListWidget* l, int i) {
    return textByIndex(l, i);
}
void SelectComboByText(QComboBox* c, const QString& t, const QString& d) {
    // findText runs first, so a missing text selects the default or the first item. With an empty
    // list the text is empty and the selection is cleared.
    if (c)
        selectText(c, findText(c, t, d));
}
void SelectComboByText(QListWidget* l, const QString& t, const QString& d) {
    if (l)
        selectText(l, findText(l, t, d));
}
void SelectComboByIndex(QComboBox* c, int i) {
    if (c)
        selectText(c, textByIndex(c, i));
}
void SelectComboByIndex(QListWidget* l, int i) {
    if (l)
        selectText(l, textByIndex(l, i));
}
QString GetListItemText(int i, const QComboBox* c, int f) {
    return listItemText(i, c, f);
}
QString GetListItemText(int i, const QListWidget* l, int f) {
    return listItemText(i, l, f);
}
int FindComboIndex(const QComboBox* c, const QString& t, int f) {
    return findIndex(c, t, f);
}
int FindComboIndex(const QListWidget* l, const QString& t, int f) {
    return findIndex(l, t, f);
}
void AddComboItemUnique(QComboBox* c, const QString& t) {
    addUnique(c, t);
}
void AddComboItemUnique(QListWidget* l, const QString& t) {
    addUnique(l, t);
}

void SetButtonCaption(QWidget* form, const char* buttonName, const QString& caption) {
    if (!form)
        return;
    // findChild also searches nested children for the object name. A form without such a button is
    // left unchanged.
    if (auto* button = form->findChild<QAbstractButton*>(QLatin1String(buttonName)))
        button->setText(caption);
}

void SetOKCancelCaption(QWidget* form) {
    SetButtonCaption(form, "CommandOK", ModFunLang::GetLangText(101));
    SetButtonCaption(form, "CommandCancel", ModFunLang::GetLangText(102));
}

} // namespace ModPubFun
