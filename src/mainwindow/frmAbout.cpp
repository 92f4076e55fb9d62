/*
 * Builds the About dialog: the window icon beside the title, version and description, a separator,
 * then the disclaimer and the OK button. Widgets get their language tags before ApplyFormLanguage
 * runs. The version, title, disclaimer and description texts are set after that call. OK accepts
 * the dialog.
 */
#include "mainwindow/frmAbout.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/widgets/Module1.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using ModFunLang::GetLangText;

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Every label made here wraps its text; the icon label turns wrapping back off.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    picIcon = label("picIcon");
    picIcon->setWordWrap(false);
    // With no application window icon, the style's standard computer icon is shown instead.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop);
    lblTitle = label("lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // Scales the default point size by 1.5; for example, 9 pt becomes 13.5 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    lblTitle->setFont(titleFont);
    lblVersion = label("lblVersion");
    lblDescription = label("lblDescription");
    lblDisclaimer = label("lblDisclaimer");
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
    }
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->hide();

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addWidget(Line1[0]);
    text->addWidget(lblDescription);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    // Stretch factor 1 gives the text column all spare width, so the icon keeps its 48-pixel
    // column.
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Line1[1]);
    layout->addWidget(lblDisclaimer);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    Module1::SetTag(this, 5052);
    Module1::SetTag(cmdOK, 101);
    Module1::SetTag(cmdSysInfo, 1036);
    Module1::SetTag(lblDisclaimer, 1038);
    Module1::SetTag(lblVersion, 1039);
    Module1::SetTag(lblTitle, 1040);
    Module1::SetTag(lblDescription, 1900);
    Module1::ApplyFormLanguage(this);
    // These texts are set after ApplyFormLanguage, so they replace anything that call put on the
    // same labels.
    lblVersion->setText(GetLangText(2200) + QLatin1Char(' ') + QLatin1String(KM_VERSION));
    lblTitle->setText(ModMain::ProgramModelCode); // the program's title
    lblDisclaimer->setText(GetLangText(2100));
    lblDescription->setText(GetLangText(2101));

    // Only OK is connected; the system-information button has no handler and stays hidden.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}
