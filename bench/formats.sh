# Object-file conversion speed: vortan-cli against objcopy and srec_cat on one 16 MiB random
# image, in the same run. Prints the median of RUNS runs (default 5) per tool and the ratios.
# Run through scripts/bench formats [RUNS].
set -euo pipefail
runs=${1:-5}
cmake --build "$build" -j 2 --target vortan-cli
cli=$(find "$build" -name vortan-cli -type f -perm -u+x | head -n 1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 16 MiB less one byte: a binary file fills addresses 0..FFFFFEh, so every tool sees the same image.
head -c 16777215 /dev/urandom >"$work/image.bin"
objcopy -I binary -O ihex "$work/image.bin" "$work/image.hex"
objcopy -I binary -O srec --srec-forceS3 "$work/image.bin" "$work/image.s3"

# Median wall time and median CPU time (user + system) in seconds of RUNS runs: "wall cpu".
# Both are given because the machine may be shared: CPU time is the steadier figure then.
median() {
  local walls=() cpus=() t TIMEFORMAT='%R %U %S'
  for _ in $(seq "$runs"); do
    t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    walls+=("$(echo "$t" | awk '{ print $1 }')")
    cpus+=("$(echo "$t" | awk '{ print $2 + $3 }')")
  done
  local mid=$(( (runs + 1) / 2 ))
  printf '%s %s' "$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "${mid}p")" \
    "$(printf '%s\n' "${cpus[@]}" | sort -g | sed -n "${mid}p")"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-9s %-5s %8s %8s %9s %13s %14s\n' convert time ours objcopy srec_cat ours/objcopy ours/srec_cat
row() {
  local name=$1 kind col
  local -a ours=($2) bfd=($3) srec=($4)
  for col in 0 1; do
    kind=$([ $col -eq 0 ] && echo wall || echo cpu)
    printf '%-9s %-5s %7ss %7ss %8ss %13s %14s\n' "$name" "$kind" "${ours[$col]}" "${bfd[$col]}" "${srec[$col]}" \
      "$(ratio "${ours[$col]}" "${bfd[$col]}")" "$(ratio "${ours[$col]}" "${srec[$col]}")"
  done
}

row ihex-bin \
  "$(median "$cli" convert "$work/image.hex" --from ihex "$work/o1.bin" --to bin)" \
  "$(median objcopy -I ihex -O binary "$work/image.hex" "$work/o2.bin")" \
  "$(median srec_cat "$work/image.hex" -intel -o "$work/o3.bin" -binary)"
row bin-ihex \
  "$(median "$cli" convert "$work/image.bin" --from bin "$work/o1.hex" --to ihex)" \
  "$(median objcopy -I binary -O ihex "$work/image.bin" "$work/o2.hex")" \
  "$(median srec_cat "$work/image.bin" -binary -o "$work/o3.hex" -intel)"
row s3-bin \
  "$(median "$cli" convert "$work/image.s3" --from s3 "$work/o1.bin" --to bin)" \
  "$(median objcopy -I srec -O binary "$work/image.s3" "$work/o2.bin")" \
  "$(median srec_cat "$work/image.s3" -motorola -o "$work/o3.bin" -binary)"

# The conversions must agree, or the figures mean nothing.
"$cli" convert "$work/image.hex" --from ihex "$work/check.bin" --to bin
cmp "$work/check.bin" "$work/image.bin"
"$cli" convert "$work/image.s3" --from s3 "$work/check.bin" --to bin
cmp "$work/check.bin" "$work/image.bin"
echo "runs per figure: $runs (median); image: 16777215 random bytes"
