; The setup program of Velmora HTML. makensis gets the names and paths from
; scripts/make-packages.sh: PRODUCT_NAME, COMPANY_NAME, VERSION (1.1), VERSION_FULL
; (1.1.0.0), PROGRAM (the velmora.exe to ship), ICON and OUTFILE.
;
; By default it installs for the user who runs it, with no administrator needed, into
; %LOCALAPPDATA%\Programs\Velmora HTML. /ALLUSERS installs into Program Files for every
; user, from an elevated prompt. /S installs silently, and so does the uninstaller's /S.
;
; The program keeps its keyword file (Tagloom.dat) in its working directory, and the
; file browser starts there: the Start menu shortcut starts it in a "Velmora HTML" folder
; of the documents (the user's own, or the public documents for all users), which the
; uninstaller leaves alone.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraHTML"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
!define WORK_FOLDER "$DOCUMENTS\${PRODUCT_NAME}"
!define PER_USER_DIR "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"

Name "${PRODUCT_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "${PER_USER_DIR}"
BrandingText "${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION_FULL}"
VIFileVersion "${VERSION_FULL}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY_NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION_FULL}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION_FULL}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${COMPANY_NAME}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartEditor

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP \
        "Installing for all users needs an administrator: start the setup from an elevated prompt." \
        /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    ; /D= chooses the folder before this runs; without it, all users get Program Files.
    ; ($LOCALAPPDATA is the user's only until the context is all users'.)
    ${If} $INSTDIR == "${PER_USER_DIR}"
      StrCpy $INSTDIR "$PROGRAMFILES\${PRODUCT_NAME}"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Function StartEditor
  SetOutPath "${WORK_FOLDER}"
  Exec '"$INSTDIR\velmora.exe"'
FunctionEnd

Section "${PRODUCT_NAME}"
  SetOutPath "$INSTDIR"
  File "/oname=velmora.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working directory is the output path when it is made.
  CreateDirectory "${WORK_FOLDER}"
  SetOutPath "${WORK_FOLDER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\velmora.exe" "" "$INSTDIR\velmora.exe" 0 \
    SW_SHOWNORMAL "" "Edit web pages and scripts"
  SetOutPath "$INSTDIR"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${COMPANY_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; An installation for all users is the one that Apps & features lists under HKLM
; with this folder.
Function un.onInit
  SetShellVarContext current
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; Only what the setup put there goes; the keyword file and the documents stay, and so
; does the program's folder when the user keeps files in it.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\velmora.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
