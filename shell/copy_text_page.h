// The printed page of a copied text, for a calculator whose printout is what it copies.
#pragma once

#include <string>

#include "platform/page_writer.h"

// The copy text on the writer's page: its first line as the title, centred in bold (BeginPage), then the
// heading (when given) centred, each "label  value" line (two blanks or more between them) in the two columns
// meeting at the page's centre, every other line centred, and a blank line as a line skipped. The title's own
// blank line and the blank lines at the end are not printed.
void WriteCopyTextPage(platform::print::PageWriter& w, const std::string& copyText, const std::string& fontName,
                       int fontSize, const std::string& heading = {});
