// Readers of the series calculators' older record-based files (future value, annuity, present value of
// a series): a fixed header record and fixed schedule rows, little-endian at explicit offsets. Each is
// tried when a file is not one of the calculator's XML documents. True only when the header and every
// row it announces were read, and only then are the record and the rows changed; false for another kind
// or version (the signature compares exactly), or a short or unreadable file. None raises. Row counts
// are checked against the bytes the file holds before anything is kept, and labels are cut to their field.
#pragma once

#include <string>

#include "core/cash_schedule.h"
#include "documents/schedule_records.h"

// "FV" 1.0: a 144-byte header and total periods + 1 rows of 96 bytes (none for a negative count).
bool LoadFVRecordFile(const std::string& fileName, TcalcFVTransferRec& rec, TTaxTransactionsList& rows);
// "Annuity" 1.0: a 128-byte header with its row count at offset 124, rows of 80 bytes.
bool LoadAnnuityRecordFile(const std::string& fileName, TcalcAnnuityTransferRec& rec, TTaxTransactionsList& rows);
// "PVS" 1.0: a 64-byte header and total periods + 1 rows of 56 bytes; the total of the cash flows is 0.
bool LoadPVSeriesRecordFile(const std::string& fileName, TcalcPVSeriesTransferRec& rec, TTransactionsList& rows);
