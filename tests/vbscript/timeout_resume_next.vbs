' vbsrun-timeout: 300
' vbsrun-expect: timed out
' A time-out stops an endless loop even under On Error Resume Next.
Sub Main()
    On Error Resume Next
    Do: Loop
    WScript.Echo "never reached"
End Sub
