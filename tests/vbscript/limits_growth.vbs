' Built-ins that build large strings, arrays and collections stop at the
' engine's limits with the error for it: a string longer than 64 Mi
' characters is error 14 "Out of string space", an array of more than 16 Mi
' elements, a match collection of more than 1 Mi matches or a run taking more
' than 1 GiB beyond what the program held when it began is error 7 "Out of
' memory". Each case keeps its large values in its own procedure, so they are
' gone when it returns.

Function Outcome()
    Outcome = Err.Number
    Err.Clear
End Function

Function ReplaceGrowing()
    On Error Resume Next
    Dim s
    s = Replace(String(65536, "a"), "a", String(65536, "b"))
    ReplaceGrowing = Outcome()
End Function

Function JoinGrowing()
    On Error Resume Next
    Dim a(65535), s
    s = Join(a, String(65536, "x"))
    JoinGrowing = Outcome()
End Function

Function SplitIntoTooManyParts()
    On Error Resume Next
    Dim p
    p = Split(String(67108864, ","), ",")
    SplitIntoTooManyParts = Outcome()
End Function

Function CopyingLargeArrays()
    On Error Resume Next
    Dim a, b(40), i
    ReDim a(16777215)
    For i = 0 To 40
        b(i) = a
        b(i)(0) = i ' each change copies the array
        If Err.Number <> 0 Then Exit For
    Next
    CopyingLargeArrays = Outcome()
End Function

Function EscapeGrowing()
    On Error Resume Next
    Dim s
    s = Escape(String(67108864, "%"))
    EscapeGrowing = Outcome()
End Function

Function RegExpReplaceGrowing()
    On Error Resume Next
    Dim re, s
    Set re = New RegExp
    re.Global = True
    re.Pattern = "a"
    s = re.Replace(String(10000000, "a"), String(1000, "b"))
    RegExpReplaceGrowing = Outcome()
End Function

Function RegExpExecuteTooManyMatches()
    On Error Resume Next
    Dim re, m
    Set re = New RegExp
    re.Global = True
    re.Pattern = "a"
    Set m = re.Execute(String(10000000, "a"))
    RegExpExecuteTooManyMatches = Outcome()
End Function

Function ConcatenatingThreeWays()
    On Error Resume Next
    Dim s, i
    s = "abc"
    For i = 1 To 40
        s = s & s & s
        If Err.Number <> 0 Then Exit For
    Next
    ConcatenatingThreeWays = Outcome()
End Function

Function ConcatenatingInAnExpression()
    On Error Resume Next
    Dim s, t, i
    s = String(30000000, "x")
    t = s & s & s
    ConcatenatingInAnExpression = Outcome()
End Function

Function KeepingManyLargeStrings()
    On Error Resume Next
    Dim a(100), i
    For i = 0 To 100
        a(i) = Space(60000000)
        If Err.Number <> 0 Then Exit For
    Next
    KeepingManyLargeStrings = Outcome()
End Function

Function ArrayPastTheLimit()
    On Error Resume Next
    Dim a
    ReDim a(16777216)
    ArrayPastTheLimit = Outcome()
End Function

Sub Main()
    AssertEqual ReplaceGrowing(), 14, "Replace to 4 Gi characters"
    AssertEqual JoinGrowing(), 14, "Join to 4 Gi characters"
    AssertEqual SplitIntoTooManyParts(), 7, "Split into 64 Mi parts"
    AssertEqual CopyingLargeArrays(), 7, "forty copies of a 16 Mi element array"
    AssertEqual EscapeGrowing(), 14, "Escape to 192 Mi characters"
    AssertEqual RegExpReplaceGrowing(), 14, "a regular-expression Replace of 10 M matches"
    AssertEqual RegExpExecuteTooManyMatches(), 7, "a regular-expression Execute of 10 M matches"
    AssertEqual ConcatenatingThreeWays(), 14, "repeated three-way concatenation"
    AssertEqual ConcatenatingInAnExpression(), 14, "a concatenation past the limit"
    AssertEqual KeepingManyLargeStrings(), 7, "a hundred strings of 60 M characters"
    AssertEqual ArrayPastTheLimit(), 7, "ReDim past 16 Mi elements"

    ' At the limits themselves all is well.
    Dim s, a, p
    s = String(67108864, "y")
    AssertEqual Len(s), 67108864, "a string of 64 Mi characters"
    s = Empty
    ReDim a(16777215)
    AssertEqual UBound(a), 16777215, "an array of 16 Mi elements"
    a = Empty
    p = Split(String(999999, ","), ",")
    AssertEqual UBound(p), 999999, "Split into a million parts"
    AssertEqual Len(Join(p, "ab")), 1999998, "Join of a million parts"
    AssertEqual Len(Replace(String(100000, "a"), "a", "bcd")), 300000, "Replace"
End Sub
