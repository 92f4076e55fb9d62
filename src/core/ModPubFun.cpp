#include "core/ModPubFun.h"

#include "core/ModFunLang.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <cmath>

namespace ModPubFun {
namespace {

// One access path for combo boxes and list boxes.
int countOf(const QComboBox* c) {
    return c->count();
}
int countOf(const QListWidget* l) {
    return l->count();
}
QString itemOf(const QComboBox* c, int i) {
    return c->itemText(i);
}
QString itemOf(const QListWidget* l, int i) {
    return l->item(i) ? l->item(i)->text() : QString();
}
void addItem(QComboBox* c, const QString& t) {
    c->addItem(t);
}
void addItem(QListWidget* l, const QString& t) {
    l->addItem(t);
}

template <typename List> int firstEqual(const List* list, const QString& text) {
    for (int i = 0; i < countOf(list); ++i) {
        if (itemOf(list, i) == text)
            return i;
    }
    return -1;
}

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
    return itemOf(list, index >= 0 && index < countOf(list) ? index : 0);
}

// Setting a list's text selects the first item equal to it; a text that is no item
// selects nothing, except in an editable combo, which shows it.
void selectText(QComboBox* combo, const QString& t) {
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
    return itemOf(list, index >= 0 && index <= countOf(list) - 1 ? index : fallbackIndex);
}

template <typename List> int findIndex(const List* list, const QString& text, int fallback) {
    if (!list || countOf(list) == 0 || text.isEmpty())
        return fallback;
    return qMax(0, firstEqual(list, text));
}

template <typename List> void addUnique(List* list, const QString& text) {
    if (list && firstEqual(list, text) < 0)
        addItem(list, text);
}

QChar at(const QString& s, int position) { // 1-based, as the codes are described
    return s.at(position - 1);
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

void SetButtonCaption(QWidget* form, const char* buttonName, const QString& caption) {
    if (!form)
        return;
    if (auto* button = form->findChild<QAbstractButton*>(QLatin1String(buttonName)))
        button->setText(caption);
}

void SetOKCancelCaption(QWidget* form) {
    SetButtonCaption(form, "CommandOK", ModFunLang::GetLangText(101));
    SetButtonCaption(form, "CommandCancel", ModFunLang::GetLangText(102));
}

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
