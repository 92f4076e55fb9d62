#include "platform/widgets/TableCornerText.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPalette>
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
        option.palette = Palette();
        corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        return true;
    }

private:
    // The style keeps what it draws by the palette's identity: the same colours give the same
    // palette at every paint, so repaints find what the first one drew instead of adding to it.
    const QPalette& Palette() {
        const QPalette& own = corner_->palette();
        if (own.cacheKey() != ownKey_ || *colour_ != colourPainted_) {
            ownKey_ = own.cacheKey();
            colourPainted_ = *colour_;
            painted_ = own;
            if (colourPainted_.isValid())
                painted_.setColor(QPalette::ButtonText, colourPainted_);
        }
        return painted_;
    }

    QAbstractButton* corner_;
    const QString* text_;
    const QColor* colour_;
    QPalette painted_;
    qint64 ownKey_ = 0;
    QColor colourPainted_;
};

} // namespace

void PaintTableCornerText(QTableView* table, const QString* text, const QColor* colour) {
    // The corner button is the table's only direct child button.
    if (auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(new CornerPainter(corner, text, colour));
}
