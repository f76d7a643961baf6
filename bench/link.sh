# Serial devices against vortan-sim over a pty: request/reply median and paced page-load ratio.
# Run through scripts/bench link [--requests N] [--groups N] [--short] (--short: 200 and 256).
set -euo pipefail
cmake --build "$build" -j "$(nproc)" --target vortan-link-bench vortan-sim
"$build/bench/vortan-link-bench" --sim "$(find "$build" -name vortan-sim -type f -perm -u+x | head -n1)" "$@"
