# A 32 KiB ATmega32 image programmed and verified through vortan-sim paced at 115200 baud over a
# pty, in process and by vortan-cli, and on the USB latency model at 16 ms and 1 ms. Run through
# scripts/bench programming [--short] (--short: one round of a 2 KiB image).
set -euo pipefail
cmake --build "$build" -j "$(nproc)" --target vortan-prog-bench vortan-sim vortan-cli
"$build/bench/vortan-prog-bench" --sim "$(find "$build" -name vortan-sim -type f -perm -u+x | head -n1)" \
    --cli "$build/src/cli/vortan-cli" "$@"
