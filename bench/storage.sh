# A 523000-byte slot transfer through vortan-sim paced at 115200 baud, and the viewer's first
# screen of a 16 MiB image. Run through scripts/bench storage [--runs N] [--short] (--short: a
# 16000-byte transfer and one viewer run).
set -euo pipefail
cmake --build "$build" -j "$(nproc)" --target vortan-storage-bench vortan-sim
"$build/bench/vortan-storage-bench" --sim "$(find "$build" -name vortan-sim -type f -perm -u+x | head -n1)" "$@"
