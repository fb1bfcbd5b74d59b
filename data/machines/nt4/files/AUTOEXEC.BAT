REM AUTOEXEC.BAT is not used to initialize the MS-DOS environment.
