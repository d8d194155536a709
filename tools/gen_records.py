#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes call records of Poisson traffic, as a PBX exports them: calls
arrive at RATE an hour (exponential gaps), last an exponential time of mean
MEAN seconds (whole seconds), from DAY 00:00 for DAYS days.

    tools/gen_records.py [--rate=60] [--mean=180] [--days=31] [--start=2026-12-01]
                         [--seed=1] [--count=N] [--shuffle] [--format=asterisk|tableur]

--count stops after N records, whatever the days (for a benchmark: 10
million records make about 1 GB); --shuffle writes them in random order.
asterisk: CSV with calldate, src, dst, channel, dstchannel, disposition,
duration, billsec (about 100 bytes a record);
tableur: ";" and day-first dates, durations with a decimal comma."""
import argparse
import datetime
import random
import sys


def calls(rate, mean, days, start, chance, count):
    """(start, seconds) of each call, in order."""
    t = 0.0
    end = days * 86400
    made = 0
    while count is None or made < count:
        t += chance.expovariate(rate / 3600)
        if count is None and t >= end:
            return
        yield start + datetime.timedelta(seconds=int(t)), max(0, round(chance.expovariate(1 / mean)))
        made += 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rate", type=float, default=60)
    parser.add_argument("--mean", type=float, default=180)
    parser.add_argument("--days", type=int, default=31)
    parser.add_argument("--start", default="2026-12-01")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int)
    parser.add_argument("--shuffle", action="store_true")
    parser.add_argument("--format", choices=["asterisk", "tableur"], default="asterisk")
    options = parser.parse_args()
    chance = random.Random(options.seed)
    start = datetime.datetime.fromisoformat(options.start)
    rows = calls(options.rate, options.mean, options.days, start, chance, options.count)
    if options.shuffle:
        rows = list(rows)
        chance.shuffle(rows)
    out = sys.stdout
    if options.format == "asterisk":
        out.write("calldate,src,dst,channel,dstchannel,disposition,duration,billsec\n")
        for i, (when, seconds) in enumerate(rows):
            out.write(f"{when:%Y-%m-%d %H:%M:%S},{200 + i % 50},01400{i % 100000:05d},PJSIP/{200 + i % 50}-{i:08x},"
                      f"PJSIP/trunk-{i + 1:08x},ANSWERED,{seconds + 7},{seconds}\n")
    else:
        out.write("Début;Durée;Faisceau\r\n")
        for when, seconds in rows:
            out.write(f"{when:%d/%m/%Y %H:%M:%S};{seconds},0;Paris\r\n")


if __name__ == "__main__":
    main()
