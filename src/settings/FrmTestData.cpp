/*
 * Edits the 23 factory test values in a dialog that works on the copy TestDataWork, loads and
 * saves it as ".ted" files and writes it to ModTestData::TestDataRecord only on OK. Each value's
 * labels, range and input length come from its entry in kRows; entries marked off screen are
 * hidden, but they are still filled, read and saved with the rest. Typing is limited to digits,
 * and Text1_Change pulls ranged values back into range. GetTestDataFromScreen reads every field
 * back before Save and OK.
 */
#include "settings/FrmTestData.h"

#include "core/ModFunLang.h"
#include "core/ModMain.h"
#include "core/ModPreFile.h"
#include "core/ModPubFun.h"
#include "platform/MessageBox.h"
#include "platform/widgets/CharValidator.h"
#include "platform/widgets/EditKeyFilter.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/SettingsForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// One test value's labels, upper limit for Text1_Change, input length for the validator and
// whether its row appears; the entry's index is also its index in TestValues.
struct Row {
    const char* english;
    const char* chinese;
    int maximum; // -1: no range check
    int maxLength;
    bool onScreen;
};

// clang-format off
const std::array<Row, 23> kRows = {{
    {"Frequency Adjust", "频率调整", 255, 3, true},
    {"Low Power", "低功率", 255, 3, true},
    {"Middle Power", "中功率", 255, 3, true},
    {"High Power", "高功率", 255, 3, true},
    {"SQL", "SQ设置", 255, 3, true},
    {"", "", -1, 2, false},
    {"Narrow Offset frequency", "窄带频偏", 1023, 4, true},
    {"Middle Offset frequency", "中带频偏", 1023, 4, true},
    {"Wide Offset frequency", "宽带频偏", 1023, 4, true},
    {"Wide CTCSS", "宽带CTCSS幅度", 63, 3, true},
    {"Middle CTCSS", "中带CTCSS幅度", 63, 3, true},
    {"Narrow CTCSS", "窄带CTCSS幅度", 63, 3, true},
    {"Wide DCS", "宽带DCS幅度", 63, 3, true},
    {"Middle DCS", "中带DCS幅度", 63, 3, true},
    {"Narrow DCS", "窄带DCS幅度", 63, 3, true},
    {"", "", -1, 3, false},
    {"", "", -1, 3, false},
    {"RX RSSI", "接收RSSI", 255, 3, true},
    {"MODE 1 Offset frequency", "MODE 1 频偏", 1023, 4, false},
    {"MODE 2 Offset frequency", "MODE 2 频偏", 1023, 4, false},
    {"MODE 3 Offset frequency", "MODE 3 频偏", 1023, 4, false},
    {"MODE 4 Offset frequency", "MODE 4 频偏", 1023, 4, false},
    {"MODE 5 Offset frequency", "MODE 5 频偏", 1023, 4, false},
}};
// clang-format on

const QString kDigits = QStringLiteral("0123456789");
// The settings key of the folder last used for test data files.
const QString kTedFolder = QStringLiteral("TestDataFolder");

// Language index 2 selects the second text of each pair in text().
bool chinese() {
    return ModMain::LanguageIndex == 2;
}

QString text(const char* english, const char* chineseText) {
    return chinese() ? QString::fromUtf8(chineseText) : QString::fromUtf8(english);
}

// A "&H" or "&O" number: at most 32 bits, read as a signed 32-bit value.
bool parseRadix(const QString& digits, int base, std::int32_t& value) {
    bool ok = false;
    // The digits are read unsigned; values above 32 bits are refused and the rest reinterpreted,
    // so "FFFFFFFF" gives -1.
    const qulonglong v = digits.trimmed().toULongLong(&ok, base);
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    value = std::int32_t(std::uint32_t(v));
    return true;
}

