@REM 連続複線（指示点を通る間隔）
@echo off
REM #jww
REM #cd
REM #zw
REM #h1
REM #hc 連続複線にする線・円弧を範囲選択してください
REM #1 始点（複線を始める端点の近く）を指示してください
REM #2 最初の複線が通る点を指示してください
REM #e
"%~dp0k524.exe" 2
