// The common-types catalogue's texts (buttons, options-page captions, menu items) as the windows show them.
#pragma once

#include <QString>

#include "core/common_types_texts.h"

inline QString T(TCommonText key) { return QString::fromStdString(CommonText(key)); }
