#!/usr/bin/env bash
# The Debian package unpacked into a temporary root: its programs answer --help and --version,
# the manual pages list every option the programs take, the copyright file is there, the desktop
# entry, icon, udev rule and manual pages are in place, and the application, started as an
# ordinary user on a virtual display, creates its files in that user's folder and reaches the
# simulated box through the ComPorts.txt there.
#   DebPackageTest.sh BUILD_DIR          exit 77: skipped, no package built (scripts/package BUILD_DIR)
#   DebPackageTest.sh --inner APP FILE TEXT   (on the virtual display) runs APP until FILE holds TEXT
set -euo pipefail

if [ "$1" = "--inner" ]; then
  app=$2 file=$3 text=$4
  "$app" &
  pid=$!
  found=1
  for _ in $(seq 600); do
    if [ -f "$file" ] && { [ -z "$text" ] || grep -qF -- "$text" "$file"; }; then
      found=0
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit $found
fi

build=$1
deb=$(ls "$build"/vortan_*.deb 2>/dev/null | head -n1 || true)
if [ -z "$deb" ]; then
  echo "no package in $build: scripts/package $build builds it"
  exit 77
fi
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
root=$work/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin

"$bin/vortan-cli" --help | grep "usage: vortan-cli" >/dev/null || fail "vortan-cli --help"
"$bin/vortan-sim" --help | grep "Usage: vortan-sim" >/dev/null || fail "vortan-sim --help"
[ -x "$bin/vortan" ] || fail "no vortan in the package"
version=$(dpkg-deb -f "$deb" Version)
for program in vortan vortan-cli vortan-sim; do
  [ "$("$bin/$program" --version)" = "$program $version" ] || fail "$program --version"
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libftdi1-2; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

desktop-file-validate "$root/usr/share/applications/vortan.desktop" || fail "desktop entry"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/vortan.svg" ] || fail "no icon"
rule=$root/usr/lib/udev/rules.d/60-vortan.rules
for want in 'ATTR{idVendor}=="0403"' '6001' '6015' 'TAG+="uaccess"' 'GROUP="plugdev"'; do
  grep -qF -- "$want" "$rule" || fail "udev rule lacks $want"
done
for page in vortan vortan-cli vortan-sim; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.TH' || fail "manual page of $page"
done
# The option lists are the programs' own: every option their help names is on the page.
page_has() {
  local page=$1
  shift
  local text
  text=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed 's/\\-/-/g')
  for want in "$@"; do
    grep -qF -- "$want" <<<"$text" || fail "$page.1 lacks $want"
  done
}
mapfile -t cli_options < <("$bin/vortan-cli" --help | grep -oE -- '--[a-z-]+' | sort -u)
mapfile -t program_options < <("$bin/vortan-cli" program --help | grep -oE -- '--[a-z-]+' | sort -u)
mapfile -t sim_options < <("$bin/vortan-sim" --help | grep -oE -- '--[a-z-]+' | sort -u)
page_has vortan-cli "${cli_options[@]}" "${program_options[@]}" parts '~/.config/vortan'
page_has vortan-sim "${sim_options[@]}" SIGUSR2 state.txt ATmega328P
page_has vortan --version '~/.config/vortan'
grep -q '^Files: \*' "$root/usr/share/doc/vortan/copyright" || fail "no copyright file"

# The application as an ordinary user (root could write beside the program), on Xvfb.
home=$work/home
mkdir -p "$home"
chown nobody:nogroup "$home"
folder=$home/.config/vortan
user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM HOME="$home")
# The user may not reach this script where the tests run from (a root-owned checkout).
cp "$0" "$work/run-app.sh"
run_app_until() {
  "${user[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run-app.sh" --inner "$bin/vortan" "$1" "$2"
}

# First start: the user's folder and the settings file with the defaults.
run_app_until "$folder/DefaultW.dat" "" || fail "no settings file in the user's folder"
[ ! -e "$bin/DefaultW.dat" ] || fail "settings written beside the program"

# With the simulated box on COM1 in the user's ComPorts.txt, the application opens its terminal
# (a pty has no low latency: the log names it).
# Run directly (no function or subshell), so that the pid is the simulator's own.
"${user[@]}" "$bin/vortan-sim" --com 1 --folder "$folder" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 300); do
  [ -s "$work/sim.out" ] && break
  kill -0 "$sim_pid" 2>/dev/null || fail "vortan-sim ended"
  sleep 0.1
done
pty=$(head -n1 "$work/sim.out")
[ -n "$pty" ] || fail "vortan-sim printed no terminal"
grep -qx "COM1=$pty" "$folder/ComPorts.txt" || fail "ComPorts.txt: $(cat "$folder/ComPorts.txt")"
run_app_until "$folder/LogW.TXT" "No low latency on $pty" || fail "the application did not open $pty"
echo "package $(basename "$deb"): files in $folder:" $(ls "$folder")
