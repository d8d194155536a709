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
earliest start to their latest end, give the hourly table again. The same
rows grouped by trunk (--group=channel:*/{*}-*) give each trunk's hours
and busy hour (the busiest 60 minutes from a quarter-hour, ITU-T E.500),
and the month's days (--daily) each day's traffic, busy hour and share.
Calls offered to 10 lines, those finding them busy written blocked as
Asterisk writes them (CONGESTION), give the busy hour's blocking beside
Erlang B's (--blocked).

Last, with --real, the excerpts of real exports in records/tests/data
(SOURCES.md): each file is read here as its maker documents its layout
(Python's csv module, the columns named by the documentation), and the
program, given the file as it comes, must print the same hourly table,
name that layout, and say the rows that share a call identifier with the
same figures.

    tools/check_records.py PROGRAM [SEED]
    tools/check_records.py PROGRAM --real FOLDER"""
import csv
import datetime
import gzip
import json
import math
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
    channels = ["PJSIP/trunk-", "PJSIP/trunk-b-", "SIP/op1-", "SIP/op22-", "PJSIP/201-"]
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


def quarter_seconds(calls):
    """{quarter-hour start: occupied seconds}."""
    quarters = {}
    for start, seconds in calls:
        t = start
        while t < start + seconds:
            quarter = t // 900 * 900
            piece = min(start + seconds, quarter + 900) - t
            quarters[quarter] = quarters.get(quarter, 0) + piece
            t += piece
    return quarters


def busy_hour(calls):
    """(start, occupied seconds) of the busiest 60 minutes starting on a quarter-hour, the earliest."""
    quarters = quarter_seconds(calls)
    first = min(start for start, _ in calls) // 3600 * 3600
    last = max(quarters, default=first) // 3600 * 3600 + 3600
    best = None
    for window in range(first, last, 900):
        occupied = sum(quarters.get(window + 900 * k, 0) for k in range(4))
        if best is None or occupied > best[1]:
            best = (window, occupied)
    return best


def day_table_lines(calls):
    """--daily: each day's erlang-hours, busy hour (from one of its own
    quarter-hours, ending by midnight, the earliest of equals) and share of the day, in tenths
    of a percent rounded half up; none for a day where no call started."""
    quarters = quarter_seconds(calls)
    started = {}
    for start, _ in calls:
        started[start // 86400] = started.get(start // 86400, 0) + 1
    first = min(start for start, _ in calls) // 86400
    last = max(quarters) // 86400
    lines = ["jour\terlang-heures\theure chargée\terlang\tpart de l'heure chargée (%)"]
    for day in range(first, last + 1):
        whole = sum(quarters.get(day * 86400 + 900 * q, 0) for q in range(96))
        best = (day * 86400, 0)
        for q in range(93):  # ending by midnight
            window = day * 86400 + 900 * q
            occupied = sum(quarters.get(window + 900 * k, 0) for k in range(4))
            if occupied > best[1]:
                best = (window, occupied)
        share = ""
        if started.get(day) and whole:
            tenths = (best[1] * 2000 + whole) // (whole * 2)
            share = f"{tenths // 10}.{tenths % 10}"
        when = datetime.datetime.fromtimestamp(day * 86400, datetime.timezone.utc)
        at = datetime.datetime.fromtimestamp(best[0], datetime.timezone.utc)
        lines.append(f"{when:%Y-%m-%d}\t{erlang(whole)}\t{at:%H:%M}\t{erlang(best[1])}\t{share}")
    return lines


def blocked_calls(chance, lines, erlang, hours):
    """Rows (start, seconds, blocked) of Poisson calls of 180 s on average
    offered to `lines` lines: a call finding them all busy is blocked."""
    busy, rows, t = [], [], 0.0
    while t < hours * 3600:
        t += chance.expovariate(erlang / 180)
        busy = [end for end in busy if end > t]
        seconds = round(chance.expovariate(1 / 180))
        blocked = len(busy) >= lines
        if not blocked:
            busy.append(int(t) + seconds)
        rows.append((int(t), 0 if blocked else seconds, blocked))
    return rows


def erlang_b(lines, traffic):
    loss = Fraction(1)
    for n in range(1, lines + 1):
        loss = traffic * loss / (n + traffic * loss)
    return loss


def check_blocking(program, folder):
    """--blocked on a group of 10 lines offered 8 erlang: the busy hour's
    calls tried and blocked, the offered traffic, the lines seen and Erlang
    B's central 95 % of blocked calls (the binomial law, exactly here)."""
    origin = utc("2026-12-16 08:00:00", "%Y-%m-%d %H:%M:%S")
    rows = blocked_calls(random.Random(5), 10, 8, 4)
    path = os.path.join(folder, "bloques.csv")
    with open(path, "w", encoding="utf-8") as out:
        out.write("calldate,dstchannel,disposition,duration,billsec\n")
        for start, seconds, blocked in rows:
            when = datetime.datetime.fromtimestamp(origin + start, datetime.timezone.utc)
            disposition = "CONGESTION" if blocked else "ANSWERED"
            out.write(f"{when:%Y-%m-%d %H:%M:%S},PJSIP/orange-1,{disposition},{seconds},{seconds}\n")
    carried = [(origin + start, seconds) for start, seconds, blocked in rows if not blocked]
    window, occupied = busy_hour(carried)
    inside = [blocked for start, _, blocked in rows if window <= origin + start < window + 3600]
    tried, blocked = len(inside), sum(inside)
    offered = -(-occupied * tried * 1000 // ((tried - blocked) * 3600))
    # The most calls in progress at any second of the busy hour.
    peak = max(sum(start <= second < start + seconds for start, seconds in carried)
               for second in range(window, window + 3600))
    p = erlang_b(peak, Fraction(offered, 1000))
    terms = [Fraction(math.comb(tried, k)) * p**k * (1 - p)**(tried - k) for k in range(tried + 1)]
    low = next(k for k in range(tried + 1) if sum(terms[:k + 1]) > Fraction(25, 1000))
    high = next(k for k in range(tried + 1) if sum(terms[:k + 1]) >= Fraction(975, 1000))
    summary = subprocess.run([program, "--separator=.", "records", "--blocked", path],
                             capture_output=True, text=True, check=True).stdout
    for wanted in (f"appels bloqués dans l'heure chargée : {blocked} sur {tried} tentés",
                   f"trafic offert dans l'heure chargée : {offered // 1000}.{offered % 1000:03d} erlang",
                   f"soit de {low} à {high} appels bloqués sur {tried} à 95 %"):
        if wanted not in summary:
            print(f"--blocked : « {wanted} » absent :\n{summary}")
            sys.exit(1)
    # The same group named, its lines given: its line of the groups' table.
    grouped = subprocess.run([program, "--separator=.", "records", "--blocked", "--group=dstchannel:*/{*}-*",
                              f"--lines=orange={peak}", path], capture_output=True, text=True, check=True).stdout
    verdict = "tient" if low <= blocked <= high else "ne tient pas"
    cells = next((line.split("\t") for line in grouped.splitlines() if line.startswith("orange\t")), [])
    if [cells[i] for i in (5, 6, 8, 10)] != [str(tried), str(blocked), str(peak), verdict]:
        print(f"--blocked --group : ligne d'orange attendue avec {tried}, {blocked}, {peak} lignes, {verdict} :\n"
              f"{grouped}")
        sys.exit(1)
    print(f"{len(rows)} appels offerts à 10 lignes : {blocked} bloqués sur {tried} dans l'heure chargée, "
          f"de {low} à {high} selon Erlang B : identique")


def group_table_lines(groups):
    """The hourly table by group: each hour of all the calls, each group
    from its first hour to its last, in the order of the names."""
    lines = ["heure\tgroupe\tappels\terlang\tsimultanés max"]
    tables = {name: hourly(calls) for name, calls in groups.items()}
    for hour in hourly([call for calls in groups.values() for call in calls]):
        for name in sorted(groups, key=lambda name: name.encode()):
            if hour in tables[name]:
                started, occupied, peak = tables[name][hour]
                when = datetime.datetime.fromtimestamp(hour, datetime.timezone.utc)
                shown = name or "(sans groupe)"
                lines.append(f"{when:%Y-%m-%d %H:%M}\t{shown}\t{started}\t{erlang(occupied)}\t{peak}")
    return lines


def check_groups(program, folder):
    """--group=channel:*/{*}-*: each trunk's hours and busy hour, from the
    rows of check_merge's file, each grouped here by a regular expression."""
    path = os.path.join(folder, "Master.csv")
    rows = list(csv.DictReader(open(path, encoding="utf-8")))
    groups = {}
    for row in rows:
        name = re.fullmatch(r"[^/]*/(.*)-.*", row["channel"], re.S).group(1)
        groups.setdefault(name, []).append((utc(row["calldate"], "%Y-%m-%d %H:%M:%S"), int(row["billsec"])))
    every = [call for calls in groups.values() for call in calls]
    options = [program, "--separator=.", "records", "--duration=billsec", "--group=channel:*/{*}-*", path]
    table = subprocess.run(options[:-1] + ["--hourly", path], capture_output=True, text=True, check=True).stdout
    compared(table.splitlines(), group_table_lines(groups), "--group, tableau horaire")
    summary = subprocess.run(options, capture_output=True, text=True, check=True).stdout.splitlines()
    lines = summary[summary.index("groupe\tappels\theure chargée\terlang\tsimultanés max") + 1:]
    for name, calls in sorted(groups.items()) + [("tous les groupes", every)]:
        start, occupied = busy_hour(calls)
        when = datetime.datetime.fromtimestamp(start, datetime.timezone.utc)
        wanted = f"{name}\t{len(calls)}\t{when:%Y-%m-%d %H:%M}\t{erlang(occupied)}\t"
        if not lines or not lines[0].startswith(wanted):
            print(f"--group : « {wanted} » attendu, lu « {lines[0] if lines else ''} »")
            sys.exit(1)
        lines.pop(0)
    print(f"{len(rows)} lignes en {len(groups)} groupes : heures et heures chargées identiques")


def utc(text, form):
    return int(datetime.datetime.strptime(text, form).replace(tzinfo=datetime.timezone.utc).timestamp())


def table_rows(path, delimiter=",", newline=None, header=True):
    with open(path, encoding="utf-8", newline=newline) as text:
        rows = list(csv.reader(text, delimiter=delimiter))
    return [dict(zip(rows[0], row)) for row in rows[1:]] if header else rows


# Each real layout as its documentation describes it: the file, the options
# a user gives, the layout the summary must name, and the calls (start,
# seconds, call identifier or None, the row whole) read from the file here.
def asterisk_master(path):  # cdr_csv: start 10th, duration 13th, linkedid 20th
    return [(utc(r[9], "%Y-%m-%d %H:%M:%S"), int(r[12]), r[19] or None, tuple(r))
            for r in table_rows(path, header=False)]


def asterisk_custom(path):  # this site's template: start 9th, duration 12th
    return [(utc(r[8], "%Y-%m-%d %H:%M:%S"), int(r[11]), None, tuple(r)) for r in table_rows(path, header=False)]


def asterisk_table(path, form="%Y-%m-%d %H:%M:%S", newline=None):  # calldate + duration
    rows = table_rows(path, newline=newline)
    key = "linkedid" if rows and "linkedid" in rows[0] else "uniqueid"
    ids = lambda r: None if r.get(key) in (None, "", "NULL", "0") else r[key]
    return [(utc(r["calldate"], form), int(r["duration"]), ids(r), tuple(r.values())) for r in rows]


def asterisk_dump(path):  # the table without its header: calldate 1st, duration 10th
    return [(utc(r[0], "%d/%m/%Y %H:%M:%S"), int(r[9]), None, tuple(r)) for r in table_rows(path, header=False)]


def freeswitch(path):  # mod_cdr_csv: start_stamp 5th, duration 8th, uuid 11th
    return [(utc(r[4], "%Y/%m/%d %H:%M"), int(r[7]), r[10], tuple(r)) for r in table_rows(path, header=False)]


def cucm(path):  # dateTimeOrigination to dateTimeDisconnect, Unix seconds
    rows = table_rows(path)
    return [(int(r["dateTimeOrigination"]), int(r["dateTimeDisconnect"]) - int(r["dateTimeOrigination"]),
             None if r["globalCallID_callId"] == "0" else r["globalCallID_callId"], tuple(r.values())) for r in rows]


def robot_dialer(path):  # a dialer's cdr_custom template: start 8th, end 11th
    return [(utc(r[7], "%Y-%m-%d %H:%M:%S"), utc(r[10], "%Y-%m-%d %H:%M:%S") - utc(r[7], "%Y-%m-%d %H:%M:%S"),
             None, tuple(r)) for r in table_rows(path, header=False)]


def mediation(path):  # CALL_DATE + CALL_DURATION, fields padded
    rows = [{k.strip(): v.strip() for k, v in r.items()} for r in table_rows(path, delimiter=";")]
    return [(utc(r["CALL_DATE"], "%Y-%m-%d %H:%M:%S"), int(r["CALL_DURATION"]), None, tuple(r.values()))
            for r in rows]


def gateway(path):  # name='value' fields: StartTime to EndTime, Unix seconds; SessionId
    calls = []
    with gzip.open(path, "rt", encoding="utf-8") as text:
        for line in text:
            fields = dict(re.findall(r"(\w+)='([^']*)'", line))
            calls.append((int(fields["StartTime"]), int(fields["EndTime"]) - int(fields["StartTime"]),
                          fields["SessionId"], line))
    return calls


def ami_events(path):  # a log's lines, each with a JSON Cdr event: StartTime + Duration
    calls = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            if "{" in line:
                event = {k.lower(): v for k, v in json.loads(line[line.index("{"):]).items()}
                calls.append((utc(event["starttime"], "%Y-%m-%d %H:%M:%S"), int(event["duration"]),
                              event["uniqueid"], line))
    return calls


REAL = [
    ("asterisk-master-21.csv", [], "format : asterisk (Master.csv, sans en-tête)", asterisk_master, "linkedid"),
    ("asterisk-perso-19.csv", ["--start=9", "--duration=12"], "occupation : colonne 9 + colonne 12",
     asterisk_custom, None),
    ("freepbx-telechargement.csv", [], "format : asterisk (table CDR, en-tête)", asterisk_table, "uniqueid"),
    ("freepbx-table-sans-entete.csv", [], "format : asterisk (table CDR, sans en-tête)", asterisk_dump, None),
    ("tableur-mac.csv", [], "format : asterisk (table CDR, en-tête)",
     lambda path: asterisk_table(path, "%d/%m/%y %H:%M", ""), None),
    ("voipoffice-cdr.csv", [], "format : asterisk (table CDR, en-tête)", asterisk_table, "linkedid"),
    ("freeswitch-master.csv", [], "format : freeswitch (mod_cdr_csv, sans en-tête)", freeswitch, "uuid"),
    ("cucm-sans-ligne-types.csv", ["--timezone=UTC"], "format : cucm (fichier CDR, en-tête)", cucm,
     "globalCallID_callId"),
    ("robot-appels-perso.csv", ["--start=8", "--end=11"], "occupation : de colonne 8 à colonne 11", robot_dialer,
     None),
    ("mediation-mobile.csv", [], "occupation : CALL_DATE + CALL_DURATION", mediation, None),
    ("ami-cdr.log", [], "format : asterisk (événements Cdr de l'AMI, sans en-tête)", ami_events, "uniqueid"),
    ("passerelle-texte.log.gz", ["--timezone=UTC"], "format : passerelle (CDR texte nom='valeur', sans en-tête)",
     gateway, "SessionId"),
]


# Real files whose rows name a trunk: the column, the part of its value
# that names the group (a regular expression's group), and the option.
GROUPED = {
    "freepbx-telechargement.csv": ("dstchannel", r"[^/]*/(.*)-.*", "--group=dstchannel:*/{*}-*"),
    "voipoffice-cdr.csv": ("trunk", r"(.*)", "--group=trunk"),
}


def check_real_groups(program, path, calls):
    """Each trunk's hours, the rows grouped here by the named column."""
    column, expression, option = GROUPED[os.path.basename(path)]
    index = table_rows(path, header=False)[0].index(column)
    groups = {}
    for start, seconds, _, row in calls:
        value = "" if row[index] in ("NULL", "\\N") else row[index]
        found = re.fullmatch(expression, value, re.S)
        groups.setdefault(found.group(1) if found else "", []).append((start, seconds))
    command = [program, "--separator=.", "records", option, "--hourly", path]
    table = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    compared(table.splitlines(), group_table_lines(groups), f"{path}, {option}")
    print(f"{os.path.basename(path)} : {len(groups)} groupes par {option} : identique")


def check_real(program, folder):
    for name, options, reading, calls_of, id_column in REAL:
        path = os.path.join(folder, name)
        # A row written twice whole, with its call identifier, is one record.
        calls, seen = [], set()
        for start, seconds, key, row in calls_of(path):
            if key is None or row not in seen:
                calls.append((start, seconds, key, row))
            if key is not None:
                seen.add(row)
        if name in GROUPED:
            check_real_groups(program, path, calls)
        command = [program, "--separator=.", "records", *options, path]
        summary = subprocess.run(command, capture_output=True, text=True, check=True)
        table = subprocess.run(command[:-1] + ["--hourly", path], capture_output=True, text=True, check=True)
        compared(table.stdout.splitlines(), table_lines([(start, seconds) for start, seconds, _, _ in calls]), name)
        ids = [key for _, _, key, _ in calls if key]
        warning = (f"{len(ids)} enregistrements pour {len(set(ids))} valeurs de {id_column} : "
                   f"--merge={id_column} compte chaque appel une fois")
        shared = len(ids) > len(set(ids))
        if reading not in summary.stdout or shared != (warning in summary.stderr) or (
                not shared and "attention" in summary.stderr):
            print(f"{name} : attendu « {reading} »{' et « ' + warning + ' »' if shared else ''} :\n"
                  f"{summary.stdout}{summary.stderr}")
            sys.exit(1)
        print(f"{name} : {len(calls)} appels, {len(table.stdout.splitlines()) - 1} heures : identique")


def main():
    program = sys.argv[1]
    if len(sys.argv) > 3 and sys.argv[2] == "--real":
        check_real(program, sys.argv[3])
        return
    seed = sys.argv[2] if len(sys.argv) > 2 else "1"
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "mois.csv")
        with open(path, "w", encoding="utf-8") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "gen_records.py"), f"--seed={seed}", "--shuffle"],
                           stdout=out, check=True)
        calls = list(read_calls(path))
        run = subprocess.run([program, "--separator=.", "records", "--hourly", "--duration=billsec", path],
                             capture_output=True, text=True, check=True)
        daily = subprocess.run([program, "--separator=.", "records", "--daily", "--duration=billsec", path],
                               capture_output=True, text=True, check=True)
        check_merge(program, seed, folder)
        check_groups(program, folder)
        check_blocking(program, folder)
    expected = table_lines(calls)
    compared(run.stdout.splitlines(), expected, "tableau horaire")
    compared(daily.stdout.splitlines(), day_table_lines(calls), "tableau par jour")
    mean = Fraction(sum(seconds for _, seconds in calls), 3600 * (len(expected) - 1))
    print(f"{len(calls)} appels, {len(expected) - 1} heures, trafic moyen {float(mean):.3f} erlang")
    if abs(mean - 3) > Fraction(15, 100):
        print("trafic moyen trop loin de 3 erlang")
        sys.exit(1)
    print("tableaux par heure et par jour identiques à la seconde computation")


if __name__ == "__main__":
    main()
