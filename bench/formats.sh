# Object-file conversion speed: vortan-cli against objcopy and srec_cat on one random image of
# 16 MiB, in the same run. Each round runs every tool once on every conversion, one after the
# other, so whatever else the machine does weighs on all of them alike. Prints the median of
# RUNS rounds (default 5) per tool and the ratios, then checks that the conversions agree: ours
# give back the original bytes, and objcopy reads our Intel HEX and S3 files back to them too.
# Run through scripts/bench formats [RUNS | --short] (--short: one round of a 2 MiB image).
set -euo pipefail
runs=${1:-5}
# 16 MiB less one byte: a binary file fills addresses 0..FFFFFEh, so every tool sees the same image.
size=16777215
if [ "$runs" = --short ]; then
  runs=1
  size=2097152
fi
cmake --build "$build" -j 2 --target vortan-cli
cli=$(find "$build" -name vortan-cli -type f -perm -u+x | head -n 1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c "$size" /dev/urandom >"$work/image.bin"
objcopy -I binary -O ihex "$work/image.bin" "$work/image.hex"
objcopy -I binary -O srec --srec-forceS3 "$work/image.bin" "$work/image.s3"

# One conversion by one tool: convert CONVERSION TOOL.
convert() {
  case "$1.$2" in
    ihex-bin.ours) "$cli" convert "$work/image.hex" --from ihex "$work/ours.bin" --to bin ;;
    ihex-bin.objcopy) objcopy -I ihex -O binary "$work/image.hex" "$work/objcopy.bin" ;;
    ihex-bin.srec_cat) srec_cat "$work/image.hex" -intel -o "$work/srec_cat.bin" -binary ;;
    bin-ihex.ours) "$cli" convert "$work/image.bin" --from bin "$work/ours.hex" --to ihex ;;
    bin-ihex.objcopy) objcopy -I binary -O ihex "$work/image.bin" "$work/objcopy.hex" ;;
    bin-ihex.srec_cat) srec_cat "$work/image.bin" -binary -o "$work/srec_cat.hex" -intel ;;
    s3-bin.ours) "$cli" convert "$work/image.s3" --from s3 "$work/ours.bin" --to bin ;;
    s3-bin.objcopy) objcopy -I srec -O binary "$work/image.s3" "$work/objcopy.bin" ;;
    s3-bin.srec_cat) srec_cat "$work/image.s3" -motorola -o "$work/srec_cat.bin" -binary ;;
  esac
}
conversions=(ihex-bin bin-ihex s3-bin)
tools=(ours objcopy srec_cat)

# Wall and CPU time (user + system) in seconds of every round, per conversion and tool. Both
# are kept because the machine may be shared: CPU time is the steadier figure then.
declare -A walls cpus
for _ in $(seq "$runs"); do
  for conv in "${conversions[@]}"; do
    for tool in "${tools[@]}"; do
      t=$( { TIMEFORMAT='%R %U %S'; time convert "$conv" "$tool" >/dev/null 2>&1; } 2>&1 ) ||
        { echo "formats: $tool failed on $conv" >&2; exit 1; }
      read -r wall user sys <<<"$t"
      walls[$conv.$tool]+="$wall "
      cpus[$conv.$tool]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }') "
    done
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-9s %-5s %8s %8s %9s %13s %14s\n' convert time ours objcopy srec_cat ours/objcopy ours/srec_cat
for conv in "${conversions[@]}"; do
  for kind in wall cpu; do
    declare -n times=${kind}s
    ours=$(median "${times[$conv.ours]}") bfd=$(median "${times[$conv.objcopy]}")
    srec=$(median "${times[$conv.srec_cat]}")
    printf '%-9s %-5s %7ss %7ss %8ss %13s %14s\n' "$conv" "$kind" "$ours" "$bfd" "$srec" \
      "$(ratio "$ours" "$bfd")" "$(ratio "$ours" "$srec")"
    unset -n times
  done
done

# The conversions must agree, or the figures mean nothing: ours read the peers' files back to
# the original bytes, and objcopy reads ours back to them.
agree() { cmp -s "$1" "$work/image.bin" || { echo "formats: $2 does not give back the image" >&2; exit 1; }; }
"$cli" convert "$work/image.hex" --from ihex "$work/check.bin" --to bin
agree "$work/check.bin" "our reading of objcopy's Intel HEX"
"$cli" convert "$work/image.s3" --from s3 "$work/check.bin" --to bin
agree "$work/check.bin" "our reading of objcopy's S3"
objcopy -I ihex -O binary "$work/ours.hex" "$work/check.bin"
agree "$work/check.bin" "objcopy's reading of our Intel HEX"
"$cli" convert "$work/image.bin" --from bin "$work/ours.s3" --to s3
objcopy -I srec -O binary "$work/ours.s3" "$work/check.bin"
agree "$work/check.bin" "objcopy's reading of our S3"
echo "rounds: $runs (median; each round runs every tool once, in turn); image: $size random bytes;" \
  "$(objcopy --version | head -n 1), $(srec_cat -version | head -n 1)"
