#!/bin/sh
# Several stations at once, many times: the stress suite (stress_test.cpp) with ROUNDS rounds
# of 2, 4 and 8 `razir report` processes started together, on a data folder and on the central
# database (a private PostgreSQL server started here and stopped at the end), and as many pairs
# of `razir tables verify`. Prints the figures of each: outputs compared, outputs wrong.
# Usage: tests/faults/run_stress.sh [ROUNDS] [BUILD_DIR]   (ROUNDS 20, BUILD_DIR build)
# Exits non-zero when any output differed from the same report run alone.
set -eu
ROUNDS=${1:-20}
BUILD=${2:-build}
here=$(cd "$(dirname "$0")/../.." && pwd)
cmake --build "$BUILD" -j2 --target razir Reportes stress_test stress_central_test
pg=$(mktemp -d /tmp/razir-pg-estres.XXXXXX)
chmod 755 "$pg"  # the server runs as "nobody" under root
trap 'bash "$here/scripts/pg-server" remove "$pg" >/dev/null 2>&1 || true' EXIT
bash "$here/scripts/pg-server" start "$pg" >/dev/null
status=0
STRESS_ROUNDS=$ROUNDS nice -n 19 "$BUILD/bin/stress_test" --gtest_brief=1 || status=1
RAZIR_PG=$(cat "$pg/conninfo") STRESS_ROUNDS=$ROUNDS nice -n 19 "$BUILD/bin/stress_central_test" --gtest_brief=1 || status=1
exit $status
