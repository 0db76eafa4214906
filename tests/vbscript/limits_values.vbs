' Dates, currency, rounding and hex literals at the edges of their ranges:
' each gives its value or its error, never a value silently wrong.
' Evaluates `code`; `expected` is the value's type and text ("Date 1/1/100"),
' or "error N".
Sub Check(code, expected)
    Dim v, got
    On Error Resume Next
    v = Eval(code)
    If Err.Number <> 0 Then
        got = "error " & Err.Number
    Else
        got = TypeName(v) & " " & CStr(v)
    End If
    On Error GoTo 0
    AssertEqual got, expected, code
End Sub

Function DateLoopPastTheLastDay()
    Dim d, n
    On Error Resume Next
    For d = CDate("12/29/9999") To CDate("12/31/9999") + 0.5
        n = n + 1
        If n > 10 Then Exit For
    Next
    DateLoopPastTheLastDay = "error " & Err.Number & " after " & n & " days"
End Function

Sub Main()
    Dim grouped
    ' Dates run from 1 January 100 to 31 December 9999.
    Check "CDate(""12/31/9999 23:59:59"") + 1", "error 6"
    Check "CDate(""12/31/9999 23:59:59"") - 1", "Date 12/30/9999 11:59:59 PM"
    Check "CDate(""1/1/100"") - 1", "error 6"
    Check "-CDate(""1/1/9999"")", "error 6"
    Check "CDate(2958466)", "error 6"
    Check "CDate(2958465)", "Date 12/31/9999"
    Check "CDate(2958465.5)", "Date 12/31/9999 12:00:00 PM"
    Check "CDate(-657435)", "error 6"
    Check "CDate(-657434)", "Date 1/1/100"
    Check "CDate(-657434.5)", "Date 1/1/100 12:00:00 PM"
    Check "CDate(1e15)", "error 6"
    Check "CDate(-1e15)", "error 6"
    Check "CDate(""1e15"")", "error 6"
    Check "DateAdd(""d"", 1, CDate(2958465))", "error 5"
    AssertEqual DateLoopPastTheLastDay(), "error 6 after 3 days", "a For loop of dates past 31 December 9999"

    ' Currency: a 64-bit count of ten-thousandths.
    Check "CCur(""922337203685477.5808"")", "error 6"
    Check "CCur(""-922337203685477.5809"")", "error 6"
    Check "TypeName(CCur(""922337203685477.5807""))", "String Currency"
    Check "TypeName(CCur(""-922337203685477.5808""))", "String Currency"
    Check "CCur(-922337203685477) * CCur(-1000)", "error 6"
    Check "CCur(922337203685477) + CCur(1)", "error 6"
    Check "CCur(1e15)", "error 6"
    Check "CCur(1e300) = 0", "error 6"
    Check "CCur(""12.34567"")", "Currency 12.3457"
    Check "CCur(-1000) * CCur(1000)", "Currency -1000000"

    ' Rounding a number too large to have a fraction gives it back.
    Check "Round(1e308, 15)", "Double 1E+308"
    Check "Round(-1e308, 2)", "Double -1E+308"
    Check "Round(1.5, 400)", "Double 1.5"
    Check "Round(2.5)", "Double 2"
    Check "Round(1.23456, 3)", "Double 1.235"

    ' Formatting: fifteen significant digits, the places beyond are zeros.
    grouped = "100" & Replace(Space(102), " ", ",000")
    Check "FormatNumber(1e308, 2)", "String " & grouped & ".00"
    Check "FormatNumber(-1e308, 0)", "String -" & grouped
    Check "FormatPercent(1e306)", "String " & grouped & ".00%"
    Check "FormatPercent(1e307)", "error 6"
    Check "FormatNumber(1e15, 0)", "String 1,000,000,000,000,000"
    Check "FormatNumber(1234567890123456789, 1)", "String 1,234,567,890,123,460,000.0"
    Check "FormatNumber(1234.5678, 2)", "String 1,234.57"
    Check "FormatCurrency(-1e20)", "String ($100,000,000,000,000,000,000.00)"

    ' Hex literals: sixteen bits are an Integer, thirty-two a Long.
    Check "TypeName(&H80000000)", "String Long"
    Check "&H80000000", "Long -2147483648"
    Check "&H7FFFFFFF", "Long 2147483647"
    Check "&H8000", "Integer -32768"
    Check "&HFFFF", "Integer -1"
    Check "&HFFFF&", "Long 65535"
    Check "&H10000", "Long 65536"
    Check "CLng(""&H80000000"")", "Long -2147483648"
End Sub
