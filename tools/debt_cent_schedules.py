#!/usr/bin/env python3
"""Cent-by-cent payoffs of several debts, written apart from the adviser's engine, for its tests' figures.

Every month each open debt charges interest = balance x rate / 12 rounded half away from zero to the cent.

  rollover   the level plan: each debt pays its own payment; the first debt of the payoff order that still
             owes also takes the month's extra amount and the payments of every debt already paid off; what a
             final payment leaves over goes on to the next open debt in the same month.
  minimum    a card on its minimum: max(rate x (balance + interest) rounded to the cent, floor).
  payoff     one debt at a fixed payment (the last one pays what is owed).

Run it without arguments for the six-debt household of the adviser's tests.
"""
from decimal import Decimal as D, ROUND_HALF_UP


def cents(x):
    return x.quantize(D("0.01"), rounding=ROUND_HALF_UP)


def interest(balance, rate):
    return cents(balance * D(rate) / 100 / 12)


def term(balance, rate, payment):
    b, n = D(balance), 0
    while b > 0:
        owed = b + interest(b, rate)
        n += 1
        b = owed - min(D(payment), owed)
    return n


def rollover(debts, extras, outlays=None):
    """debts: (name, balance, rate %, payment); extras: {calendar month: amount}, the first payment in January.
    Gives (months, interest, paid, {name: (last period, last payment)}); each month's total paid is appended
    to outlays when given."""
    order = sorted(debts, key=lambda d: term(d[1], d[2], d[3]))  # stable: equal terms keep their order
    bal = {d[0]: D(d[1]) for d in order}
    total_interest = paid = rolled = D(0)
    ends, month = {}, 0
    while any(b > 0 for b in bal.values()):
        pool = rolled + D(extras.get(month % 12 + 1, 0))
        open_debts = [d for d in order if bal[d[0]] > 0]
        left = D(0)
        for k, (name, _, rate, payment) in enumerate(open_debts):
            i = interest(bal[name], rate)
            owed = bal[name] + i
            total_interest += i
            amount = D(payment) + (pool if k == 0 else 0) + left
            pay = min(amount, owed)
            left = amount - pay
            bal[name] = owed - pay
            paid += pay
            if bal[name] == 0:
                rolled += D(payment)
                ends[name] = (month + 1, pay)
        if outlays is not None:
            outlays.append(sum(D(d[3]) for d in open_debts) + pool - left)
        month += 1
    return month, total_interest, paid, ends


def minimum(balance, rate, share, floor):
    b, n, paid, charged = D(balance), 0, D(0), D(0)
    while b > 0:
        i = interest(b, rate)
        owed = b + i
        pay = min(max(cents(D(share) * owed), D(floor)), owed)
        b, n, paid, charged = owed - pay, n + 1, paid + pay, charged + i
    return n, paid, charged


def payments(balance, rate, pay):
    """The payments of one debt, pay(k) being what is offered in period k (0 first)."""
    b, out = D(balance), []
    while b > 0:
        owed = b + interest(b, rate)
        p = min(D(pay(len(out))), owed)
        out.append(p)
        b = owed - p
    return out


def invested(current, plan, rate):
    """What the plan leaves in the pocket each month (current outlay less the plan's), invested monthly at
    rate % (interest to the cent): its value at the last month either side pays."""
    n = max(len(r) for r in current + plan)
    at = lambda rows, i: sum(r[i] for r in rows if i < len(r))
    value = D(0)
    for i in range(n):
        value += interest(value, rate) + at(current, i) - at(plan, i)
    return value


def payoff(balance, rate, payment):
    b, n, paid, charged = D(balance), 0, D(0), D(0)
    while b > 0:
        i = interest(b, rate)
        owed = b + i
        pay = min(D(payment), owed)
        b, n, paid, charged = owed - pay, n + 1, paid + pay, charged + i
    return n, paid, charged


if __name__ == "__main__":
    six = [("Store card", 2300, "26.99", 90), ("MasterCard", 8500, "21.9", 250), ("Home equity", 12000, "9.25", 180),
           ("Auto", 18400, "7.2", 420), ("Student", 31000, "4.8", 330), ("Medical", 1800, "3.5", 75)]
    # Level alone first moves what the MasterCard pays over its minimum (2.5 % of 8,500) to the store card.
    level = [("Store card", 2300, "26.99", "127.50"), ("MasterCard", 8500, "21.9", "212.50")] + six[2:]
    print("level alone:", rollover(level, {}))
    outlay = []
    print("level with 500 in March and 300 in December:", rollover(six, {3: 500, 12: 300}, outlay))
    now = [payments(b, r, lambda k, p=p: p) for _, b, r, p in six]
    print("  what it leaves in the pocket, invested at 5 %:", invested(now, [outlay], "5"))
    print("  at 0 %:", invested(now, [outlay], "0"), "=", sum(sum(r) for r in now) - sum(outlay))
    household = [("Store", 500, "22", 25), ("Visa", 2000, "18", 60), ("Car", 8000, "7", 250)]
    print("household, level with 1 a month:", rollover(household, {m: 1 for m in range(1, 13)}))
    store, visa, car = (payments(b, r, lambda k, p=p: p) for _, b, r, p in household)
    level_car = payments(8000, "7", lambda k: 250 if k < 25 else 250 + 25 - store[25] if k == 25 else 275)
    level_visa = payments(2000, "18", lambda k: 60 if k < 34 else 60 + 275 - level_car[34] if k == 34 else 335)
    print("household, level alone, freed money at 6 %:", invested([store, visa, car], [store, level_car, level_visa], "6"))
    print("store card on its minimum:", minimum(2300, "26.99", "0.03", 25))
    print("MasterCard on its minimum:", minimum(8500, "21.9", "0.025", 35))
    rate = D("0.085") / 12
    pmt = cents(D(22800) * rate / (1 - (1 + rate) ** -60))
    print("new loan of 22,800 at 8.5 % over 60:", pmt, payoff(22800, "8.5", pmt))
    for d in [("Auto", 18400, "7.2", 420), ("Student", 31000, "4.8", 330), ("Medical", 1800, "3.5", 75)]:
        print(d[0], payoff(*d[1:]))
