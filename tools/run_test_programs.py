#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every test a build registers, each GoogleTest program once for all
its cases instead of once per case (under wine a program's start costs
about a second): the programs and their arguments and environment come
from CTest's own list, so that a test program added to the build runs
without being named here. The other tests run through CTest.

    run_test_programs.py BUILD_DIR"""
import json
import os
import re
import subprocess
import sys


def registered(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True,
                             text=True, check=True).stdout
    return json.loads(listing)["tests"]


def environment(test):
    extra = {}
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            extra.update(value.split("=", 1) for value in prop["value"])
    return extra


def main():
    build = sys.argv[1]
    programs = {}  # command without the case's filter → environment
    others = []
    for test in registered(build):
        command = test.get("command", [])
        if not any(arg.startswith("--gtest_filter=") for arg in command):
            others.append(test["name"])
            continue
        kept = tuple(arg for arg in command
                     if not arg.startswith("--gtest_filter=") and arg != "--gtest_also_run_disabled_tests")
        programs.setdefault(kept, environment(test))
    failed = []
    for command, extra in programs.items():
        print("== " + " ".join(command), flush=True)
        run = subprocess.run([*command, "--gtest_brief=1"], env=dict(os.environ, **extra))
        if run.returncode != 0:
            failed.append(" ".join(command))
    if others:
        pattern = "^(" + "|".join(re.escape(name) for name in others) + ")$"
        if subprocess.run(["ctest", "--test-dir", build, "-R", pattern, "--output-on-failure"]).returncode:
            failed.append("ctest -R " + pattern)
    print(f"{len(programs)} programmes de tests et {len(others)} autres tests")
    if failed:
        sys.exit("échec : " + " ; ".join(failed))


if __name__ == "__main__":
    main()
