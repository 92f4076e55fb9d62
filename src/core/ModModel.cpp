/*
 * Shows a stored model field as text through the shared text fixer.
 */
#include "core/ModModel.h"

#include "core/ModShowFreFun.h"

namespace ModModel {

QString GetModelName(const QString& modelField) {
    return ModShowFreFun::FixStrToText(modelField);
}

} // namespace ModModel
