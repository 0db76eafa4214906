' vbsrun-expect: syntax_error_block.vbs(5, 5) Expected 'If'
Sub Main()
    If True Then
        WScript.Echo "x"
End Sub
