#pragma once
// What each control showed when the program last put a value into it. A store takes a
// control's value only when the user changed it, so showing a record and confirming it
// untouched keeps every field as it was, also a value no list item stands for.
#include <QHash>
#include <QString>

class QWidget;

class ShownValues {
public:
    // Line edits by their text, lists by their position, check boxes by their state.
    static QString valueOf(const QWidget* control);

    void remember(const QWidget* control) { Values.insert(control, valueOf(control)); }
    // True for a control never remembered.
    bool changed(const QWidget* control) const {
        const auto found = Values.constFind(control);
        return found == Values.constEnd() || *found != valueOf(control);
    }

private:
    QHash<const QWidget*, QString> Values;
};
