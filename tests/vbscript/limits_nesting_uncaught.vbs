' vbsrun-expect: limits_nesting_uncaught.vbs(10, 5) Out of stack space
' Too deep a nesting that nothing handles ends the run with error 28 at the
' statement that asked for it, as any run-time error does.
Function Repeat(text, n)
    Repeat = Replace(Space(n), " ", text)
End Function

Sub Main()
    Dim x
    x = Eval(Repeat("(", 20000) & "1" & Repeat(")", 20000))
End Sub
