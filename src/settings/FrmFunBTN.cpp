/*
 * Shows nine key caps as tool buttons in a three-by-three grid, each icon painted at run time by
 * keyCap. A click stores the button's index in the static FunctionButtonIndex and accepts the
 * dialog, so the pick can be read after the dialog closes.
 */
#include "settings/FrmFunBTN.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {
// A key cap drawn as a rounded dark key with its label.
QPixmap keyCap(const QString& label) {
    // A 118 by 41 pixmap with the key inset 2 pixels on every side (114 by 37), so the 2-pixel
    // outline isn't clipped at the edge.
    QPixmap pixmap(118, 41);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(QColor(45, 45, 50));
    painter.drawRoundedRect(QRectF(2, 2, 114, 37), 10, 10);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, label);
    return pixmap;
}
} // namespace

FrmFunBTN::FrmFunBTN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFunBTN"));
    setWindowTitle(QStringLiteral("Function Button Select"));
    const QString labels[] = {
        QStringLiteral("FUN"),    QStringLiteral("FM/H\u00B7L"), QStringLiteral("MHz"),
        QStringLiteral("SC/SKP"), QStringLiteral("V/M"),         QStringLiteral("VOL-"),
        QStringLiteral("VOL+"),   QStringLiteral("DCT"),         QStringLiteral("NONE")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 9; ++i) {
        Picture1[i] = new QToolButton(this);
        Picture1[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[i]->setAutoRaise(true);
        Picture1[i]->setToolTip(labels[i]);
        const QPixmap cap = keyCap(labels[i]);
        Picture1[i]->setIcon(cap);
        Picture1[i]->setIconSize(cap.size());
        // i / 3 is the row and i % 3 the column: index 4 ("V/M") lands in the centre, and index 8
        // ("NONE") lands bottom right.
        grid->addWidget(Picture1[i], i / 3, i % 3);
        connect(Picture1[i], &QToolButton::clicked, this, [this, i] { Picture1_Click(i); });
    }
}

void FrmFunBTN::Picture1_Click(int index) {
    // The value is a static, so it outlives the dialog and keeps the last pick.
    FunctionButtonIndex = index;
    accept();
}
