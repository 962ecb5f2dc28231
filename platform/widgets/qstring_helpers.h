// The boundary between the logic's UTF-8 text and the windows' QString.
#pragma once

#include <string>

#include <QString>

#include "platform/intl.h"

namespace platform::ui {

// UTF-8 text from the logic (or a text already translated) as a QString.
inline QString q(const std::string& text) { return QString::fromStdString(text); }
inline QString q(const char* text) { return QString::fromUtf8(text); }

// A source-language text translated through the catalogue, as a QString.
inline QString qtr(const char* text) { return QString::fromUtf8(_(text)); }

// A caption as a label shows it: "&&" a literal "&", any other "&" the accelerator mark, dropped.
inline QString shownCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// The caption a label shows as the text given: every "&" a literal one, no accelerator.
inline QString captionShowing(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

}  // namespace platform::ui
