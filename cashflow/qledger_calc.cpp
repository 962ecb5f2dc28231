/*
 * Arranges the classic window's input page from widgets the base class holds, adding just two
 * layouts of its own. The base constructor runs first, so the labels, edits and grid must exist
 * before the body places them.
 */
#include "cashflow/qledger_calc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_schedule_report.h"
#include "platform/widgets/string_grid.h"

using namespace qledger_ui;

TcalcQLedger::TcalcQLedger(QWidget* owner)
    : TQLedgerFront(owner, {qtr(N_("Q-Ledger! Classic")), "QLedgerNWMain", "QLedgerNWMain", kClassicPreviewTemplate,
                            kClassicScheduleTemplate})
{
    setObjectName(QStringLiteral("TcalcQLedger"));
    auto* top = new QGridLayout;
    top->addWidget(lblLabel_, 0, 0);
    top->addWidget(edtLabel_, 0, 1);
    top->addWidget(btnLabel_, 0, 2);
    top->addWidget(lblCompounding_, 0, 3);
    top->addWidget(cbCompounding_, 0, 4);
    top->addWidget(lblNominalRate_, 0, 5);
    top->addWidget(edtNominalRate_, 0, 6);
    top->addWidget(btnRate_, 0, 7);
    top->setColumnStretch(1, 1);

    // Constructing the layout with the page installs it there, and Qt then makes the page the
    // parent of the widgets placed in it.
    auto* layout = new QVBoxLayout(InputPage());
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(sgInputs_, 1);
    layout->addWidget(memHelp_);
}
