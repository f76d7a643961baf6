#!/usr/bin/env bash
# Seed corpora for the fuzz targets: small files that srec_cat, objcopy and avr-objcopy write,
# plus a few hand-made lines (hex dump, scrambled marker). Usage: fuzz/make-seeds.sh DIR
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"/{intelhex,motorola,tektronix,tektronix_ext,hexdump,binary,settings,prozfileass,scene,box_replies}

head -c 200 /dev/urandom >"$work/a.bin"
head -c 60 /dev/urandom >"$work/b.bin"
src="$work/a.bin -binary -offset 0x1FFC0 $work/b.bin -binary -offset 0x3000"
low="$work/a.bin -binary -offset 0xFF00"
srec_cat $src -o "$out/intelhex/linear.hex" -intel -address-length=4
srec_cat $src -o "$out/intelhex/segment.hex" -intel -address-length=3
srec_cat $src -o "$out/motorola/s2.srec" -motorola -address-length=3
srec_cat $src -o "$out/motorola/s3.srec" -motorola -address-length=4
srec_cat $low -o "$out/motorola/s1.srec" -motorola -address-length=2
srec_cat $low -o "$out/tektronix/std.tek" -tektronix
srec_cat $src -o "$out/tektronix_ext/srec.tek" -tektronix-extended
objcopy -I binary -O tekhex "$work/a.bin" "$out/tektronix_ext/bfd.tekhex"
cp "$work/a.bin" "$out/binary/random.bin"

cat >"$work/blink.c" <<'C'
#include <avr/io.h>
int main(void) { DDRB = 0xFF; for (;;) PORTB++; }
C
avr-gcc -mmcu=atmega8 -Os -o "$work/blink.elf" "$work/blink.c"
avr-objcopy -O ihex -j .text -j .data "$work/blink.elf" "$out/intelhex/avr.hex"
avr-objcopy -O srec -j .text -j .data "$work/blink.elf" "$out/motorola/avr.srec"
avr-objcopy -O binary -j .text -j .data "$work/blink.elf" "$out/binary/avr.bin"

printf 'A050098235634CX\r\n:0100000033CC\r\n' >"$out/intelhex/marker.hex"
printf ':01 0000 00 33 CC\n:020000021000EC\n:00000001FF\n' >"$out/intelhex/filtered.hex"
# Records behind a blank, a NUL or a byte-order mark, a small "s", a UTF-16 text and an ELF header.
printf ':0400000011121314B2\r\n\xef\xbb\xbf:020000040001F9\r\n \0:00000001FF\r\n' >"$out/intelhex/hidden.hex"
printf '\xff\xfe:\x000\x000\x00' >"$out/intelhex/utf16.hex"
printf 'S10500101122B7\r\n\ts1050010112\r\n' >"$out/motorola/hidden.srec"
printf '\t/001001021102\r\n' >"$out/tektronix/hidden.tek"
printf '\0%%0A63721FAB\r\n' >"$out/tektronix_ext/hidden.tek"
cp "$work/blink.elf" "$out/binary/blink.elf"
printf 'Address   Data\r\n000100    12 34 56 \r\n78 9A\r\n 0FFFF0 01\r\n' >"$out/hexdump/dump.txt"

# A settings file as a first start writes it, and one association record for "/a/b.hex"
# (the first byte of that seed is the length of the name looked for).
{ printf '1\r\n\r\n2\r\n5\r\n0\r\n0\r\n115200\r\n1\r\n'
  for _ in 1 2 3 4 5 6 7 8; do printf '\r\n0\r\n0\r\n0\r\n'; done
  printf '/opt/vortan/\r\n239\r\n217\r\n255\r\n'
  for _ in $(seq 12); do printf '\r\n0\r\n0\r\n0\r\n'; done
  printf '2\r\n1000\r\n'; } >"$out/settings/first-start.dat"
{ printf '\x08\x08/a/b.hex'; head -c 142 /dev/zero; printf '\x00\x02\x00\x00\x00\x17\x00\x00\x00'
  head -c 4 /dev/zero; printf '\xe1\x00\x00\x00\xd9\x00\x00\x00\xff\x00\x00\x00'; head -c 80 /dev/zero; } \
  >"$out/prozfileass/one-record.bin"

# A scene of random channel values.
head -c 2264 /dev/urandom >"$out/scene/random.dat"
# Box replies: for each conversation, a box that identifies itself (164, versions, storage code
# 38), has a target in programming mode ($53) and then acknowledges (6) whatever comes.
hello='\xa4\x1b\x02\x26\xa4\x1b\x02\x26\x53'
for c in 0 1 2 3 4 5 6 7 8 9; do
  { printf "\\x$(printf '%02x' "$c")$hello"; head -c 64 /dev/zero | tr '\0' '\6'; } >"$out/box_replies/talk-$c.bin"
done
