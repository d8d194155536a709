#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Extended Erlang B (blocked callers who retry), Engset (few sources) and
Erlang C (callers who wait), computed with 50 significant digits straight
from their definitions, independently of the program:

Extended Erlang B: the total offered traffic A is the fixed point of
A = E0 + r A B(A, N), B the Erlang B loss; the loss is B(A, N).
Engset: B = E(S - 1, N, beta), E(s, N, beta) = C(s, N) beta^N / sum over
k <= N of C(s, k) beta^k, where beta solves A = S beta / (1 + beta (1 - B)).
Erlang C: the M/M/N queue's states k hold A^k / k! up to N and A^N / N! x
(A / N)^(k - N) beyond (for N > A); a caller waits with the probability of
the states from N on, and longer than T seconds with that times
e^(-(N - A) T / H) (first come first served, holding times of mean H s).
Erlang A: the M/M/N+M queue, callers arriving at A / H a second, served at
1 / H each, and those waiting hanging up at 1 / P each (patience of mean P
s): the birth-death chain's states, summed until a bound on the rest is
below 1e-60 of the sum; the share who abandon is (1 / P) E[queue] / (A / H).

    tools/model_reference.py loss retry R E0 N      (R in %)
    tools/model_reference.py loss sources S A N
    tools/model_reference.py lines retry R E0 P     (P in %)
    tools/model_reference.py lines sources S A P
    tools/model_reference.py erlang retry R N P     (the capacity)
    tools/model_reference.py erlang sources S N P
    tools/model_reference.py loss wait T/H A N       (W(T) in %)
    tools/model_reference.py lines wait T/H A P
    tools/model_reference.py erlang wait T/H N P
    tools/model_reference.py loss patience P/H A N  (abandons in %)
    tools/model_reference.py lines patience P/H A PCT
    tools/model_reference.py erlang patience P/H N PCT

