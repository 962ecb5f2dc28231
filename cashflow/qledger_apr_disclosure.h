// The lender's APR disclosure of a calculated cash-flow schedule: its runs of equal payments and the
// disclosure figures of the document, laid out from the "apr_disclosure" template.
#pragma once

#include <filesystem>
#include <optional>

#include "calculators/amortization/apr_rpt.h"
#include "platform/report/report_run.h"

class TbufQLedger;

// The runs of equal consecutive payments of the schedule, each dated by its first payment.
void BuildDisclosurePayments(const TbufQLedger& doc, TrptAPRDisclosure& report);
// The whole disclosure of the document as of today, ready for the preview; templateFile in place of the
// program's own template.
platform::report::PreparedReport PrintAprDisclosure(const TbufQLedger& doc, TDateTime today,
                                                    const std::optional<std::filesystem::path>& templateFile = {});
