#include <gtest/gtest.h>

#include "equations/loan_equations.h"

namespace {

template <typename F>
int LoanCodeOf(F&& f) {
    try {
        f();
    } catch (const ELoanException& e) {
        return e.Code();
    }
    return -1;
}

TEST(LoanErrors, MessagesKeepTheirLineBreaksAndUnknownCodesTheDefault) {
    EXPECT_EQ(LoanErrorText(426), "Infinite term.\r\nPayment is less than interest.");
    EXPECT_EQ(LoanErrorText(704), "Rate can't be calculated for this\r\n\r\namortization method.");
    EXPECT_EQ(LoanErrorText(716), "Rate can't be zero.");
    EXPECT_EQ(LoanErrorText(700), "Unknown loan equation error.");
    EXPECT_EQ(LoanErrorText(717), "Unknown loan equation error.");
    EXPECT_EQ(LoanCodeOf([] { RaiseLoanError(711); }), 711);
}

// Loan: a spreadsheet's PV(0.5 %, 360, -1100) = 183,470.78.
TEST(AffordableHouse, IncomeCarriesThePresentValueOfItsHousingPayment) {
    TequAffordableHouse house;
    house.SetInputs(360, 28, 36, 1200, 2400, 6, 40000, 60000);
    house.Calculate();
    EXPECT_NEAR(house.LoanAmount, 183470.78, 0.005);
    EXPECT_NEAR(house.HousePrice, 223470.78, 0.005);
    EXPECT_NEAR(house.CashPercent, 17.9, 0.05);
    EXPECT_EQ(house.ResultSentence, "Available cash is  17.9% of house price.");

    house.SetInputs(360, 28, 36, 1200, 20000, 6, 40000, 60000);  // costs above the capacity
    house.Calculate();
    EXPECT_EQ(house.LoanAmount, 0);
    EXPECT_EQ(house.HousePrice, 0);
    EXPECT_EQ(house.ResultSentence, "Available cash is   0.0% of house price.");
}

TEST(AffordableHouse, BadInputIsRefusedBeforeAnythingIsStored) {
    TequAffordableHouse house;
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, 6, 40000, 0); }), 713);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, 0.0005, 40000, 60000); }), 716);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, -6, 40000, 60000); }), 716);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(0, 28, 36, 1200, 2400, 6, 40000, 60000); }), 714);
    EXPECT_EQ(house.NumberOfPeriods, 0);
    EXPECT_EQ(house.AnnualIncome, 0);
}

}  // namespace
