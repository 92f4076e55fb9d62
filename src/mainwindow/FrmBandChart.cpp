/*
 * Shows the band chart in its own window and keeps it up to date. BandChartView holds the model
 * and a layout that BandChart::Arrange makes from it, its size and the screen style; painting, the
 * tooltips and clicks all use that layout. FrmBandChart puts the view in a scroll area under a
 * zoom toolbar and checks the document every 500 ms, building a new model only when the document's
 * bytes or the language changed.
 */
#include "mainwindow/FrmBandChart.h"

#include "core/Codeplug.h"
#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "formats/text/CodeplugYaml.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

BandChartView::BandChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BandChartView"));
    // Mouse moves arrive without a button held, so the tooltip follows the pointer.
    setMouseTracking(true);
    setMinimumSize(400, 260);
}

void BandChartView::setModel(const BandChart::Model& model) {
    model_ = model;
    arrange();
    update();
}

void BandChartView::arrange() {
    // The layout is made again whenever the model or the size changes, so painting and hit tests
    // use the same geometry.
    layout_ = BandChart::Arrange(model_, rect(), BandChart::ScreenStyle(palette(), font()), this);
}

void BandChartView::resizeEvent(QResizeEvent*) {
    arrange();
}

void BandChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BandChart::Paint(painter, model_, layout_, BandChart::ScreenStyle(palette(), font()));
}

void BandChartView::mouseMoveEvent(QMouseEvent* event) {
    QStringList lines;
    // Every mark under the pointer gets one line of the tooltip; with none, the tooltip goes away.
    for (int i : BandChart::MarksAt(layout_, event->position()))
        lines << BandChart::Describe(model_.marks[i]);
    if (lines.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), lines.join(QLatin1Char('\n')), this);
}

void BandChartView::mousePressEvent(QMouseEvent* event) {
    const QList<int> marks = BandChart::MarksAt(layout_, event->position());
    // When marks overlap, the first one found is selected; a view without a select callback
    // ignores clicks.
    if (!marks.isEmpty() && select)
        select(model_.marks[marks.first()].channelNo);
}

FrmBandChart::FrmBandChart(std::function<void(int)> select, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FrmBandChart"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    zoomIn_ = tools->addAction(QString(), this, [this] { zoom(1.5); });
    zoomIn_->setShortcut(QKeySequence::ZoomIn);
    zoomOut_ = tools->addAction(QString(), this, [this] { zoom(1 / 1.5); });
    zoomOut_->setShortcut(QKeySequence::ZoomOut);
    fit_ = tools->addAction(QString(), this, [this] { zoom(0); });
    layout->addWidget(tools);
    area_ = new QScrollArea(this);
    // The view keeps the size zoom gives it, so a width above the viewport's brings a horizontal
    // scroll bar.
    area_->setWidgetResizable(false);
    view_ = new BandChartView;
    view_->select = std::move(select);
    area_->setWidget(view_);
    // The viewport takes its size after this window's resize (as the window is first shown,
    // and when a scroll bar comes or goes): the chart follows the viewport itself.
    area_->viewport()->installEventFilter(this);
    layout->addWidget(area_, 1);
    applyTexts();
    resize(900, 420);
    // The document has no signal of its own: a look twice a second costs a comparison.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    timer->start(500);
    refresh();
}

void FrmBandChart::applyTexts() {
    setWindowTitle(GetLangText(7738));
    zoomIn_->setText(GetLangText(7761));
    zoomOut_->setText(GetLangText(7762));
    fit_->setText(GetLangText(7763));
}

void FrmBandChart::refresh() {
    // The language index is part of the key, so a change of language redraws the chart even when
    // the document is unchanged.
    const QByteArray now = CodeplugYaml::DataFileBytes({Codeplug::DataHeaderMain, Codeplug::ChannelTable}) +
                           QByteArray::number(ModMain::LanguageIndex);
    if (now == seen_)
        return;
    seen_ = now;
    applyTexts();
    view_->setModel(BandChart::FromWorkingCodeplug());
}

void FrmBandChart::zoom(double factor) {
    // Factor 0 is Fit and brings the zoom back to 1; otherwise it stays within 1 to 40, so 30 ×
    // 1.5 gives 40. The view is then the viewport's width times the zoom (never under its minimum
    // of 400) by the viewport's height.
    zoom_ = factor == 0 ? 1.0 : std::clamp(zoom_ * factor, 1.0, 40.0);
    const QSize room = area_->viewport()->size();
    view_->resize(std::max(view_->minimumWidth(), int(room.width() * zoom_)),
                  std::max(view_->minimumHeight(), room.height()));
}

bool FrmBandChart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        zoom(1.0);
    return QWidget::eventFilter(watched, event);
}

void FrmBandChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // Emptying seen_ makes refresh build the model again, so the chart takes the new texts or
        // the new palette's colours.
        seen_.clear();
        refresh();
    }
    QWidget::changeEvent(event);
}
