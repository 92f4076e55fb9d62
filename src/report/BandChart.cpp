/*
 * Charts the working codeplug's channels along a frequency axis, for the screen, printing and
 * picture files. FromWorkingCodeplug gathers one mark per normal channel with a receive frequency,
 * plus the flagged channel pairs, into a Model. Arrange turns a Model, an area, a Style and a
 * paint device into a Layout holding the plot rectangle, the place of each label and the finding
 * lines. Paint draws a Model with its Layout, and MarksAt hit-tests a Layout. Layout.placed runs
 * in step with Model.marks, so Paint and MarksAt need a Layout arranged from the same Model.
 * WritePicture runs the whole path into an SVG or PNG file.
 */
#include "report/BandChart.h"

#include "check/ChannelPairs.h"
#include "core/CodeplugText.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModShowFreFun.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

using ModFunLang::GetLangText;

namespace BandChart {
namespace {

// Frequencies are kept as whole Hz so comparisons and tick arithmetic are exact.
constexpr qint64 kUnitsPerMHz = 1000000; // the chart counts in Hz
// The most finding lines under a chart; the rest are counted.
constexpr int kFindingLines = 8;

qint64 Units(double mhz) {
    // Rounds to the nearest Hz: 146.52 gives 146520000.
    return std::llround(mhz * kUnitsPerMHz);
}

QString MHzText(qint64 units, int decimals) {
    // MHzText(146520000, 3) gives "146.520".
    return QString::number(double(units) / kUnitsPerMHz, 'f', decimals);
}

QString KindText(ChartPairs::Kind kind) {
    switch (kind) {
    case ChartPairs::Kind::SameFrequency:
        return GetLangText(7740);
    case ChartPairs::Kind::TooClose:
        return GetLangText(7741);
    case ChartPairs::Kind::TransmitOnReceive:
        break;
    }
    // TransmitOnReceive breaks out to this text, which also serves any other kind.
    return GetLangText(7742);
}

int ColourIndex(int bandwidth) {
    // Bandwidths 0, 1 and 2 have their own colour; any other value, negative ones included, takes
    // the fourth.
    return bandwidth >= 0 && bandwidth <= 2 ? bandwidth : 3;
}

// A tick step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks over the span.
qint64 TickStep(qint64 span, int ticks) {
    // The max calls keep a zero span or zero tick count from dividing by zero.
    const double raw = double(std::max<qint64>(span, 1)) / std::max(ticks, 1);
    // The largest power of ten not above raw. For example, span 2000000 Hz and 5 ticks give raw
    // 400000 and power 100000; factor 5 is the first to reach raw, so the step is 500000.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return std::max<qint64>(1, std::llround(factor * power));
    }
    return std::max<qint64>(1, std::llround(10 * power));
}

int TickDecimals(qint64 step) {
    int decimals = 0;
    // One decimal for each power of ten the MHz unit stays above the step: step 500000 gives 1
    // ("146.5"), step 20000 gives 2 ("146.52"); five decimals at most.
    for (qint64 unit = kUnitsPerMHz; unit > step && decimals < 5; unit /= 10)
        ++decimals;
    return decimals;
}

} // namespace

double Layout::x(qint64 units) const {
    // An empty or reversed range puts every frequency at the plot's middle instead of dividing by
    // zero.
    if (high <= low)
        return plot.center().x();
    // Linear: low falls on the plot's left edge and high on its right; frequencies outside the
    // range land beyond the plot.
    return plot.left() + plot.width() * double(units - low) / double(high - low);
}