// Reads an optionally signed decimal, rounded to a whole number and held to the int32 range; on
// failure it returns false and leaves value unchanged.
bool parseDecimal(const QString& raw, std::int32_t& value) {
    QString text = raw.trimmed();
    bool negative = false;
    // The sign is taken off before the IsNumeric check and put back after rounding.
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    if (!ModPubFun::IsNumeric(text))
        return false;
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so
    // "2.5" gives 2.
    double v = std::nearbyint(ModPubFun::GetNumValue(text, 0));
    if (negative)
        v = -v;
    // Too large values are clamped, not wrapped: "99999999999" gives 2147483647.
    v = std::clamp(v, double(std::numeric_limits<std::int32_t>::min()),
                   double(std::numeric_limits<std::int32_t>::max()));
    value = std::int32_t(v);
    return true;
}

} // namespace

QString FrmTestData::ClampNumberText(const QString& text, std::int32_t minValue, std::int32_t maxValue,
                                     const QString& radix) {
    std::int32_t v = 0;
    bool ok = false;
    if (radix == QLatin1String("Hex"))
        ok = parseRadix(text, 16, v);
    else if (radix == QLatin1String("Oct"))
        ok = parseRadix(text, 8, v);
    else
        ok = parseDecimal(text, v);
    // Text that fails to parse counts as 0 before the range is applied, so with minimum 5 it
    // becomes "5".
    if (!ok)
        v = 0;
    if (v < minValue)
        v = minValue;
    else if (v > maxValue)
        v = maxValue;
    // Hex is written upper case from the unsigned 32-bit pattern, so -1 prints as "FFFFFFFF".
    if (radix == QLatin1String("Hex"))
        return QString::number(std::uint32_t(v), 16).toUpper();
    if (radix == QLatin1String("Oct"))
        return QString::number(std::uint32_t(v), 8);
    // E.g. "300" with range 0 to 255 in decimal returns "255".
    return QString::number(v);
}

FrmTestData::FrmTestData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmTestData"));
    auto* top = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    top->addWidget(Frame1);
    int row = 0;
    // Index i ties kRows[i], Text1[i], Label1[i] and TestDataWork[i] together, while the grid row
    // counter advances only for visible entries.
    for (int i = 0; i < 23; ++i) {
        const Row& field = kRows[i];
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // Digits only; a minus sign in front only where the value may be negative (no range check).
        auto* validator = new CharValidator(kDigits, false, field.maxLength, Text1[i]);
        // Only unranged rows accept a leading minus, matching the key filter below.
        validator->setLeadingMinus(field.maximum < 0);
        Text1[i]->setValidator(validator);
        SettingsForms::SelectAllOnFocus(Text1[i]);
        if (field.onScreen) {
            SettingsForms::AddRow(grid, row++, 0, Label1[i], Text1[i]);
        } else {
            Text1[i]->hide();
            Label1[i]->hide();
        }
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }

    QHBoxLayout* buttons = SettingsForms::AddOkCancelRow(this, top, CommandOK, CommandCancel);
    for (int k = 0; k < 2; ++k) {
        Command1[k] = new QPushButton(this);
        Command1[k]->setObjectName(QStringLiteral("Command1_%1").arg(k));
        // Load and Save are kept from becoming the default button when they get focus.
        Command1[k]->setAutoDefault(false);
        // Inserted at positions 0 and 1, ahead of the widgets AddOkCancelRow placed in the row.
        buttons->insertWidget(k, Command1[k]);
    }

    SettingsForms::SetTabOrder({Command1[0], Command1[1], CommandOK, CommandCancel});

    connect(Command1[0], &QPushButton::clicked, this, &FrmTestData::LoadClick);
    connect(Command1[1], &QPushButton::clicked, this, &FrmTestData::SaveClick);
    connect(CommandOK, &QPushButton::clicked, this, &FrmTestData::CommandOK_Click);

    auto* keys = new EditKeyFilter(this);
    keys->enterMovesFocusIn(this);
    for (int i = 0; i < 23; ++i) {
        EditKeyFilter::TextRule rule;
        rule.printable =
            EditKeyFilter::allowOnly(kRows[i].maximum < 0 ? QLatin1Char('-') + kDigits : kDigits);
        keys->filterText(Text1[i], rule);
    }

    LoadTestDataFormText();
    // Load and edits change only TestDataWork and the screen, so Cancel drops them.
    TestDataWork = ModTestData::TestDataRecord;
    ShowTestData();
}

