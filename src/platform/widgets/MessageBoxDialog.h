#pragma once
// The window program's message box: a modal QMessageBox over the active window.
#include "platform/MessageBox.h"

namespace MessageBoxDialog {

MessageBox::Answer show(const QString& text, MessageBox::Buttons buttons, MessageBox::Icon icon,
                        const QString& title);
// Makes it the presenter of MessageBox::show.
void Install();

} // namespace MessageBoxDialog
