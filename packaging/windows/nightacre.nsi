; The Windows installer, made by tools/build-windows with Debian's makensis:
;   makensis -DVERSION=0.1 -DSTAGE=DIR -DFILES=LIST -DICON=FILE.ico -DOUTFILE=FILE nightacre.nsi
; STAGE is the folder the zip holds (nightacre.exe, its DLLs, assets\ ...);
; FILES lists its files and folders, so the uninstaller removes exactly what was
; installed and nothing else a player keeps in that folder.
;
; For the player alone by default, with no administrator asked for, in
; %LOCALAPPDATA%\Programs\Night Acre; /AllUsers (run as an administrator) puts it
; in Program Files for everyone. /S is silent, /D=FOLDER chooses the folder.
; The uninstaller keeps the player's settings, records and saved runs
; (%APPDATA%\nightacre) unless its page is told otherwise, or /RemovePlayerFiles
; is given with /S.
; 64-bit, as the game is: it runs where the game runs, wine64 included.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define APP_ID "com.nightacre.nightacre"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"

Name "Night Acre"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Night Acre"
BrandingText "Night Acre ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Night Acre"
VIAddVersionKey /LANG=1033 "FileDescription" "Night Acre installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "Night Acre"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT (code), CC BY 4.0 (art and sound)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\nightacre.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play Night Acre now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var allUsers

; Per user unless /AllUsers: the shortcut, the uninstall entry and the folder follow.
!macro chooseScope un
Function ${un}chooseScope
  StrCpy $allUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_ICONSTOP "Installing for all users needs an administrator: start the installer with $\"Run as administrator$\", or without /AllUsers to install it for yourself." /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    StrCpy $allUsers 1
  ${EndIf}
  ${If} $allUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd
!macroend
!insertmacro chooseScope ""
!insertmacro chooseScope "un."

Function .onInit
  Call chooseScope
  ${If} $allUsers == 1
  ${AndIf} $INSTDIR == "$LOCALAPPDATA\Programs\Night Acre"
    ${If} ${RunningX64}
      StrCpy $INSTDIR "$PROGRAMFILES64\Night Acre"
    ${Else}
      StrCpy $INSTDIR "$PROGRAMFILES\Night Acre"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Night Acre" SecGame
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its own folder, as a double-click there does.
  CreateShortCut "$SMPROGRAMS\Night Acre.lnk" "$INSTDIR\nightacre.exe" "" "$INSTDIR\nightacre.exe" 0
  ; Apps & features (Programs and Features): name, icon, version, size, how to remove it.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Night Acre"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nightacre.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Night Acre"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "un.Night Acre" SecUnGame
  SectionIn RO
  Delete "$SMPROGRAMS\Night Acre.lnk"
  ; Only what the installer put there: a folder the player chose may hold more.
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.My settings, records and saved runs" SecPlayerFiles
  SetShellVarContext current
  RMDir /r "$APPDATA\nightacre"
SectionEnd

Function un.onInit
  Call un.chooseScope
  ; Silent: the player's files go only when asked for.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/RemovePlayerFiles" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPlayerFiles} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnGame} "The game, its shortcut and its uninstall entry."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPlayerFiles} "Your settings, records and saved runs in %APPDATA%\nightacre. Kept unless ticked, for a later install."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
