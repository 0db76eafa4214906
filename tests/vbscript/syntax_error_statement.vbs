' vbsrun-expect: syntax_error_statement.vbs(5, 11) Expected end of statement
Sub Main()
    Dim x
    x = 1
    x = 2 3
End Sub
