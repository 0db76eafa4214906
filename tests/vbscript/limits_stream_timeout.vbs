' vbsrun-timeout: 60000
' vbsrun-expect: Out of string space
' Reading all of an endless stream ends at the longest string a script may
' hold, well before its time-out.
Sub Main()
    Dim fso, f, s
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set f = fso.OpenTextFile("/dev/zero")
    s = f.ReadAll
    WScript.Echo "never reached"
End Sub
