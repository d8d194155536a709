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

Then two days of calls written as Asterisk writes them, several legs to a
call under one linkedid (some with none: a call of their own), are read
with --merge=linkedid and --where (wildcards, alternatives on one column,
exclusions on others): the rows kept, joined into calls from their
earliest start to their latest end, give the hourly table again.

    tools/check_records.py PROGRAM [SEED]"""
import datetime
import os
import random
import re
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


def table_lines(calls):
    lines = ["heure\tappels\terlang\tsimultanés max"]
    for hour, (started, occupied, peak) in hourly(calls).items():
        when = datetime.datetime.fromtimestamp(hour, datetime.timezone.utc)
        lines.append(f"{when:%Y-%m-%d %H:%M}\t{started}\t{erlang(occupied)}\t{peak}")
    return lines


def compared(printed, expected, what):
    wrong = [(a, b) for a, b in zip(printed, expected) if a != b]
    if wrong or len(printed) != len(expected):
        print(f"{what} : différences : {len(wrong)} ; premières : {wrong[:3]} ; lignes {len(printed)} / {len(expected)}")
        sys.exit(1)


def legs(chance, count):
    """Rows (start, channel, dst, disposition, linkedid, seconds) of `count` calls of 1 to 3 legs."""
    origin = int(datetime.datetime(2026, 3, 2, tzinfo=datetime.timezone.utc).timestamp())
    channels = ["PJSIP/trunk-", "PJSIP/trunkb-", "SIP/op1-", "SIP/op22-", "PJSIP/201-"]
    for call in range(count):
        start = origin + chance.randrange(2 * 86400)
        length = round(chance.expovariate(1 / 180))
        linkedid = "" if chance.random() < 0.1 else f"1772400000.{call}"
        for leg in range(chance.randint(1, 3)):
            offset = chance.randint(0, min(30, length))
            disposition = chance.choice(["ANSWERED", "ANSWERED", "NO ANSWER", "BUSY"])
            yield (start + offset, chance.choice(channels) + f"{chance.randrange(16**8):08x}",
                   f"01{chance.randrange(10**8):08d}"[:chance.choice([10, 10, 4])] + chance.choice(["", "99"]),
                   disposition, linkedid, chance.randint(0, length - offset))


def wildcard(pattern):
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern), re.S)


def check_merge(program, seed, folder):
    rows = list(legs(random.Random(seed), 3000))
    path = os.path.join(folder, "Master.csv")
    with open(path, "w", encoding="utf-8") as out:
        out.write("calldate,channel,dst,disposition,linkedid,billsec\n")
        for start, channel, dst, disposition, linkedid, seconds in rows:
            when = datetime.datetime.fromtimestamp(start, datetime.timezone.utc)
            out.write(f"{when:%Y-%m-%d %H:%M:%S},{channel},{dst},{disposition},{linkedid},{seconds}\n")
    channels = [wildcard("PJSIP/trunk-*"), wildcard("SIP/op?-*")]
    kept = [row for row in rows if any(p.fullmatch(row[1]) for p in channels)
            and not wildcard("NO ANSWER").fullmatch(row[3]) and not wildcard("*99").fullmatch(row[2])]
    joined = {}
    for number, (start, _, _, _, linkedid, seconds) in enumerate(kept):
        key = linkedid or f"own {number}"
        first, last = joined.get(key, (start, start + seconds))
        joined[key] = (min(first, start), max(last, start + seconds))
    calls = [(first, last - first) for first, last in joined.values()]
    options = [program, "--separator=.", "records", "--duration=billsec", "--merge=linkedid",
               "--where=channel=PJSIP/trunk-*", "--where=channel=SIP/op?-*", "--where=disposition!=NO ANSWER",
               "--where=dst!=*99", path]
    summary = subprocess.run(options, capture_output=True, text=True, check=True).stdout
    table = subprocess.run(options[:-1] + ["--hourly", path], capture_output=True, text=True, check=True).stdout
    compared(table.splitlines(), table_lines(calls), "--merge et --where")
    expected = f"appels après --merge : {len(calls)}\n"
    if expected not in summary:
        print(f"« {expected.strip()} » absent du résumé :\n{summary}")
        sys.exit(1)
    print(f"{len(rows)} lignes, {len(kept)} retenues par --where, {len(calls)} appels après --merge : identique")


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
        check_merge(program, seed, folder)
    expected = table_lines(calls)
    compared(run.stdout.splitlines(), expected, "tableau horaire")
    mean = Fraction(sum(seconds for _, seconds in calls), 3600 * (len(expected) - 1))
    print(f"{len(calls)} appels, {len(expected) - 1} heures, trafic moyen {float(mean):.3f} erlang")
    if abs(mean - 3) > Fraction(15, 100):
        print("trafic moyen trop loin de 3 erlang")
        sys.exit(1)
    print("tableau horaire identique à la seconde computation")


if __name__ == "__main__":
    main()
