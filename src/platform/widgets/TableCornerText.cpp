#include "platform/widgets/TableCornerText.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

class CornerPainter : public QObject {
public:
    CornerPainter(QAbstractButton* corner, const QString* text, const QColor* colour)
        : QObject(corner), corner_(corner), text_(text), colour_(colour) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != corner_ || event->type() != QEvent::Paint)
            return false;
        QPainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.text = *text_;
        option.textAlignment = Qt::AlignCenter;
        if (colour_->isValid())
            option.palette.setColor(QPalette::ButtonText, *colour_);
        corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }

private:
    QAbstractButton* corner_;
    const QString* text_;
    const QColor* colour_;
};

} // namespace

void PaintTableCornerText(QTableView* table, const QString* text, const QColor* colour) {
    // The corner button is the table's only direct child button.
    if (auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(new CornerPainter(corner, text, colour));
}