Model FromWorkingCodeplug() {
    Model model;
    model.bandLow = Units(ModMain::RxBandLow[0]);
    model.bandHigh = Units(ModMain::RxBandHigh[0]);
    const QList<const ChannelRecord*> records = CodeplugText::ChannelGridRecords();
    for (const ChannelRecord* record : records) {
        // The VFOs and the talk-around record hold where a dial was left, not the channel plan.
        const ChannelPairs::Frequencies air = ChannelPairs::FrequenciesOf(*record);
        // Skips records with no receive frequency and those numbered above kNormalChannels.
        if (air.Rx <= 0 || record->ChannelNo > kNormalChannels)
            continue;
        const QStringList cells = CodeplugText::ChannelGridCells(*record);
        Mark mark;
        mark.channelNo = record->ChannelNo;
        mark.label = CodeplugText::ChannelGridRowLabel(record->ChannelNo);
        // The third grid cell, trimmed, gives the name shown after the label.
        mark.name = cells[2].trimmed();
        mark.rx = air.Rx;
        // A channel with no transmit frequency transmits on receive, so Paint draws neither arc
        // nor pointer for it.
        mark.tx = air.Tx > 0 ? air.Tx : air.Rx;
        mark.bandwidth = record->Bandwidth;
        model.marks << mark;
    }
    // Arrange's neighbour search relies on marks ordered by receive frequency; the stable sort
    // keeps the records' order among equal frequencies.
    std::stable_sort(model.marks.begin(), model.marks.end(),
                     [](const Mark& a, const Mark& b) { return a.rx < b.rx; });
    model.pairs = ChartPairs::Find({Codeplug::DataHeaderMain, Codeplug::ChannelTable});
    for (Mark& mark : model.marks)
        mark.flagged = std::any_of(model.pairs.begin(), model.pairs.end(), [&](const ChartPairs::Pair& p) {
            return p.first == mark.channelNo || p.second == mark.channelNo;
        });

    // With BandIndex 0 or no marks, the axis spans the band's limits.
    if (ModMain::BandIndex == 0 || model.marks.isEmpty()) {
        model.low = model.bandLow;
        model.high = model.bandHigh;
    } else {
        // The wide band spans tens of megahertz: the axis shows where its channels receive; a
        // transmit frequency far off (a repeater's offset) points to the edge.
        model.low = model.marks.first().rx;
        model.high = model.marks.last().rx;
        // The margin is 5% of the span and at least 25 kHz: receive from 430 to 440 MHz gives
        // 500000 Hz, an axis of 429.5 to 440.5; a single mark gives 25 kHz on each side.
        const qint64 margin = std::max<qint64>((model.high - model.low) / 20, 25000);
        model.low -= margin;
        model.high += margin;
    }
    // Limits that are equal or reversed still give an axis one MHz wide.
    if (model.high <= model.low)
        model.high = model.low + kUnitsPerMHz;
    return model;
}

Style PaperStyle() {
    Style style;
    style.background = Qt::white;
    style.text = Qt::black;
    style.faint = QColor(150, 150, 150);
    style.flag = QColor(200, 30, 30);
    // Three bandwidth colours, then the colour for any other bandwidth.
    style.bandwidth = {QColor(30, 100, 200), QColor(150, 90, 0), QColor(20, 140, 60), QColor(120, 120, 120)};
    style.font = PrintFont(8);
    return style;
}

Style ScreenStyle(const QPalette& palette, const QFont& font) {
    Style style = PaperStyle();
    style.background = palette.color(QPalette::Base);
    style.text = palette.color(QPalette::Text);
    style.font = font;
    // On a dark base the faint, flag and bandwidth colours are lighter, so they stay readable.
    if (style.background.lightness() < 128) {
        style.faint = QColor(140, 140, 140);
        style.flag = QColor(255, 110, 100);
        style.bandwidth = {QColor(110, 170, 255), QColor(240, 180, 70), QColor(110, 210, 130),
                           QColor(170, 170, 170)};
    }
    return style;
}

QFont PrintFont(double pointSize) {
    QFont font;
    // Chinese glyphs come from the second family; Latin text and digits from the first, whose
    // glyphs every PDF reader maps back to text.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(pointSize);
    // Any letter spacing turns ligatures off: "ff" in a hash or "fi" in "file" stay two letters
    // that a reader can search for and copy.
    font.setLetterSpacing(QFont::PercentageSpacing, 100.001);
    return font;
}

