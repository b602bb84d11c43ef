@REM 連続複線の設定（間隔・線色・線種・線幅・回数）
@echo off
REM #jww
REM #cd
REM #h0
REM #e
"%~dp0k524.exe"
