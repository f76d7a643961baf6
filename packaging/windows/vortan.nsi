; The Windows installer, made by scripts/package-windows:
;   makensis -DVERSION=<version> -DSTAGE=<staged files> -DFILES=<file list.nsh> -DOUTFILE=<setup.exe> vortan.nsi
; 64-bit stub: the default x86 one needs a 32-bit Windows layer, and under a 64-bit-only wine its
; silent install exits 0 having installed nothing.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vortan"
Name "VORTAN ${VERSION}"
Icon "vortan.ico" ; makensis works in the script's folder
UninstallIcon "vortan.ico"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\vortan"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "VORTAN"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  ; The uninstaller beside the programs is also what tells the program it is installed, so that
  ; it keeps its files in %APPDATA%\vortan rather than in the program's folder.
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\VORTAN"
  CreateShortcut "$SMPROGRAMS\VORTAN\VORTAN.lnk" "$INSTDIR\vortan.exe"
  CreateShortcut "$SMPROGRAMS\VORTAN\Uninstall VORTAN.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "VORTAN"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kesto"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vortan.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only the files the installer put there: a folder the user chose may hold more.
  !include "${FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\VORTAN\VORTAN.lnk"
  Delete "$SMPROGRAMS\VORTAN\Uninstall VORTAN.lnk"
  RMDir "$SMPROGRAMS\VORTAN"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