Layout Arrange(const Model& model, const QRectF& area, const Style& style, QPaintDevice* device) {
    const ModFunLang::TextCacheScope sameTexts;
    Layout layout;
    layout.area = area;
    layout.low = model.low;
    layout.high = model.high;
    // The metrics are taken for the target device, so text sizes follow its resolution.
    const QFontMetricsF metrics(style.font, device);
    const double line = metrics.height();

    // Finding lines name channels by their label; a channel that has no mark gives an empty label.
    QHash<int, QString> labels;
    for (const Mark& mark : model.marks)
        labels.insert(mark.channelNo, mark.label);
    for (const ChartPairs::Pair& pair : model.pairs) {
        // The check runs before each pair: 11 pairs give 8 lines and a ninth counting the 3 left;
        // exactly 8 pairs give no count line.
        if (layout.findings.size() == kFindingLines) {
            layout.findings << GetLangText(7746).arg(model.pairs.size() - kFindingLines);
            break;
        }
        layout.findings << GetLangText(7743).arg(labels.value(pair.first), labels.value(pair.second),
                                                 KindText(pair.kind));
    }

    // Half a "000.00000" tick text plus half a line on each side, so the labels of ticks at the
    // plot's edges stay inside the area.
    const double side = metrics.horizontalAdvance(QStringLiteral("000.00000")) / 2 + line / 2;
    const double top = area.top() + line * 1.6;                                // the legend
    // The plot keeps at least one line of height, however many finding lines there are.
    const double bottom = area.bottom() - line * (layout.findings.size() + 4); // ticks, arcs, findings
    layout.plot =
        QRectF(QPointF(area.left() + side, top), QPointF(area.right() - side, std::max(top + line, bottom)));
    layout.axisY = layout.plot.bottom();

    // Labels stand upright on their marks, so that neighbours 1.5 text heights apart each keep
    // theirs; a label that meets one placed before it stands on top of it.
    const double gap = line * 0.8;
    // An upright label takes the width of its letters' height, not of the whole line.
    const double column = metrics.ascent();
    const double base = layout.axisY - line * 0.4;
    for (const Mark& mark : model.marks) {
        Layout::Placed placed;
        const double x = layout.x(mark.rx);
        placed.rx = QPointF(x, layout.axisY);
        placed.tx =
            QPointF(std::clamp(layout.x(mark.tx), layout.plot.left(), layout.plot.right()), layout.axisY);
        // The lowest room above the axis that the labels placed before it leave free.
        const double half = column / 2;
        const auto bottomFor = [&](double length) {
            QList<QRectF> near;
            // Marks come in order of x, so the right edges of placed labels never decrease:
            // walking back, the first label wholly left of this column means every earlier one is
            // too.
            for (qsizetype i = layout.placed.size() - 1; i >= 0; --i) {
                const QRectF& other = layout.placed[i].label;
                if (other.right() <= x - half)
                    break; // the others lie further left still
                near << other;
            }
            double bottom = base;
            // Each overlap lifts the bottom above that label, a gap apart; the lift can meet
            // another nearby label, so the scan repeats until nothing moves.
            for (bool moved = true; moved;) {
                moved = false;
                for (const QRectF& other : near) {
                    if (other.top() - gap < bottom && other.bottom() + gap > bottom - length) {
                        bottom = other.top() - gap;
                        moved = true;
                    }
                }
            }
            // The bottom found, and whether the label's top then stays inside the plot.
            return std::pair(bottom, bottom - length >= layout.plot.top());
        };
        QStringList texts;
        if (!mark.name.isEmpty())
            texts << mark.label + QLatin1Char(' ') + mark.name;
        // "label name" is tried first and the bare label second; the bare label is taken even when
        // it does not fit.
        texts << mark.label;
        for (const QString& text : texts) {
            const double length = metrics.horizontalAdvance(text);
            const auto [bottom, fits] = bottomFor(length);
            if (fits || text == texts.last()) {
                // No room anywhere: the number still stands there, over what is above it.
                placed.text = text;
                // An upright label is column wide and as tall as its text is long; its top never
                // goes above the plot.
                placed.label = QRectF(x - half, std::max(bottom - length, layout.plot.top()), column, length);
                if (!fits)
                    placed.label.moveTop(layout.plot.top());
                break;
            }
        }
        layout.placed << placed;
    }
    return layout;
}

