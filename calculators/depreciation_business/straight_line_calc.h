// The straight-line, sum-of-years-digits and declining-balance windows: one design over the three
// buffers. The inputs on top, the schedule as label triples in one or two columns below, the document
// commands in the File menu.
#pragma once

#include "calculators/depreciation_business/depreciation_window.h"

class TcalcClassicDep : public TDepreciationWindowOf<TbufClassicDep> {
    Q_OBJECT
public:
    TcalcClassicDep(QWidget* owner, TClassicMethod method);
    ~TcalcClassicDep() override;

    void btnCalcClick();
    void btnUndoClick();

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void ShowStartPage() override;

private:
    TFieldPage<TClassicDepInputs, TClassicDepOptions> fields_;
};

class TcalcSLDep : public TcalcClassicDep {
public:
    explicit TcalcSLDep(QWidget* owner = nullptr) : TcalcClassicDep(owner, TClassicMethod::StraightLine) {}
};
