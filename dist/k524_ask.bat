@REM 連続複線（設定して作図）
@echo off
REM #jww
REM #cd
REM #zw
REM #h1
REM #hc 連続複線にする線・円弧を範囲選択してください
REM #1 始点（複線を始める端点の近く）を指示してください
REM #2 複線を作成する側を指示してください
REM #e
"%~dp0k524.exe" 3