void Paint(QPainter& painter, const Model& model, const Layout& layout, const Style& style) {
    const ModFunLang::TextCacheScope sameTexts;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(style.font);
    const QFontMetricsF metrics(style.font, painter.device());
    const double line = metrics.height();
    const double unit = line / 12; // pens and marks grow with the text
    painter.fillRect(layout.area, style.background);

    // The legend: the bandwidths' colours and the flag's.
    double x = layout.area.left() + unit * 4;
    const double legendY = layout.area.top() + line * 0.2;
    const auto legend = [&](const QColor& colour, const QString& text) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x, legendY + line * 0.3, line * 0.5, line * 0.5));
        x += line * 0.8;
        painter.setPen(style.text);
        painter.drawText(QRectF(x, legendY, metrics.horizontalAdvance(text) + 1, line), Qt::AlignLeft, text);
        x += metrics.horizontalAdvance(text) + line;
    };
    // The legend lists only the first three bandwidth colours; the flag's entry shows only when
    // there are pairs.
    for (int i = 0; i < 3; ++i)
        legend(style.bandwidth[size_t(i)], GetLangText(7769 + i));
    if (!model.pairs.isEmpty())
        legend(style.flag, GetLangText(7775));

    // The axis, its ticks and the band's limits.
    const QRectF& plot = layout.plot;
    painter.setPen(QPen(style.text, unit));
    painter.drawLine(QPointF(plot.left(), layout.axisY), QPointF(plot.right(), layout.axisY));
    // About one tick per seven text heights of plot width, and at least two.
    const qint64 step = TickStep(model.high - model.low, std::max(2, int(plot.width() / (line * 7))));
    const int decimals = TickDecimals(step);
    // Integer division rounds low up to a multiple of the step: low 429500000 with step 2000000
    // gives a first tick at 430000000.
    for (qint64 tick = (model.low + step - 1) / step * step; tick <= model.high; tick += step) {
        const double tx = layout.x(tick);
        painter.setPen(QPen(style.text, unit));
        painter.drawLine(QPointF(tx, layout.axisY), QPointF(tx, layout.axisY + line * 0.3));
        const QString text = MHzText(tick, decimals);
        const double w = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(tx - w / 2, layout.axisY + line * 1.6, w + 1, line), Qt::AlignCenter, text);
    }
    const QString caption = GetLangText(7739);
    painter.setPen(style.faint);
    painter.drawText(QRectF(plot.left(), layout.axisY + line * 2.6, plot.width(), line), Qt::AlignCenter,
                     caption);
    for (const qint64 limit : {model.bandLow, model.bandHigh}) {
        // A band limit outside the axis, as when the wide band shows only its channels, is not
        // drawn.
        if (limit < model.low || limit > model.high)
            continue;
        const double lx = layout.x(limit);
        painter.setPen(QPen(style.faint, unit, Qt::DashLine));
        painter.drawLine(QPointF(lx, plot.top()), QPointF(lx, layout.axisY + line * 1.5));
        const QString text = GetLangText(7745) + QLatin1Char(' ') + MHzText(limit, 3);
        const double w = metrics.horizontalAdvance(text);
        // The lower limit's text sits right of its line and the upper's left of it, both inside
        // the band.
        const double left = limit == model.bandLow ? lx + unit * 2 : lx - w - unit * 2;
        painter.drawText(QRectF(left, plot.top() - line * 0.1, w + 1, line), Qt::AlignLeft, text);
    }

    // The marks: stems first, so that no stem crosses a label drawn before it.
    for (qsizetype i = 0; i < model.marks.size(); ++i) {
        // placed[i] belongs to marks[i], as Arrange built them.
        const Mark& mark = model.marks[i];
        const Layout::Placed& p = layout.placed[i];
        const QColor colour = style.bandwidth[size_t(ColourIndex(mark.bandwidth))];
        painter.setPen(QPen(mark.flagged ? style.flag : colour, unit * 0.6));
        // The stem runs from the axis up to the label's foot.
        painter.drawLine(p.rx, QPointF(p.rx.x(), p.label.bottom()));
        const bool txOff = mark.tx < model.low || mark.tx > model.high;
        // The test uses the axis's range, not the clamped point, so a transmit frequency off the
        // axis gets the pointer instead of an arc to the plot's edge.
        if (mark.tx != mark.rx && txOff) {
            // Transmit off the axis (a repeater's offset): a short pointer its way.
            const double way = mark.tx > mark.rx ? 1 : -1;
            const QPointF end = p.rx + QPointF(way * line, line * 0.8);
            painter.drawLine(p.rx, end);
            painter.drawLine(end, end + QPointF(-way * unit * 3, -unit * 1.5));
            painter.drawLine(end, end + QPointF(-way * unit * 1.2, -unit * 3.5));
        } else if (mark.tx != mark.rx) {
            // Transmit below the axis, joined to receive by an arc.
            QPainterPath arc(p.rx);
            // The quadratic curve reaches half its control point's offset: the control point lies
            // depth * 2 below the axis, so the arc dips depth below it, at most 1.2 lines and less
            // for close frequencies.
            const double depth = std::min(line * 1.2, std::abs(p.tx.x() - p.rx.x()) / 2 + line * 0.4);
            arc.quadTo(QPointF((p.rx.x() + p.tx.x()) / 2, layout.axisY + depth * 2), p.tx);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(arc);
            const double s = unit * 3;
            painter.setBrush(mark.flagged ? style.flag : colour);
            painter.drawPolygon(QPolygonF{p.tx + QPointF(0, -s * 0.2), p.tx + QPointF(-s, s * 1.6),
                                          p.tx + QPointF(s, s * 1.6)});
        }
    }
    // A second pass, so that dots and labels lie over every stem.
    for (qsizetype i = 0; i < model.marks.size(); ++i) {
        const Mark& mark = model.marks[i];
        const Layout::Placed& p = layout.placed[i];
        const QColor colour = style.bandwidth[size_t(ColourIndex(mark.bandwidth))];
        const double r = unit * 2.5;
        painter.setPen(mark.flagged ? QPen(style.flag, unit * 1.2) : Qt::NoPen);
        painter.setBrush(colour);
        // A flagged dot is one and a half times the radius, with an outline in the flag's colour.
        painter.drawEllipse(p.rx, mark.flagged ? r * 1.5 : r, mark.flagged ? r * 1.5 : r);
        QFont font = style.font;
        font.setBold(mark.flagged);
        painter.setFont(font);
        painter.setPen(mark.flagged ? style.flag : style.text);
        // Upright, read from the axis up; its ground hides the stems of labels above it.
        painter.save();
        painter.translate(p.label.center());
        painter.rotate(-90);
        // After the quarter turn the label's tall, narrow box becomes a wide, short text box, and
        // its text reads from the bottom up.
        const QRectF upright(-p.label.height() / 2, -p.label.width() / 2, p.label.height(), p.label.width());
        painter.fillRect(upright, style.background);
        painter.drawText(upright, Qt::AlignCenter, p.text);
        painter.restore();
        painter.setFont(style.font);
    }
    if (model.marks.isEmpty()) {
        painter.setPen(style.faint);
        painter.drawText(plot, Qt::AlignCenter, GetLangText(7744));
    }

    // The pairs that deserve a look, under the axis's caption.
    painter.setPen(style.flag);
    // Finding lines start a line below the axis's caption, which stands at 2.6 lines.
    double y = layout.axisY + line * 3.6;
    for (const QString& finding : layout.findings) {
        painter.drawText(QRectF(layout.area.left() + unit * 4, y, layout.area.width(), line), Qt::AlignLeft,
                         finding);
        y += line;
    }
    painter.restore();
}

