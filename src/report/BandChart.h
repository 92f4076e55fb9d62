#pragma once
// The band chart: the channels of the working codeplug on their band, each a mark at its
// receive frequency with its number (and name where there is room), its transmit frequency
// joined to it where they differ, coloured by bandwidth, the pairs that deserve a look in red.
// One drawing for the screen, the printed sheet, PDF, SVG and PNG.
#include "report/ChartPairs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;

namespace BandChart {

struct Mark {
    int channelNo = 0;
    QString label; // as the grid's row label shows it
    QString name;  // as the grid shows it
    qint64 rx = 0; // Hz
    qint64 tx = 0; // the receive frequency where the channel has no other
    int bandwidth = 0;
    bool flagged = false;
};

struct Model {
    qint64 low = 0, high = 0;         // the axis, Hz
    qint64 bandLow = 0, bandHigh = 0; // the band's limits
    QList<Mark> marks;                // by receive frequency
    QList<ChartPairs::Pair> pairs;
};

// The channels 1-200 the grid shows of the working codeplug, on its band: band 0's fixed span
// whole, band 1 the span of its channels' receive frequencies.
Model FromWorkingCodeplug();

struct Style {
    QColor background, text, faint, flag;
    std::array<QColor, 4> bandwidth; // 12.5, 20, 25 kHz, and a value outside the list
    QFont font;
};
// For paper and pictures: dark on white.
Style PaperStyle();
// For a window, from its palette (a dark desktop gives light marks on dark).
Style ScreenStyle(const QPalette& palette, const QFont& font);
// The font of printed texts: Latin and Chinese glyphs from fonts that embed whole.
QFont PrintFont(double pointSize);

// Where everything goes in an area of a device.
struct Layout {
    QRectF area, plot;
    double axisY = 0;
    struct Placed {
        QPointF rx, tx;
        QRectF label;
        QString text;
    };
    QList<Placed> placed; // as model.marks
    QStringList findings; // the lines under the chart
    double x(qint64 units) const;
    qint64 low = 0, high = 0;
};
Layout Arrange(const Model& model, const QRectF& area, const Style& style, QPaintDevice* device);
void Paint(QPainter& painter, const Model& model, const Layout& layout, const Style& style);

// The marks under a point (their indices in model.marks), nearest first.
QList<int> MarksAt(const Layout& layout, QPointF point);
// One line that names a channel for a tooltip.
QString Describe(const Mark& mark);

// The working codeplug's chart as a picture; the file kind by its name (".svg" or ".png").
// False with the reason.
bool WritePicture(const QString& path, int width, QString* error);

} // namespace BandChart
