' "+" joins two strings as "&" does, and stops at the same limit: a result
' longer than 64 Mi characters is error 14 "Out of string space". Each case
' keeps its large values in its own procedure, so they are gone when it
' returns.

Function AddingStringsPastTheLimit(which)
    On Error Resume Next
    Dim a, s
    a = String(67108864, "a")
    Select Case which
        Case 1: s = a + "b"
        Case 2: s = a + a
        Case 3: s = "b" + a
        Case 4: s = (a + "") + "b"
    End Select
    AddingStringsPastTheLimit = Err.Number
    Err.Clear
End Function

Function SumUpToTheLimit()
    Dim s
    s = String(67108863, "y")
    SumUpToTheLimit = Len(s + "z")
End Function

Sub Main()
    AssertEqual AddingStringsPastTheLimit(1), 14, "a 64 Mi character string + one more"
    AssertEqual AddingStringsPastTheLimit(2), 14, "a 64 Mi character string + itself"
    AssertEqual AddingStringsPastTheLimit(3), 14, "one character + a 64 Mi character string"
    AssertEqual AddingStringsPastTheLimit(4), 14, "a chain of sums past the limit"
    AssertEqual SumUpToTheLimit(), 67108864, "a sum up to the limit"
    AssertEqual "ab" + "cd", "abcd", "a short sum"
End Sub
