#pragma once
// The model name shown for a model code.
#include <QString>

namespace ModModel {

// The fixed-length model field cut at its first NUL, trailing blanks removed.
QString GetModelName(const QString& modelField);

} // namespace ModModel
