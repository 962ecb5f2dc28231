/*
 * Holds the start-date choice in rec_, hands copies to the dialog and writes the dialog's choice
 * to the settings, where AssumedStartDateOptedText decides between a fixed date and a method.
 */
#include "shell/start_date_settings.h"

#include <cmath>

#include "core/common_types.h"
#include "platform/intl.h"
#include "shell/app_info_xml.h"

TbufStartDateSettings::TbufStartDateSettings()
{
    rec_.DateLabel = _("Assumed Start Date:");
    rec_.MethodLabel = _("Start Date Options:");
    rec_.MethodNames = StartDateChoiceNames;
    rec_.Method = 0;
    rec_.Date = TodayDate();
}

void TbufStartDateSettings::GetRecord(TStartDateSettingsTransferRec& target) const
{
    target.DateLabel = rec_.DateLabel;
    target.MethodLabel = rec_.MethodLabel;
    target.MethodNames = rec_.MethodNames;
    target.Method = rec_.Method;
}

void TbufStartDateSettings::GetValues(TStartDateSettingsTransferRec& target) const
{
    target.Method = rec_.Method;
    target.Date = rec_.Date;
}

void TbufStartDateSettings::ApplyToSettings(const TStartDateSettingsTransferRec& rec)
{
    rec_.Method = rec.Method;
    // Any time of day is cut off: 45000.75 becomes 45000.
    rec_.Date = std::floor(rec.Date);
    if (!AppInfo)
        return;
    // The flag has to be stored before this call, since it decides which branch applies.
    if (!AppInfo->Bool("AssumedStartDateOptedText")) {
        // A method outside 0 to 3, such as the -1 of an empty combo box, leaves the assumed date
        // as it was.
        if (rec_.Method >= 0 && rec_.Method <= 3)
            AppInfo->SetAssumedStartDate(StartDateOfMethod(rec_.Method, TodayDate()));
        AppInfo->SetInt("AssumedStartDateMthdText", rec_.Method);
    } else {
        AppInfo->SetAssumedStartDate(rec_.Date);
        AppInfo->SetText("AssumedStartDateDefaultText", SettingsDateText(rec_.Date));
    }
}
