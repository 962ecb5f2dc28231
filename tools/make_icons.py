#!/usr/bin/env python3
"""Draws the program's icons: one tile per calculator group and calculator, and the program's own icon.
Each tile is the group's colour with a white pictogram; run it again after changing a pictogram."""
import os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "resources/icons"
GROUPS = ["8e44ad", "27ae60", "e67e22", "2980b9", "c0392b", "16a085", "2c3e50", "d35400"]
GROUP_NAMES = ["obgDepreciation", "obgFinance", "obgGeneral", "obgInvestment", "obgLoan", "obgMatrix",
               "obgSchedule", "obgAdvisors"]

W = 'fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'
F = 'fill="#fff"'

def text(t, size=16, y=31, x=24, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans, Arial, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="middle" {F}>{t}</text>')

def bars(heights, x0=10, w=6, gap=2, base=38):
    return "".join(f'<rect x="{x0 + i * (w + gap)}" y="{base - h}" width="{w}" height="{h}" rx="1" {F}/>'
                   for i, h in enumerate(heights))

def coins(n=3, x=24, base=38):
    return "".join(f'<ellipse cx="{x}" cy="{base - i * 6}" rx="9" ry="3.5" {F} stroke="#0003"/>'
                   for i in range(n))

HOUSE = f'<path d="M10 24 L24 12 L38 24 M14 21 V37 H34 V21" {W}/><rect x="21" y="28" width="6" height="9" {F}/>'
CAR = (f'<path d="M8 30 V25 L13 18 H33 L39 25 V30 Z" {F}/><circle cx="15" cy="31" r="4" fill="#fff" '
       f'stroke="#0004"/><circle cx="32" cy="31" r="4" fill="#fff" stroke="#0004"/>')
UPLINE = f'<path d="M9 36 L18 26 L25 30 L38 14" {W}/><path d="M31 14 H38 V21" {W}/>'
DOWNLINE = f'<path d="M9 12 L39 36" {W}/>'
GRID = "".join(f'<rect x="{10 + c * 10}" y="{10 + r * 10}" width="8" height="8" rx="1" {F}/>'
               for r in range(3) for c in range(3))
TABLE = (f'<rect x="10" y="9" width="28" height="30" rx="2" {W}/>'
         f'<path d="M10 17 H38 M10 25 H38 M10 33 H38 M20 9 V39" stroke="#fff" stroke-width="2"/>')
SMALL_GRID = "".join(f'<rect x="{9 + c * 8}" y="{9 + r * 8}" width="6" height="6" rx="1" {F}/>'
                     for r in range(3) for c in range(3))
CALENDAR = (f'<rect x="10" y="12" width="28" height="26" rx="3" {W}/><path d="M10 19 H38" stroke="#fff" stroke-width="3"/>'
            f'<path d="M17 9 V14 M31 9 V14" {W}/>'
            + "".join(f'<rect x="{14 + c * 7}" y="{23 + r * 7}" width="4" height="4" {F}/>' for r in range(2) for c in range(3)))
CLOCK = f'<circle cx="24" cy="24" r="13" {W}/><path d="M24 16 V24 L30 28" {W}/>'
SCALE = (f'<path d="M24 10 V37 M14 37 H34 M11 16 H37" {W}/>'
         f'<path d="M7 26 L11 16 L15 26 Z M33 26 L37 16 L41 26 Z" {F}/>')
TARGET = (f'<circle cx="24" cy="24" r="13" {W}/><circle cx="24" cy="24" r="7" {W}/>'
          f'<circle cx="24" cy="24" r="2.5" {F}/>')
ARROW_LEFT = f'<path d="M38 24 H12 M19 17 L12 24 L19 31" {W}/>'
ARROW_RIGHT = f'<path d="M10 24 H36 M29 17 L36 24 L29 31" {W}/>'
BALLOON = f'<ellipse cx="28" cy="18" rx="8" ry="9" {F}/><path d="M28 27 Q24 33 28 39" {W}/>'
CYCLE = f'<path d="M34 17 A12 12 0 1 0 36 27" {W}/><path d="M29 15 L35 16 L34 10" {W}/>'

ICONS = {
    # Depreciation
    "TcalcDecBal": bars([28, 20, 14, 10]),
    "TcalcMACRS_v2": bars([16, 26, 18, 12]) + text("M", 10, 14, 24),
    "TcalcSLDep": DOWNLINE + '<circle cx="9" cy="12" r="3" fill="#fff"/><circle cx="39" cy="36" r="3" fill="#fff"/>',
    "TcalcSumOfYears": text("\u03a3", 26, 34),
    # Finance
    "TcalcInterest": text("%", 24, 33),
    "TcalcEquivalentRate": text("%=%", 14, 30),
    "TcalcIRR": CYCLE + text("%", 10, 28),
    "TcalcNetPV": text("NPV", 13, 29),
    "TcalcSavings": coins(4),
    "TcalcPVAmount": ARROW_LEFT + text("$", 12, 16, 30),
    "TcalcIntRate": UPLINE,
    # General purpose
    "TcalcBudget": CALENDAR,
    "TcalcEOQ": '<path d="M10 20 L24 13 L38 20 L24 27 Z M10 20 V30 L24 37 V27 M38 20 V30 L24 37" ' + W + '/>',
    "TcalcMarkupDiscount": f'<path d="M10 12 H26 L38 24 L26 36 H10 Z" {W}/><circle cx="16" cy="24" r="2.5" {F}/>',
    "TcalcNetWorth": f'<circle cx="24" cy="24" r="13" {W}/><path d="M24 24 V11 A13 13 0 0 1 36.4 28 Z" {F}/>',
    "TcalcPerComb": text("n!", 22, 32),
    "TcalcPurPwr": coins(2, 17) + f'<path d="M32 12 V34 M27 29 L32 35 L37 29" {W}/>',
    # Investment
    "TCalcOptionsAmerican": text("Am", 15, 24) + f'<path d="M10 32 H38" {W}/>',
    "TcalcBondWithCoupons": f'<rect x="9" y="12" width="30" height="24" rx="2" {W}/>' + text("%", 12, 29),
    "TcalcFixedIncomeZeroDiscountCoupon": f'<rect x="9" y="12" width="30" height="24" rx="2" {W}/>' + text("0", 14, 30),
    "TCalcOptionsEuropean": text("Eu", 15, 24) + f'<path d="M10 32 H38" {W}/>',
    "TcalcFixedIncomeInterestAtMaturity": text("CD", 17, 30),
    "TcalcFixedIncomeUSTBill": f'<rect x="8" y="15" width="32" height="18" rx="2" {W}/>' + text("T", 12, 29),
    # Loans
    "TcalcAccPmt": f'<path d="M10 34 L20 24 L10 14 M22 34 L32 24 L22 14" {W}/>',
    "TcalcAffHse": HOUSE,
    "TcalcAutomobileLoan": CAR,
    "TcalcBallPmt": BALLOON + bars([8, 8], 9, 5, 2),
    "TcalcSecMortgage": f'<path d="M8 32 Q24 12 40 32 M8 32 H40 M16 32 V25 M24 32 V22 M32 32 V25" {W}/>',
    "TcalcLoan": text("$", 26, 34),
    "TcalcMortgageLoan": HOUSE.replace("V37", "V37") + text("%", 9, 20, 36),
    "TcalcRemBal": bars([26, 20, 14], 10) + text("?", 12, 20, 36),
    # Matrices
    "TcalcAnnuityMatrix": SMALL_GRID + coins(2, 33, 38),
    "TcalcFVMatrix": SMALL_GRID + f'<path d="M28 38 L38 26 M32 26 H38 V32" {W}/>',
    "TcalcLoanMatrix": SMALL_GRID + text("$", 14, 39, 34),
    # Schedules
    "TcalcAmort": TABLE,
    "TcalcAnnuity": coins(3, 16) + ARROW_RIGHT.replace("M10 24", "M24 24"),
    "TcalcWizard": f'<path d="M12 36 L30 18" {W}/><path d="M33 9 L34.5 13.5 L39 15 L34.5 16.5 L33 21 L31.5 16.5 L27 15 L31.5 13.5 Z" {F}/>',
    "TcalcFVSchd": coins(3, 16) + UPLINE.replace("M9 36", "M24 36"),
    "TcalcPVSeries": ARROW_LEFT + coins(2, 32, 38),
    "TcalcRentalAnalysis": HOUSE + text("$", 9, 34, 24),
    # Advisers
    "TadvBreakEven": f'<path d="M9 36 L39 12 M9 20 H39" {W}/><circle cx="29" cy="20" r="3" {F}/>',
    "TadvDebtAdviser": bars([28, 22, 16, 10]) + f'<path d="M9 12 L39 36" stroke="#0005" stroke-width="2"/>',
    "TadvGoalPlanning": TARGET,
    "TadvLeaseBuy": CAR.replace('M8 30', 'M8 28') + text("?", 10, 14, 24),
    "TadvLoanComp": SCALE,
    "TadvRefinance": CYCLE + text("$", 10, 28),
    # The classic cash-flow calculator
    "TcalcQLedger": TABLE + text("Q", 9, 16, 29),
}

GROUP_ICONS = {
    "obgDepreciation": bars([28, 20, 14, 10]),
    "obgFinance": text("%", 24, 33),
    "obgGeneral": text("+\u2212", 18, 31),
    "obgInvestment": UPLINE,
    "obgLoan": text("$", 26, 34),
    "obgMatrix": GRID,
    "obgSchedule": TABLE,
    "obgAdvisors": f'<circle cx="24" cy="17" r="6" {F}/><path d="M12 38 Q12 26 24 26 Q36 26 36 38 Z" {F}/>',
}

def tile(colour, body, grey=False):
    c = "7f8c8d" if grey else colour
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#{c}" stop-opacity="0.75"/><stop offset="1" stop-color="#{c}"/>'
            f'</linearGradient></defs>'
            f'<rect x="2" y="2" width="44" height="44" rx="10" fill="url(#g)" stroke="#fff" stroke-width="2"/>'
            f'{body}</svg>\n')

