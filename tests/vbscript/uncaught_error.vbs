' vbsrun-expect: uncaught_error.vbs(9, 5) Division by zero
' An error nothing handles ends the run with the file, line, column and text.
Sub Main()
    Dim x
    x = Compute(0)
End Sub

Function Compute(n)
    Compute = 10 / n
End Function
