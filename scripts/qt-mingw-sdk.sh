# Sourced by the Windows scripts: prints the Qt SDK for Windows to build against, or nothing.
# VORTAN_QT_MINGW_SDK names it; else the user's cache, where scripts/build-qt-mingw puts it, then
# the shared cache beside the repository.
vortan_qt_mingw_sdk() {
  local candidate
  for candidate in "${VORTAN_QT_MINGW_SDK:-}" "${XDG_CACHE_HOME:-$HOME/.cache}/vortan/qt6-mingw-6.4.2.tar.xz" \
    ../shared/windows/qt6-mingw-6.4.2.tar.xz; do
    [ -n "$candidate" ] && [ -f "$candidate" ] && { echo "$candidate"; return; }
  done
  return 0
}