from_registry = {  # class -> group index, as the bar lists them
    **{k: 0 for k in ["TcalcDecBal", "TcalcMACRS_v2", "TcalcSLDep", "TcalcSumOfYears"]},
    **{k: 1 for k in ["TcalcInterest", "TcalcEquivalentRate", "TcalcIRR", "TcalcNetPV", "TcalcSavings",
                      "TcalcPVAmount", "TcalcIntRate"]},
    **{k: 2 for k in ["TcalcBudget", "TcalcEOQ", "TcalcMarkupDiscount", "TcalcNetWorth", "TcalcPerComb", "TcalcPurPwr"]},
    **{k: 3 for k in ["TCalcOptionsAmerican", "TcalcBondWithCoupons", "TcalcFixedIncomeZeroDiscountCoupon",
                      "TCalcOptionsEuropean", "TcalcFixedIncomeInterestAtMaturity", "TcalcFixedIncomeUSTBill"]},
    **{k: 4 for k in ["TcalcAccPmt", "TcalcAffHse", "TcalcAutomobileLoan", "TcalcBallPmt", "TcalcSecMortgage",
                      "TcalcLoan", "TcalcMortgageLoan", "TcalcRemBal"]},
    **{k: 5 for k in ["TcalcAnnuityMatrix", "TcalcFVMatrix", "TcalcLoanMatrix"]},
    **{k: 6 for k in ["TcalcAmort", "TcalcAnnuity", "TcalcWizard", "TcalcFVSchd", "TcalcPVSeries",
                      "TcalcRentalAnalysis", "TcalcQLedger"]},
    **{k: 7 for k in ["TadvBreakEven", "TadvDebtAdviser", "TadvGoalPlanning", "TadvLeaseBuy", "TadvLoanComp",
                      "TadvRefinance"]},
}

os.makedirs(OUT, exist_ok=True)
for name, body in ICONS.items():
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(tile(GROUPS[from_registry[name]], body))
for i, name in enumerate(GROUP_NAMES):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(tile(GROUPS[i], GROUP_ICONS[name]))
# The program's icon: a ledger page with a rising line on the suite's blue.
app = (f'<path d="M12 10 H32 L38 16 V40 H12 Z" fill="#fff"/>'
       f'<path d="M16 20 H32 M16 26 H32 M16 32 H26" stroke="#1c3f8c" stroke-width="2"/>'
       f'<path d="M14 36 L22 28 L28 31 L40 17" fill="none" stroke="#27ae60" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>')
with open(os.path.join(OUT, "tallyra.svg"), "w") as f:
    f.write(tile("1c3f8c", app))
print(len(ICONS) + len(GROUP_NAMES) + 1, "icons")
