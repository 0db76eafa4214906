' vbsrun-expect: syntax_error_string.vbs(4, 9) Unterminated string constant
Sub Main()
    Dim s
    s = "never closed
End Sub
