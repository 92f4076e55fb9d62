#pragma once
// Language texts by numeric key.
#include <QString>

class QWidget;

namespace ModFunLang {

// Keys up to 10000: section "OTHER" of the current language file, read on every call;
// higher keys: the built-in tone-tip texts. A missing key or file gives "".
QString GetLangText(long key);
// Any section of the current language file ("OPTION", "MSG"), with the value cut to the
// buffer length the caller would use; a missing key or file gives "".
QString GetIniText(const QString& section, const QString& key, int bufferSize = 255);

void InitCloseHelpCaptions();
void SetCloseCaption(QWidget* form);
void SetHelpCaption(QWidget* form);
void SetCloseHelpCaptions(QWidget* form);

} // namespace ModFunLang
