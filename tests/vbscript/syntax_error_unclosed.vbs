' vbsrun-expect: syntax_error_unclosed.vbs(5, 1) Expected 'End'
Sub Main()
    Dim x
    x = 1
