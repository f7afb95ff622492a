; SPDX-License-Identifier: GPL-3.0-or-later
; The Vaultrix setup program. Made by "scripts/vaultrix.sh windows" with
;   makensis -DVERSION=1.0.0 -DSOURCE=<folder of vaultrix.exe> -DLICENSE=<LICENSE>
;            -DOUTFILE=<vaultrix-1.0.0-setup.exe> vaultrix.nsi
; Installs for the current user without administrator rights, or for all users;
; "/S" installs silently for the current user, "/S /AllUsers" for all users.
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "Vaultrix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vaultrix"
!define FIREWALL_RULE "Vaultrix live results"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ICON "${SOURCE}\vaultrix.ico"
!define MUI_UNICON "${SOURCE}\vaultrix.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vaultrix.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "Vaultrix needs 64-bit Windows 10 or later."
        Abort
    ${EndIf}
    SetRegView 64
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

; The data directory holds the meets: the program never goes there, so that
; uninstalling can never take it along.
Function .onVerifyInstDir
    ${If} $INSTDIR == "C:\vaultrix"
    ${OrIf} $INSTDIR == "C:\vaultrix\"
        Abort
    ${EndIf}
FunctionEnd

Section "Vaultrix" SectionMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\vaultrix.exe"

    ; Apps & features
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vaultrix.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Vaultrix developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; .meet files open in Vaultrix, with its icon.
    WriteRegStr SHCTX "Software\Classes\.meet" "" "Vaultrix.Meet"
    WriteRegStr SHCTX "Software\Classes\Vaultrix.Meet" "" "Vaultrix meet"
    WriteRegStr SHCTX "Software\Classes\Vaultrix.Meet\DefaultIcon" "" "$INSTDIR\vaultrix.exe,0"
    WriteRegStr SHCTX "Software\Classes\Vaultrix.Meet\shell\open\command" "" '"$INSTDIR\vaultrix.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    ; Phones on the meet's own (private) network may reach the live results. Only
    ; an administrator may add the rule; otherwise Windows asks on the first share.
    ${If} $MultiUser.InstallMode == "AllUsers"
        nsExec::ExecToLog 'netsh advfirewall firewall delete rule name="${FIREWALL_RULE}"'
        Pop $0
        nsExec::ExecToLog 'netsh advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow program="$INSTDIR\vaultrix.exe" protocol=TCP profile=private enable=yes'
        Pop $0
        ${If} $0 != 0
            DetailPrint "The firewall rule could not be added ($0): Windows will ask when live results are first shared."
        ${EndIf}
    ${EndIf}
SectionEnd

Section "Uninstall"
    ; Only what the setup put there: C:\vaultrix and its meets stay.
    RMDir /r "$INSTDIR\platforms"
    RMDir /r "$INSTDIR\styles"
    RMDir /r "$INSTDIR\imageformats"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\vaultrix.exe"
    Delete "$INSTDIR\vaultrix.ico"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.md"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "$SMPROGRAMS\${APP}.lnk"
    ReadRegStr $0 SHCTX "Software\Classes\.meet" ""
    ${If} $0 == "Vaultrix.Meet"
        DeleteRegKey SHCTX "Software\Classes\.meet"
    ${EndIf}
    DeleteRegKey SHCTX "Software\Classes\Vaultrix.Meet"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
    ${If} $MultiUser.InstallMode == "AllUsers"
        nsExec::ExecToLog 'netsh advfirewall firewall delete rule name="${FIREWALL_RULE}"'
        Pop $0
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