QList<int> MarksAt(const Layout& layout, QPointF point) {
    QList<std::pair<double, int>> hits;
    for (qsizetype i = 0; i < layout.placed.size(); ++i) {
        const Layout::Placed& p = layout.placed[i];
        const double toMark = QLineF(point, p.rx).length();
        const double reach = layout.placed[i].label.height() / 2;
        // A point in a label, with 2 px to spare, scores 0; near the dot it scores its distance;
        // within 2 px of a stem it scores its sideways offset. The stable sort keeps mark order
        // among equal scores, and the result lists mark indices, nearest first, or nothing.
        if (p.label.adjusted(-2, -2, 2, 2).contains(point))
            hits.append({0.0, int(i)});
        else if (toMark <= reach)
            hits.append({toMark, int(i)});
        else if (std::abs(point.x() - p.rx.x()) <= 2 && point.y() <= p.rx.y() &&
                 point.y() >= p.label.bottom())
            hits.append({std::abs(point.x() - p.rx.x()), int(i)}); // on its stem
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> marks;
    for (const auto& hit : hits)
        marks << hit.second;
    return marks;
}

QString Describe(const Mark& mark) {
    return GetLangText(7764).arg(mark.label, mark.name, MHzText(mark.rx, 5), MHzText(mark.tx, 5),
                                 mark.bandwidth >= 0 && mark.bandwidth <= 2
                                     ? GetLangText(7769 + mark.bandwidth)
                                     : QString::number(mark.bandwidth));
}

bool WritePicture(const QString& path, int width, QString* error) {
    // Only a name ending in .svg, in any case, gives SVG; every other name gives PNG.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const Model model = FromWorkingCodeplug();
    Style style = PaperStyle();
    // The text scales with the picture: width 1900 gives 20 px, and never less than 10.
    style.font.setPixelSize(std::max(10, width / 95));
    const double line = QFontMetricsF(style.font).height();
    const int height =
        int(width * 0.32 + line * (std::min<qsizetype>(model.pairs.size(), kFindingLines + 1)));
    const QRectF area(0, 0, width, height);

    // The picture is drawn into memory first, and SafeFile::write writes the file in one call.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(width, height));
        generator.setViewBox(area);
        generator.setTitle(GetLangText(7738));
        generator.setResolution(96);
        // The painter ends with this block, so the generator has finished writing to the buffer
        // before it is read.
        QPainter painter(&generator);
        Paint(painter, model, Arrange(model, area, style, &generator), style);
    } else {
        QImage image(width, height, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            Paint(painter, model, Arrange(model, area, style, &image), style);
        }
        image.save(&buffer, "PNG");
    }
    QString reason;
    if (SafeFile::write(path, buffer.data(), &reason))
        return true;
    // error may be null; the message is then dropped and only false tells the failure.
    if (error)
        *error = ModPreFile::FileWriteErrorMessage(path, reason);
    return false;
}

} // namespace BandChart
