' vbsrun-expect: syntax_error_expected_statement.vbs(3, 5) Expected statement
Sub Main()
    Then
End Sub
