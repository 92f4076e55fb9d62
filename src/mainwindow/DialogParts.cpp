#include "mainwindow/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace DialogParts {

QBoxLayout* AddOkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(dialog);
    ok->setObjectName(QStringLiteral("CommandOK"));
    cancel = new QPushButton(dialog);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        row->addWidget(b);
    }
    return row;
}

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
