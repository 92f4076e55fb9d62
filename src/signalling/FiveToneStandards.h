#pragma once
// The 14 five-tone standards: the names every standard list shows (a stored standard is its
// position here), the frequency text of each digit 0-F for the reference panel, and the
// default tone period a standard proposes when it is chosen.
#include <QString>
#include <QStringList>
#include <array>

namespace FiveToneStandards {

constexpr int kCount = 14;

QStringList Names();
// Position of the standard with exactly this name, or -1.
int IndexOf(const QString& name);
// The tone period in ms the standard with exactly this name proposes; 0 for no standard.
int PeriodMs(const QString& name);

// The reference panel of the standard named: its name, the header line and, for one of the
// 14, a line per digit and the period, "A" and "E" lines. labels are the four caption texts
// of the panel (header, period, "A" line, "E" line). Every line ends with CR LF.
QString PanelText(const QString& name, const std::array<QString, 4>& labels);

} // namespace FiveToneStandards
