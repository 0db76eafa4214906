' vbsrun-timeout: 2000
' FormatNumber, FormatCurrency and FormatPercent give at most 255 digits after
' the point; a larger count is error 5 "Invalid procedure call or argument",
' at once, however large it is.

Function Outcome(code)
    Dim v
    On Error Resume Next
    v = Eval(code)
    If Err.Number <> 0 Then
        Outcome = "error " & Err.Number
    Else
        Outcome = "length " & Len(v)
    End If
End Function

Sub Main()
    AssertEqual Outcome("FormatNumber(1, 67108863)"), "error 5", "FormatNumber, 64 Mi digits"
    AssertEqual Outcome("FormatNumber(1, 1e8)"), "error 5", "FormatNumber, 100 million digits"
    AssertEqual Outcome("FormatNumber(1, 2147483647)"), "error 5", "FormatNumber, the most digits a Long holds"
    AssertEqual Outcome("FormatNumber(1, 256)"), "error 5", "FormatNumber, 256 digits"
    AssertEqual Outcome("FormatCurrency(1, 4e8)"), "error 5", "FormatCurrency, 400 million digits"
    AssertEqual Outcome("FormatCurrency(-1, 1000)"), "error 5", "FormatCurrency, 1000 digits"
    AssertEqual Outcome("FormatPercent(1, 1e8)"), "error 5", "FormatPercent, 100 million digits"
    AssertEqual Outcome("FormatPercent(0.5, 256)"), "error 5", "FormatPercent, 256 digits"
    AssertEqual Outcome("FormatNumber(1, -2)"), "error 5", "a negative count"

    ' Up to the bound all is well.
    AssertEqual Outcome("FormatNumber(1, 255)"), "length 257", "FormatNumber, 255 digits"
    AssertEqual Outcome("FormatCurrency(1, 255)"), "length 258", "FormatCurrency, 255 digits"
    AssertEqual Outcome("FormatPercent(1, 255)"), "length 260", "FormatPercent, 255 digits"
    AssertEqual Outcome("FormatNumber(1e300, 255)"), "length " & (301 + 100 + 1 + 255), "a large number, 255 digits"
    AssertEqual FormatNumber(1234.5, 3), "1,234.500", "FormatNumber"
    AssertEqual FormatNumber(1, 255), "1." & String(255, "0"), "the digits"
End Sub
