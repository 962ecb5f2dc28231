/*
 * Keeps the debt settings in one record whose captions and names are set once in the constructor,
 * so SetData and GetData need to carry just the priority and the start text, while GetPrompts
 * hands out the whole record.
 */
#include "calculators/advisers_personal/debts_settings.h"

#include "calculators/advisers_personal/debts_buffer.h"
#include "platform/intl.h"

TbufDebtSettings::TbufDebtSettings()
{
    rec_.PriorityCaption = _("Debt Reduction &Priority?:");
    const auto& names = DebtPriorityNames();
    rec_.PriorityNames.assign(names.begin(), names.end());
    rec_.StartCaption = _("All Paymen&ts Start? (mm/yyyy):");
    rec_.NoteText = _("Above option applies to \"Level Payment\" and \"Extra Payment\" reduction methods.");
}

void TbufDebtSettings::SetData(const TDebtSettingsTransferRec& source)
{
    // The names' count is the limit here, so the constructor must have filled them.
    rec_.PriorityIndex = source.PriorityIndex < rec_.PriorityNames.size() ? source.PriorityIndex : 0;
    rec_.StartText = source.StartText;
}

void TbufDebtSettings::GetData(TDebtSettingsTransferRec& destination) const
{
    destination.PriorityIndex = rec_.PriorityIndex;
    destination.StartText = rec_.StartText;
}

void TbufDebtSettings::GetPrompts(TDebtSettingsTransferRec& destination) const { destination = rec_; }
