# Sourced by the Windows scripts: prints the Qt SDK for Windows to build against, or nothing.
# VORTAN_QT_MINGW_SDK names it (and only it: a wrong name must not fall back to another SDK);
# else the user's cache, where scripts/build-qt-mingw puts it, then the shared cache beside the
# repository.
vortan_qt_mingw_sdk() {
  if [ -n "${VORTAN_QT_MINGW_SDK:-}" ]; then
    echo "$VORTAN_QT_MINGW_SDK"
    return
  fi
  local candidate
  for candidate in "${XDG_CACHE_HOME:-$HOME/.cache}/vortan/qt6-mingw-6.4.2.tar.xz" \
    ../shared/windows/qt6-mingw-6.4.2.tar.xz; do
    [ -f "$candidate" ] && { echo "$candidate"; return; }
  done
  return 0
}
