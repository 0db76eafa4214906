' vbsrun-timeout: 200
' vbsrun-expect: timed out
' Reading all of an endless stream is a long read: the time-out ends it.
Sub Main()
    Dim fso, f, s
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set f = fso.OpenTextFile("/dev/zero")
    s = f.ReadAll
    WScript.Echo "never reached"
End Sub
