/*
 * Gives the shared text catalogue its single definition, expanded from the header's list.
 */
#include "core/common_types_texts.h"

#include "platform/intl.h"

TALLYRA_DEFINE_CATALOGUE(TCommonText, CommonText, TALLYRA_COMMON_TYPES_TEXTS)
