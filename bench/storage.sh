# A 523000-byte slot transfer through vortan-sim paced at 115200 baud, and the viewer's first
# screen of a 16 MiB image. Run through scripts/bench storage [--runs N].
set -euo pipefail
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTAN_TESTS=OFF -DVORTAN_GUI=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target vortan-storage-bench vortan-sim
"$build/bench/vortan-storage-bench" --sim "$(find "$build" -name vortan-sim -type f -perm -u+x | head -n1)" "$@"
