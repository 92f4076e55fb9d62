#pragma once
// The locale facts start-up needs, and the one way numbers are read and written.
//
// The program reads and writes every number with "." whatever the user's locale says. It
// changes nothing outside its own process: where the user's separator is not ".", the
// process's default locale is switched to one with "." for the run, and restored at exit.
#include <QLocale>
#include <QString>
#include <optional>

namespace LocaleInfo {

// The Windows-style locale identifier of the system / user locale: 0x0804 for simplified
// Chinese in China, 0x0409 US English, ...; 0x0409 for a locale without a known identifier.
long systemDefaultLcid();
long userDefaultLcid();
long lcidOf(const QLocale& locale);
// The user's own decimal separator (one character).
QString userDecimalSeparator();

// Makes "." the separator of every number the process shows (widgets included).
void useDotDecimalSeparator();
// Gives the process back the user's locale (the undo of useDotDecimalSeparator).
void restoreDecimalSeparator();

// Number texts with "." (no group separators).
double parseNumber(const QString& text, bool* ok = nullptr);
QString formatNumber(double value, int decimals);
QString formatNumber(double value); // shortest exact form: 476, 400.5

// Tests: stand a locale in for the system's; nothing restores the real one.
void setSystemLocaleForTest(std::optional<QLocale> locale);

} // namespace LocaleInfo
