; The Windows installer: computer-profiler.exe under Program Files, a Start-menu shortcut for all
; users, and an uninstaller registered in Add/Remove Programs. /S installs (and uninstalls)
; silently; /D=FOLDER chooses another folder.
;
; makensis -DVERSION=1.0.2 -DARCH=x86|x64 -DPROGRAM=computer-profiler.exe -DICON=icon.ico
;          -DOUTFILE=installer.exe computer-profiler.nsi

!ifndef VERSION | ARCH | PROGRAM | ICON | OUTFILE
  !error "VERSION, ARCH, PROGRAM, ICON and OUTFILE must be defined (-D)"
!endif

!define PRODUCT "Computer Profiler for Troubleshooting"
!define PUBLISHER "Veldmark"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ComputerProfiler"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Unicode true
!if ${ARCH} == x64
  Target amd64-unicode
  !define PUBLISHER_FOLDER "$PROGRAMFILES64\${PUBLISHER}"
!else if ${ARCH} == x86
  Target x86-unicode
  !define PUBLISHER_FOLDER "$PROGRAMFILES\${PUBLISHER}"
!else
  !error "ARCH must be x86 or x64"
!endif

InstallDir "${PUBLISHER_FOLDER}\Computer Profiler"
Name "${PRODUCT}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

!macro UseMachineViews
  ; Shortcuts for all users; the registry's 64-bit view for the 64-bit program.
  SetShellVarContext all
  !if ${ARCH} == x64
    SetRegView 64
  !endif
!macroend

Function .onInit
  !insertmacro UseMachineViews
FunctionEnd

Function un.onInit
  !insertmacro UseMachineViews
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=computer-profiler.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\computer-profiler.exe" "" \
                 "$INSTDIR\computer-profiler.exe" 0 SW_SHOWNORMAL "" "${PRODUCT}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\computer-profiler.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; Only what the installer put there: reports a user wrote into the folder stay, and so does the
  ; folder that holds them.
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\computer-profiler.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "${PUBLISHER_FOLDER}"  ; when no other program of ours is left in it
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
