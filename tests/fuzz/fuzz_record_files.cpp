// libFuzzer target: the series calculators' older record files and the older amortization record, read by
// the record readers and through each buffer's own load (which falls back to them), then used and saved.
#include "buffer_round.h"
#include "documents/series_record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("record", fuzz::bytes(data, size)).string();
    {
        TcalcFVTransferRec fv;
        TcalcAnnuityTransferRec annuity;
        TcalcPVSeriesTransferRec pvs;
        TTaxTransactionsList taxRows;
        TTransactionsList rows;
        (void)LoadFVRecordFile(file, fv, taxRows);
        (void)LoadAnnuityRecordFile(file, annuity, taxRows);
        (void)LoadPVSeriesRecordFile(file, pvs, rows);
    }
    fuzz::roundsOver(fuzz::seriesAndAmortizationKinds(), file);
    return 0;
}
