// The helpers of ModShowFreFun that fill a window's lists.
#include "core/ModShowFreFun.h"

#include <QComboBox>

namespace ModShowFreFun {

void FillChannelNoCombo(QComboBox* combo, int /*group*/) {
    combo->clear();
    combo->addItems(ChannelNoListItems());
}

} // namespace ModShowFreFun
