/*
 * Defines the interface texts' table and their loader, InterfaceText.
 */
#include "core/ui_texts.h"

#include "platform/intl.h"

TALLYRA_DEFINE_CATALOGUE(TInterfaceText, InterfaceText, TALLYRA_UI_TEXTS)
