# How long the program's 1 ms waits last on this system, against plain sleeps and the time asked
# for (scripts/test-windows prints the same row for Windows under wine).
# Run through scripts/bench wait [COUNT].
set -euo pipefail
cmake --build "$build" -j 2 --target vortan-wait-bench
"$build/bench/vortan-wait-bench" "${1:-500}" Linux
