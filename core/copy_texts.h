// Text pieces the copy texts of several calculators share.
#pragma once

#include <cmath>
#include <string>

#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/types.h"

namespace copy_texts {

// A caption as printed or copied: its accelerator mark (the first "&") dropped.
inline std::string WithoutAmpersand(std::string caption) {
    if (auto pos = caption.find('&'); pos != std::string::npos) caption.erase(pos, 1);
    return caption;
}

// The display date with a four-digit (or two-digit) year; empty for a value that is no date.
inline std::string DisplayDate(TDateTime date, const platform::text::FormatSettings& f, bool fourDigitYear = true) {
    if (!std::isfinite(date)) return {};
    return platform::text::formatDateTime(NormaliseDateFormat(f.shortDateFormat, fourDigitYear), date, f);
}

}  // namespace copy_texts
