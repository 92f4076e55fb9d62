#pragma once
// Text boxes without a context menu (a right click on a hooked box opens nothing).
class QWidget;

namespace ModRidTextMenu {

long HookNoContextMenu(QWidget* box);
long UnhookNoContextMenu(QWidget* box);

} // namespace ModRidTextMenu
