/*
 * Defines the schedule captions' catalogue from the list in its header.
 */
#include "core/cash_buffer_texts.h"

#include "platform/intl.h"

TALLYRA_DEFINE_CATALOGUE(TScheduleText, ScheduleText, TALLYRA_SCHEDULE_TEXTS)
