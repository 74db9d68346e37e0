"""What the Python tests share: skipping for a missing part, and collecting failed checks."""
import os
import sys

# CTest's return code for a test that was skipped.
SKIPPED = 77
# What failed, in order; a test ends with status 1 when it holds anything.
failures = []


def skip(missing):
    """Skips the test for a missing part, or fails it under KEF_REQUIRE_ALL."""
    if os.environ.get("KEF_REQUIRE_ALL", "") not in ("", "0"):
        print(f"FAIL: {missing}, and KEF_REQUIRE_ALL lets no test be skipped")
        sys.exit(1)
    print(f"skipped: {missing}")
    sys.exit(SKIPPED)


def check(condition, what):
    """Notes what failed unless condition holds, and gives condition."""
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}")
    return condition
