#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed corpora of the fuzz harnesses (fuzz/corpus/HARNESS/), in
each harness's input layout, from the lists below: they restate, by hand,
rows of the test tables (numtext/tests, calc/tests, cli/tests) and are not
read from them, so a new awkward row of a test table belongs here too.

    fuzz/make_seeds.py
"""

import os
import struct
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))

PARSE = ["12", "  12 ", "+3", " -5", "-0", "1,5", ",5", "5,", ",", "007", "0,1", "1e3", "1E+3", "2e-2", "1E",
         "1,23E003", "1E-4999", "99,99", "0,01", "1E999", "1E4933", "1E5000", "1 000", "12abc", "\t5", "- 5",
         "123456789012345678901234567890", "1234567890123456789"]
FILTER = ["", "12a", "3.5", "3,5", "1,5", "-5", "5-2", "+5", "1e3", "1 000", "1,2,3", "12X", "1\u00a02\u0663\uff13"]
# Values of the display-format tables: the double (or exact) values written there.
DISPLAY = [0.0, 0.0005, 0.05, 0.0625, 0.125, 0.9995, 2.675, 6.0, 9.9951, 12.345, 99.95, 999.4, 999.5, 1234.5,
           13.650000000000059, 84.04999999999737, 0.0075, 0.0225, -0.0005, 1e-300, 1.2e300, 1.0 / 3, 227.0]
# (mode, TxtErlang or EdAppels, TxtBlocking or EdDuree, TxtLines) for the
# calculations; modes 0 erlang, 1 loss, 2 lines, 3 traffic.
CALCULATIONS = [(2, "6", "1", ""), (1, "6", "", "10"), (0, "", "1", "10"), (0, "", "99.99", "180"), (3, "120", "180", ""),
                (3, "1E4930", "999", ""), (2, "180", "0.01", ""), (1, "1", "", "10.5"), (2, "abc", "1E999", ""),
                (0, "", "4.7", "1"), (3, "27", "1", "")]
BATCH = "traffic\t120\t180\nlines\t6.000\t1\r\nloss\t 1 \t\nlines\t5\t1E999\nerlang\t0\t1\ndivide\t1\t2\nlines\t6\n\n" \
        "loss\t1\t3\textra\nerlang\t22\t1\nloss\t1\t3"
# (choice byte: 1 comma, 2 --reached, 4 capacity table; the words after
# "table KIND") for the tables, from the rows of the table tests.
TABLES = [(0, "5:6:1 4.45 loss 1 2"), (3, "1:2:0,5 180 loss 1 0,01"), (2, "1 5000 10000 loss 0.1 0.001"),
          (4, "1:2:1 17 loss 50 20 2"), (7, "500 loss 1"), (0, "1:3:1 loss 0,1 0,5 1"), (1, "1:30:0.5 loss 1"),
          (0, "abc 1E3 -5 loss 1 x"), (4, "1.5 1:10:0.5 loss 1"), (0, "5:1:1 1:2:0 1:2:0.3 0:100000:1 loss 1"),
          (0, "0 6 10000.5 0.001:1:0.001 loss 1 100 0.0001"), (5, "0 10001 loss 1"), (0, "5. .5 loss 1. .5")]


# Call records (first byte: the options of records_fuzz.cpp, second: the
# size of its pieces), after the rows of records/tests and
# cli/tests/records_test.cpp.
RECORDS = [
    (0, "start,duration\n2026-12-16 09:58:30,270\n2026-12-16 09:58:30,0\n2026-12-16T10:14:59.5,1\n"),
    (0, "calldate,duration,billsec\n2026-12-16 09:00:00,70,60\n"),
    (3, "Début;Durée;Faisceau\r\n16/12/2026 09:02;170,5;Paris\r\n16/12/2026 09:05;trois;Paris\r\n"),
    (21, "a;b;c\n2026-12-16 09:00:00;60;A\n16/12/2026 09:00;1:00;B\n2026-12-16 09:00:00;-1;A\n"),
    (12, "a,b\n2026-12-16 09:00:00,2026-12-16 09:03:00\n2026-12-16 09:00:00,2026-12-16 08:59:00\n\"x\n"),
    (4, "a,b\n2026-12-16 23:50:00,1200\n1980-01-01 00:00:00,60\n1797412502,60\n"),
    (0, "start,end\r2026-12-16 09:00:00,NULL\r16/12/26 09:30,16/12/26 09:31\rTotals,2\r"),
    (0, "calldate,duration,billsec,disposition,uniqueid,linkedid\n2026-12-16 09:00:00,60,30,ANSWERED,1.1,1.1\n"
        "2026-12-16 09:00:10,50,30,ANSWERED,1.2,1.1\n2026-12-16 09:06:00,60,30,ANSWERED,1.5,\n"),
    (132, "1,2,0\n1541451900,3,0\n1541452900,4,0\n1541451900,60,A\n1541461900,60,A\n"),
    (0, "up\n[t] cdr: {\"StartTime\":\"2026-12-16 09:00:00\",\"Duration\":\"60\",\"BillableSeconds\":\"50\","
        "\"UniqueID\":\"1.1\"}\n[t] cdr: {\"StartTime\":\"2026-12-16 09:00:00\",\"Duration\":\"60\","
        "\"BillableSeconds\":\"50\",\"UniqueID\":\"1.1\"}\n"),
    (0, "2019-11-11 06:52:10.801+0000,END,SessionId='a b',LegId='0x2C',StartTime='1573455130',EndTime='1573455190',"
        "MOS='-','-' \n"),
    (0, "Call Time,Call ID,Ringing,Talking\n2026-12-16T09:00:00,1,00:00:20,00:01:40\n2026-12-16T09:01:00,1,0:00,1:00:00\n"),
    (0, "sid,parent_call_sid,start_time,end_time\nCA1,,\"Wed, 16 Dec 2026 09:00:00 +0000\",\"16 Dec 2026 09:02:00 GMT\"\n"),
]


def extended_bytes(value):
    """The 80-bit pattern of a double, as the x87 stores it."""
    if value == 0:
        return bytes(10)
    sign = 0x8000 if value < 0 else 0
    f = Fraction(abs(value))
    exponent = f.numerator.bit_length() - f.denominator.bit_length()
    while Fraction(2) ** exponent > f:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= f:
        exponent += 1
    significand = int(f / Fraction(2) ** (exponent - 63))
    return struct.pack("<QH", significand, sign | (exponent + 16383))


def write(harness, name, data):
    folder = os.path.join(HERE, "corpus", harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main():
    for i, text in enumerate(PARSE):
        write("parse_number", f"row{i:02}", bytes([1]) + text.encode("utf-16-le"))
    for i, text in enumerate(FILTER):
        write("keystroke_filter", f"row{i:02}", bytes([2 * (i % 2) + (i % 3 == 0)]) + text.encode("utf-16-le"))
    for i, value in enumerate(DISPLAY):
        write("display_format", f"row{i:02}", extended_bytes(value) + bytes([3 + 5, 3 + 3, i % 2]))
    for i, (mode, first, second, third) in enumerate(CALCULATIONS):
        write("calculations", f"row{i:02}", bytes([mode]) + "\t".join((first, second, third)).encode())
    write("batch", "table", bytes([7]) + BATCH.encode())
    write("batch", "byte_order_mark", bytes([5]) + b"\xef\xbb\xbf" + BATCH.encode())
    write("batch", "byte_order_mark_alone", bytes([1]) + b"\xef\xbb\xbf")
    for i, (choice, words) in enumerate(TABLES):
        write("table", f"row{i:02}", bytes([choice]) + words.encode())
    for i, (choice, text) in enumerate(RECORDS):
        write("records", f"row{i:02}", bytes([choice, 3 * i]) + text.encode())
    write("batch", "long_line", bytes([63]) + b"lines\t6\t" + b"1" * 5000 + b"\nlines\t6\t1\n")


if __name__ == "__main__":
    main()
