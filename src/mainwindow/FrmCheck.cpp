/*
 * Shows the codeplug check findings in a three-column list with a filter box, a summary and an
 * advice label. Show keeps its own copy in Findings. Each row stores its index into that copy
 * under kIndexRole, so filtering, advice and activation fetch the full Finding through the index
 * rather than the row position. ApplyFilter hides rows and recounts the summary. ShowAdvice
 * follows the current row, and activation hands the finding's Place to GoTo. The Write button is
 * hidden until AskBeforeWrite reveals it; Write accepts and Close rejects, which lets the caller
 * tell them apart.
 */
#include "mainwindow/FrmCheck.h"

#include "core/ModFunLang.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using CodeplugCheck::Finding;
using CodeplugCheck::Severity;
using ModFunLang::GetLangText;

namespace {
// The row's finding, by its index in the list shown.
constexpr int kIndexRole = Qt::UserRole;

// Note and any value the switch does not list fall through to the information icon.
QStyle::StandardPixmap IconOf(Severity level) {
    switch (level) {
    case Severity::Error:
        return QStyle::SP_MessageBoxCritical;
    case Severity::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Severity::Note:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}
} // namespace

FrmCheck::FrmCheck(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCheck"));
    setSizeGripEnabled(true);
    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);
    TextFilter = new QLineEdit(this);
    TextFilter->setObjectName(QStringLiteral("TextFilter"));
    TextFilter->setClearButtonEnabled(true);
    ListFindings = new QTreeWidget(this);
    ListFindings->setObjectName(QStringLiteral("ListFindings"));
    ListFindings->setRootIsDecorated(false);
    ListFindings->setUniformRowHeights(true);
    ListFindings->setAlternatingRowColors(true);
    ListFindings->setColumnCount(3);
    ListFindings->header()->setStretchLastSection(true);
    LabelAdvice = new QLabel(this);
    LabelAdvice->setObjectName(QStringLiteral("LabelAdvice"));
    LabelAdvice->setWordWrap(true);
    LabelAdvice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CommandWrite = new QPushButton(this);
    CommandWrite->setObjectName(QStringLiteral("CommandWrite"));
    CommandWrite->setVisible(false);
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(LabelSummary, 1);
    top->addWidget(TextFilter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandWrite);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListFindings, 1);
    layout->addWidget(LabelAdvice);
    layout->addLayout(buttons);

    setWindowTitle(GetLangText(7705));
    ListFindings->setHeaderLabels({GetLangText(7706), GetLangText(7707), GetLangText(7708)});
    TextFilter->setPlaceholderText(GetLangText(7709));
    CommandWrite->setText(GetLangText(7714));
    ModFunLang::SetCloseCaption(this);

    connect(TextFilter, &QLineEdit::textChanged, this, &FrmCheck::ApplyFilter);
    connect(ListFindings, &QTreeWidget::currentItemChanged, this, &FrmCheck::ShowAdvice);
    connect(ListFindings, &QTreeWidget::itemActivated, this, &FrmCheck::Activate);
    connect(CommandWrite, &QPushButton::clicked, this, &QDialog::accept);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);
    // Neither button is auto-default, so Enter in the filter box or the list does not press Write
    // or Close on its own.
    CommandWrite->setAutoDefault(false);
    CommandClose->setAutoDefault(false);
    resize(820, 420);
}

// Findings is replaced before the rows are built because ApplyFilter and ShowAdvice index into it.
// The rows are added in one call. Setting the first row current raises currentItemChanged; the
// explicit ShowAdvice call still clears the label when the list is empty and no signal fires.
void FrmCheck::Show(const QList<Finding>& findings) {
    Findings = findings;
    ListFindings->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        auto* item = new QTreeWidgetItem({CodeplugCheck::SeverityText(f.Level), f.Place, f.Message});
        item->setIcon(0, style()->standardIcon(IconOf(f.Level)));
        item->setToolTip(2, f.Message + QLatin1Char('\n') + f.Advice);
        // Stored on column 0 only; every lookup reads it from there.
        item->setData(0, kIndexRole, i);
        items << item;
    }
    ListFindings->addTopLevelItems(items);
    ListFindings->resizeColumnToContents(0);
    ListFindings->resizeColumnToContents(1);
    ApplyFilter();
    if (!items.isEmpty())
        ListFindings->setCurrentItem(items.first());
    ShowAdvice();
}

void FrmCheck::AskBeforeWrite() {
    CommandWrite->setVisible(true);
    CommandClose->setText(ModFunLang::GetLangText(7715));
}

// Column 1 is the place. Rows the filter hid are skipped, so the result follows the current filter
// text.
QStringList FrmCheck::ShownPlaces() const {
    QStringList places;
    for (int i = 0; i < ListFindings->topLevelItemCount(); ++i)
        if (!ListFindings->topLevelItem(i)->isHidden())
            places << ListFindings->topLevelItem(i)->text(1);
    return places;
}

void FrmCheck::ApplyFilter() {
    const QString filter = TextFilter->text().trimmed();
    int shown = 0;
    for (int i = 0; i < ListFindings->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListFindings->topLevelItem(i);
        const Finding& f = Findings[item->data(0, kIndexRole).toInt()];
        // The filter is trimmed and matched case-insensitively against the severity text as shown,
        // the place, the message and the advice. For example, "rx" keeps a finding placed at
        // "channels.7.rx". An empty filter keeps every row.
        const bool match = filter.isEmpty() || item->text(0).contains(filter, Qt::CaseInsensitive) ||
                           f.Place.contains(filter, Qt::CaseInsensitive) ||
                           f.Message.contains(filter, Qt::CaseInsensitive) ||
                           f.Advice.contains(filter, Qt::CaseInsensitive);
        item->setHidden(!match);
        // The bool adds 0 or 1.
        shown += match;
    }
    // An empty list gets its own message. Otherwise the summary shows the kept count against the
    // total, e.g. 3 of 10.
    if (Findings.isEmpty())
        LabelSummary->setText(GetLangText(7710));
    else
        LabelSummary->setText(GetLangText(7711).arg(shown).arg(Findings.size()));
}

void FrmCheck::ShowAdvice() {
    const QTreeWidgetItem* item = ListFindings->currentItem();
    // The whole message, which the list may cut short, and its advice.
    if (item && !item->isHidden()) {
        const Finding& f = Findings[item->data(0, kIndexRole).toInt()];
        LabelAdvice->setText(f.Message + QLatin1Char('\n') + f.Advice);
    } else {
        LabelAdvice->setText(QString());
    }
}

void FrmCheck::Activate() {
    const QTreeWidgetItem* item = ListFindings->currentItem();
    // Does nothing without a current row or when no GoTo was set.
    if (item && GoTo)
        GoTo(Findings[item->data(0, kIndexRole).toInt()].Place);
}
