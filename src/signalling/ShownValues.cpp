/*
 * Reduces a control to one comparable string for remember and changed. Any other widget type gives
 * an empty string, so once remembered it never reads as changed.
 */
#include "signalling/ShownValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

QString ShownValues::valueOf(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex());
    if (const auto* check = qobject_cast<const QCheckBox*>(control))
        return QString::number(int(check->checkState()));
    return QString();
}
