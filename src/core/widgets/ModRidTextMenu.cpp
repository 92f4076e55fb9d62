/*
 * Switches a widget's context menu off and back to the default through its context-menu policy.
 * Both calls skip null and always return 0.
 */
#include "core/widgets/ModRidTextMenu.h"

#include <QWidget>

namespace ModRidTextMenu {

long HookNoContextMenu(QWidget* box) {
    if (box)
        box->setContextMenuPolicy(Qt::NoContextMenu);
    return 0;
}

long UnhookNoContextMenu(QWidget* box) {
    if (box)
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
    return 0;
}

} // namespace ModRidTextMenu
