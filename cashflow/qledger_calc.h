// The classic cash-flow calculator window: the label, compounding and rate boxes in one row over the event
// grid and its help box. Everything else is the front the wizard shares (qledger_front).
#pragma once

#include "cashflow/qledger_front.h"

class TcalcQLedger : public TQLedgerFront {
    Q_OBJECT
public:
    explicit TcalcQLedger(QWidget* owner = nullptr);
};