Numbers are decimals with "."; losses print in %. A loss within 1e-40 of
its target counts as reaching it (the program decides such ties exactly).
"""
import sys

from mpmath import exp, factorial, findroot, mp, mpf

mp.dps = 50
TIE = mpf("1e-40")


def erlang_b(traffic, lines):
    inverse = mpf(1)
    for n in range(1, lines + 1):
        inverse = 1 + n / traffic * inverse
    return 1 / inverse


def solve_increasing(f, low, high):
    """The root of an increasing f inside [low, high]: the Illinois method,
    or bisection where it does not end inside the bracket."""
    try:
        root = findroot(f, (low, high), solver="illinois", tol=mpf(10) ** -90, verify=False)
        if low <= root <= high:
            return root
    except (ValueError, ZeroDivisionError):
        pass
    for _ in range(400):
        middle = (low + high) / 2
        if f(middle) < 0:
            low = middle
        else:
            high = middle
        if high - low <= abs(high) * mpf("1e-48"):
            break
    return (low + high) / 2


def retry_offered(fresh, lines, share):
    """The fixed point A = E0 + r A B(A, N): A (1 - r B(A, N)) increases with
    A, from E0 (1 - r B) <= E0 at A = E0 to at least E0 at A = E0 / (1 - r)."""
    if share == 0:
        return fresh
    return solve_increasing(lambda a: a * (1 - share * erlang_b(a, lines)) - fresh, fresh, fresh / (1 - share))


def retry_report(fresh, lines, share):
    offered = retry_offered(fresh, lines, share)
    loss = erlang_b(offered, lines)
    return {"offered": offered, "loss": loss, "carried": offered * (1 - loss),
            "given_up": (1 - share) * offered * loss, "fresh_lost": (1 - share) * loss / (1 - share * loss)}


def time_congestion(sources, lines, beta):
    """The last of the terms C(s, k) beta^k, k = 0..N, over their sum."""
    if lines > sources:
        return mpf(0)
    term, total = mpf(1), mpf(1)
    for k in range(1, lines + 1):
        term = term * (sources - k + 1) / k * beta
        total += term
    return term / total


def engset_beta(sources, offered, lines):
    def total(beta):
        return sources * beta / (1 + beta * (1 - time_congestion(sources - 1, lines, beta))) - offered
    return solve_increasing(total, offered / sources, offered / (sources - offered))


def engset_report(sources, offered, lines):
    beta = engset_beta(sources, offered, lines)
    loss = time_congestion(sources - 1, lines, beta)
    return {"beta": beta, "loss": loss, "carried": offered * (1 - loss),
            "time": time_congestion(sources, lines, beta)}


def waiting_longer(traffic, lines, wait, holding):
    """The share of calls that wait longer than `wait` seconds (1 when the
    queue grows without bound)."""
    if lines <= traffic:
        return mpf(1)
    served = sum(traffic ** k / factorial(k) for k in range(lines))
    queued = traffic ** lines / factorial(lines) * lines / (lines - traffic)
    return queued / (served + queued) * exp(-(lines - traffic) * wait / holding)


def abandoned(traffic, lines, patience, holding):
    """The share of callers who hang up while waiting."""
    arrivals, service, hangup = traffic / holding, 1 / holding, 1 / patience
    state = mpf(1)  # the state 0, unnormalised
    total, queue = state, mpf(0)
    for k in range(1, lines + 1):
        state *= arrivals / (k * service)
        total += state
    waiting = 0
    while True:
        waiting += 1
        ratio = arrivals / (lines * service + waiting * hangup)
        state *= ratio
        total += state
        queue += waiting * state
        # The rest of the queue's sum is below state (waiting / (1 - r) + 1 / (1 - r)^2)
        # for the falling ratio r.
        if ratio < 1 and state * (waiting / (1 - ratio) + 1 / (1 - ratio) ** 2) < mpf("1e-60") * queue:
            break
    return hangup * (queue / total) / arrivals


def loss(model, parameter, traffic, lines):
    """The model's loss (a fraction); the parameter as written."""
    if model == "retry":
        return retry_report(traffic, lines, mpf(parameter) / 100)["loss"]
    if model == "wait":
        wait, holding = (mpf(part) for part in parameter.split("/"))
        return waiting_longer(traffic, lines, wait, holding)
    if model == "patience":
        patience, holding = (mpf(part) for part in parameter.split("/"))
        return abandoned(traffic, lines, patience, holding)
    return engset_report(int(parameter), traffic, lines)["loss"]


def within(model, parameter, traffic, lines, target):
    """Whether the loss is at most the target (a fraction)."""
    if traffic == 0:
        return True
    return loss(model, parameter, traffic, lines) <= target * (1 + TIE)


def lines_for(model, parameter, traffic, target):
    low, high = 0, 1  # beyond at low (none for 0 lines), within at high
    while not within(model, parameter, traffic, high, target):
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        if within(model, parameter, traffic, middle, target):
            high = middle
        else:
            low = middle
    return high


def capacity(model, parameter, lines, target):
    """The largest multiple of 0.001 erlang within the target (below S for
    Engset, below N for Erlang C), in thousandths."""
    top = None
    if model == "sources":
        top = int(parameter) * 1000 - 1
    elif model == "wait":
        top = lines * 1000 - 1
    def ok(k):
        return (top is None or k <= top) and within(model, parameter, mpf(k) / 1000, lines, target)
    low, high = 0, 1000
    while ok(high):
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        if ok(middle):
            low = middle
        else:
            high = middle
    return low


def main():
    what, model, parameter, first, second = sys.argv[1:6]
    if what == "loss":
        print(mp.nstr(loss(model, parameter, mpf(first), int(second)) * 100, 15))
    elif what == "lines":
        print(lines_for(model, parameter, mpf(first), mpf(second) / 100))
    else:
        k = capacity(model, parameter, int(first), mpf(second) / 100)
        print(f"{k // 1000}.{k % 1000:03d}")


if __name__ == "__main__":
    main()
