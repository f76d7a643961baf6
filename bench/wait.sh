# How long the program's 1 ms waits last on this system, against plain sleeps and the time asked
# for (scripts/test-windows prints the same row for Windows under wine).
# Run through scripts/bench wait [COUNT | --short] (--short: 50 waits).
set -euo pipefail
count=${1:-500}
[ "$count" != --short ] || count=50
cmake --build "$build" -j 2 --target vortan-wait-bench
"$build/bench/vortan-wait-bench" "$count" Linux
