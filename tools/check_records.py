#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks lignomat-cli records against a second computation, written here
independently: a generated month of Poisson traffic (tools/gen_records.py,
60 calls an hour of 180 s on average, fixed seed, records in random order)
is read by the program (--hourly), and each
clock hour's calls started, traffic (occupied seconds / 3600, to 3
decimals) and largest number of calls in progress at once are worked out
from the calls themselves: overlaps with each hour, a sweep over the starts
and ends. The month's mean traffic must also be near 60 × 180 / 3600 = 3
erlang (the generator's own check).

    tools/check_records.py PROGRAM [SEED]"""
import datetime
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def read_calls(path):
    with open(path, encoding="utf-8") as rows:
        next(rows)
        for row in rows:
            fields = row.rstrip("\n").split(",")
            start = datetime.datetime.strptime(fields[0], "%Y-%m-%d %H:%M:%S")
            yield int(start.replace(tzinfo=datetime.timezone.utc).timestamp()), int(fields[7])


def hourly(calls):
    """{hour start: [calls, occupied seconds, peak]}, every hour from the first to the last."""
    hours = {}
    events = []
    for start, seconds in calls:
        hours.setdefault(start // 3600 * 3600, [0, 0, 0])[0] += 1
        t = start
        while t < start + seconds:
            hour = t // 3600 * 3600
            piece = min(start + seconds, hour + 3600) - t
            hours.setdefault(hour, [0, 0, 0])[1] += piece
            t += piece
        if seconds > 0:
            events += [(start, 1), (start + seconds, -1)]
    first, last = min(hours), max(hours)
    table = {hour: hours.get(hour, [0, 0, 0]) for hour in range(first, last + 3600, 3600)}
    # The calls in progress during each second: after every start and end at
    # that second; an hour's peak is that count at its first second or after
    # any second of it where something changes.
    events.sort()
    running, i = 0, 0
    for hour in table:
        while i < len(events) and events[i][0] <= hour:
            running += events[i][1]
            i += 1
        peak = running
        while i < len(events) and events[i][0] < hour + 3600:
            time = events[i][0]
            while i < len(events) and events[i][0] == time:
                running += events[i][1]
                i += 1
            peak = max(peak, running)
        table[hour][2] = peak
    return table


def erlang(seconds):
    thousandths = (Fraction(seconds, 3600) * 1000 + Fraction(1, 2)).__floor__()
    return f"{thousandths // 1000}.{thousandths % 1000:03d}"


def main():
    program = sys.argv[1]
    seed = sys.argv[2] if len(sys.argv) > 2 else "1"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "mois.csv")
        with open(path, "w", encoding="utf-8") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "gen_records.py"), f"--seed={seed}", "--shuffle"],
                           stdout=out, check=True)
        calls = list(read_calls(path))
        run = subprocess.run([program, "--separator=.", "records", "--hourly", "--duration=billsec", path],
                             capture_output=True, text=True, check=True)
    table = hourly(calls)
    expected = ["heure\tappels\terlang\tsimultanés max"]
    for hour, (started, occupied, peak) in table.items():
        when = datetime.datetime.fromtimestamp(hour, datetime.timezone.utc)
        expected.append(f"{when:%Y-%m-%d %H:%M}\t{started}\t{erlang(occupied)}\t{peak}")
    printed = run.stdout.splitlines()
    wrong = [(a, b) for a, b in zip(printed, expected) if a != b]
    mean = Fraction(sum(seconds for _, seconds in calls), 3600 * len(table))
    print(f"{len(calls)} appels, {len(table)} heures, trafic moyen {float(mean):.3f} erlang")
    if wrong or len(printed) != len(expected):
        print(f"différences : {len(wrong)} ; premières : {wrong[:3]} ; lignes {len(printed)} / {len(expected)}")
        sys.exit(1)
    if abs(mean - 3) > Fraction(15, 100):
        print("trafic moyen trop loin de 3 erlang")
        sys.exit(1)
    print("tableau horaire identique à la seconde computation")


if __name__ == "__main__":
    main()
