/*
 * Joins catalogue entries into the longer strings shown to the user, keeping the blanks, line ends
 * and file pattern that glue them outside the entries.
 */
#include "shell/accnt_form_texts.h"

#include "platform/intl.h"

TALLYRA_DEFINE_CATALOGUE(TAccntFormText, AccntFormText, TALLYRA_ACCNT_FORM_TEXTS)

std::string GroupCaption(TAccntFormText key) { return " " + AccntFormText(key) + " "; }

std::string SeriesGridHint(bool doubleClick)
{
    // Either click text already ends in "\r\n", so the tab part starts a second line, without the
    // three blanks.
    return "   " + AccntFormText(doubleClick ? TAccntFormText::HintDoubleClick : TAccntFormText::HintRightClick) +
           AccntFormText(TAccntFormText::HintAllTab);
}

std::string AllTabMessage() { return AccntFormText(TAccntFormText::MsgAllTab) + "\r"; }

std::string PaymentDateMessage()
{
    return AccntFormText(TAccntFormText::MsgPaymentDate) + "\r\n" + AccntFormText(TAccntFormText::MsgPleaseCorrect);
}

std::string ScheduleModifiedMessage()
{
    return AccntFormText(TAccntFormText::MsgScheduleModified) + "\r\n" + AccntFormText(TAccntFormText::MsgSaveIt) +
           "\r\n";
}

std::string UnsupportedVersionMessage(std::string_view fileName)
{
    // The entry contains "\r\r", so the name follows its last sentence.
    return AccntFormText(TAccntFormText::MsgUnsupportedVersion) + " " + std::string(fileName);
}

std::string AllFilesFilter() { return AccntFormText(TAccntFormText::AllFiles) + " (*.*)|*.*"; }