void FrmTestData::LoadTestDataFormText() {
    setWindowTitle(text("Test Data", "测试数据"));
    Command1[0]->setText(text("&Load", "加载(&L)"));
    Command1[1]->setText(text("&Save", "保存(&S)"));
    fileFilter_ = text("Test Data File", "测试数据文件") + QStringLiteral(" (*.ted)");
    for (int i = 0; i < 23; ++i)
        Label1[i]->setText(text(kRows[i].english, kRows[i].chinese));
    ModPubFun::SetOKCancelCaption(this);
}

void FrmTestData::ShowTestData() {
    for (int i = 0; i < 23; ++i)
        Text1[i]->setText(QString::number(TestDataWork[i]));
}

void FrmTestData::GetTestDataFromScreen() {
    for (int i = 0; i < 23; ++i) {
        std::int32_t value = 0;
        // A field that does not parse leaves value at 0, so 0 is stored.
        parseDecimal(Text1[i]->text(), value);
        TestDataWork[i] = value;
    }
}

void FrmTestData::Text1_Change(int index) {
    const int maximum = kRows[index].maximum;
    // Unranged rows are left as typed.
    if (maximum < 0)
        return;
    const QString clamped = ClampNumberText(Text1[index]->text(), 0, maximum, QStringLiteral("Dec"));
    // setText fires textChanged again, but the second pass finds the text already in range and
    // stops; e.g. "9999" in a row with maximum 1023 becomes "1023".
    if (clamped != Text1[index]->text())
        Text1[index]->setText(clamped);
}

void FrmTestData::ShowTedError(ModTestData::TedResult result, const QString& fileName,
                               const QString& reason) {
    // Ok shows nothing; each failure shows its own message, the read and write errors with the
    // file name and reason.
    switch (result) {
    case ModTestData::TedResult::Ok:
        return;
    case ModTestData::TedResult::CannotRead:
        MessageBox::show(ModPreFile::FileReadErrorMessage(fileName, reason));
        return;
    case ModTestData::TedResult::TooShort:
        MessageBox::show(ModFunLang::GetLangText(7350));
        return;
    case ModTestData::TedResult::CannotWrite:
        MessageBox::show(ModPreFile::FileWriteErrorMessage(fileName, reason));
        return;
    }
}

void FrmTestData::LoadClick() {
    const QString fileName =
        FileDialog::getOpenFileName(this, windowTitle(), kTedFolder, ModTestData::TedFileName, fileFilter_);
    if (fileName.isEmpty())
        return;
    QString reason;
    // Screen edits not yet read back are lost on a successful load, since ShowTestData redraws
    // from TestDataWork.
    const ModTestData::TedResult result = ModTestData::LoadTedFile(fileName, TestDataWork, &reason);
    ShowTedError(result, fileName, reason);
    // After a failed load the fields keep what they showed.
    if (result == ModTestData::TedResult::Ok)
        ShowTestData();
}

void FrmTestData::SaveClick() {
    // Screen values are read first so the file holds what is shown; TestDataRecord itself changes
    // only on OK.
    GetTestDataFromScreen();
    const QString fileName =
        FileDialog::getSaveFileName(this, windowTitle(), kTedFolder, ModTestData::TedFileName, fileFilter_);
    if (fileName.isEmpty())
        return;
    QString reason;
    ShowTedError(ModTestData::SaveTedFile(fileName, TestDataWork, &reason), fileName, reason);
}

void FrmTestData::CommandOK_Click() {
    GetTestDataFromScreen();
    // Replaces the whole in-memory record, hidden values included.
    ModTestData::TestDataRecord = TestDataWork;
    accept();
}
