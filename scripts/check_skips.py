#!/usr/bin/env python3
"""Lists the skipped tests of a CTest JUnit report (ctest --output-junit) with
the reason each gave, and fails when a reason is not on the allow-list.

A test may skip only when something outside the project is absent: the
samples folder or an installed tool. Its GoogleTest skip message must begin
with one of ALLOWED_REASONS. Any other skip (an engine that cannot save yet,
a missing build product) hides a failure, so it fails the run.

Usage: scripts/check_skips.py REPORT.xml [MORE.xml...]
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

ALLOWED_REASONS = ("samples folder missing", "tool not installed")

# GoogleTest prints "<file>:<line>: Skipped", the message, then "[  SKIPPED ]".
SKIP_MESSAGE = re.compile(r": Skipped\n(.*?)\n*\[  SKIPPED \]", re.DOTALL)


def skip_reason(output: str) -> str:
    match = SKIP_MESSAGE.search(output)
    return " / ".join(line.strip() for line in match.group(1).strip().splitlines()) if match else ""


def skipped_tests(report: str):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("status") != "skipped" and case.find("skipped") is None:
            continue
        output = case.findtext("system-out") or ""
        yield case.get("name", "?"), skip_reason(output)


def main(reports) -> int:
    if not reports:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    refused = 0
    for report in reports:
        for name, reason in skipped_tests(report):
            allowed = reason.startswith(ALLOWED_REASONS)
            refused += not allowed
            verdict = "skipped" if allowed else "SKIP NOT ALLOWED"
            print(f"{verdict}: {name}: {reason or '(no reason given)'}")
    if refused:
        allowed = " or ".join(f'"{reason}"' for reason in ALLOWED_REASONS)
        print(f"{refused} test(s) skipped for a reason that does not begin with {allowed}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
