// The two copies of the APR disclosure information record: its data (cut to the fields' widths) and its
// captions, each leaving the other part of the destination as it was.
#pragma once

#include "documents/schedule_records.h"

void CopyAprInfoData(const TfrmAprInfoTransferClass& source, TfrmAprInfoTransferClass& destination);
void CopyAprInfoCaptions(const TfrmAprInfoTransferClass& source, TfrmAprInfoTransferClass& destination);
