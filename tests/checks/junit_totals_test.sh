#!/bin/bash
# tests/junit_totals.js on one results file of each kind of test: it must
# count a test ctest could not run as failed, only an asked-for skip as
# skipped, name the GoogleTest cases that failed inside a test (once each,
# with their messages) and exit 1.
set -uo pipefail
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cat >"$work/checks.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="4" failures="2" disabled="0" skipped="1">
	<testcase name="passes" classname="passes" time="1" status="run">
		<system-out>[  FAILED  ] Output.OfAPassedTest (1 ms)
</system-out>
	</testcase>
	<testcase name="bundle" classname="bundle" time="2" status="fail">
		<failure message="Failed"/>
		<system-out>[ RUN      ] Cases/T.P/A
[       OK ] Cases/T.P/A (1 ms)
[ RUN      ] Cases/T.P/B
C:\t.cpp:12: Failure
Expected equality of these values:
  run.out
    Which is: &quot;a&amp;b&quot;
[  FAILED  ] Cases/T.P/B, where GetParam() = B (87 ms)
[ RUN      ] T.Hangs
C:\s.cpp:9: Failure
Failed
still running after a minute
[  FAILED  ] T.Hangs (60001 ms)
[  FAILED  ] 2 tests, listed below:
[  FAILED  ] Cases/T.P/B, where GetParam() = B
[  FAILED  ] T.Hangs
</system-out>
	</testcase>
	<testcase name="needs_fixture" classname="needs_fixture" time="0" status="notrun">
		<skipped message="Fixture dependency failed"/>
		<system-out></system-out>
	</testcase>
	<testcase name="guest" classname="guest" time="0" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
		<system-out></system-out>
	</testcase>
</testsuite>
XML
cat >"$work/expected" <<'TEXT'
FAILED: checks: bundle
  failed case: Cases/T.P/B
    C:\t.cpp:12: Failure
    Expected equality of these values:
      run.out
        Which is: "a&b"
  failed case: T.Hangs
    C:\s.cpp:9: Failure
    Failed
    still running after a minute
FAILED: checks: needs_fixture (Fixture dependency failed)
skipped: checks: guest (SKIP_RETURN_CODE=77)
tests: 1 passed, 2 failed, 1 skipped
TEXT
node "$(dirname "$0")/../junit_totals.js" "$work/checks.xml" >"$work/actual"
status=$?
diff -u "$work/expected" "$work/actual" || exit 1
[ $status -eq 1 ] || { echo "junit_totals: exit $status, not 1"; exit 1; }
echo "junit_totals: counts and names as expected"
