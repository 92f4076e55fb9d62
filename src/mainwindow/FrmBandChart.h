#pragma once
// View > Band Chart: the band chart of the document in a window of its own, which follows the
// document as it is edited. Zoom widens the band; the pointer names the channels under it; a
// click selects the channel in the main window's grid.
#include "report/BandChart.h"

#include <QWidget>
#include <functional>

class QScrollArea;
class QAction;

class BandChartView : public QWidget {
    Q_OBJECT
public:
    explicit BandChartView(QWidget* parent = nullptr);
    void setModel(const BandChart::Model& model);
    const BandChart::Layout& chartLayout() const { return layout_; }
    std::function<void(int channelNo)> select;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    BandChart::Model model_;
    BandChart::Layout layout_;
};

class FrmBandChart : public QWidget {
    Q_OBJECT
public:
    // select: puts the grid's current cell on the channel.
    explicit FrmBandChart(std::function<void(int channelNo)> select, QWidget* parent = nullptr);
    // Reads the document again when it changed since the last look.
    void refresh();
    BandChartView* view() const { return view_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTexts();
    void zoom(double factor);
    BandChartView* view_ = nullptr;
    QScrollArea* area_ = nullptr;
    QAction* zoomIn_ = nullptr;
    QAction* zoomOut_ = nullptr;
    QAction* fit_ = nullptr;
    double zoom_ = 1.0;
    QByteArray seen_; // what the chart was drawn from
};
