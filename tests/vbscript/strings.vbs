' String functions and their edge cases.
Sub Main()
    Growing
    AssertEqual Len("hello"), 5, "Len"
    AssertEqual TypeName(Len("")), "Long", "Len gives Long"
    AssertEqual IsNull(Len(Null)), True, "Len(Null)"
    AssertEqual Left("hello", 2), "he", "Left"
    AssertEqual Left("hi", 10), "hi", "Left past the end"
    AssertEqual Right("hello", 3), "llo", "Right"
    AssertEqual Mid("hello", 2), "ello", "Mid to the end"
    AssertEqual Mid("hello", 2, 2), "el", "Mid with length"
    AssertEqual Mid("hello", 10), "", "Mid past the end"
    AssertEqual Mid("hello", 4, 10), "lo", "Mid length past the end"
    AssertEqual InStr("hello", "l"), 3, "InStr"
    AssertEqual InStr("hello", "z"), 0, "InStr not found"
    AssertEqual InStr(4, "hello", "l"), 4, "InStr with start"
    AssertEqual InStr(1, "HELLO", "ell", vbTextCompare), 2, "InStr text compare needs the start"
    AssertEqual InStr(1, "HELLO", "ell", vbBinaryCompare), 0, "InStr binary compare"
    AssertEqual InStr("abc", ""), 1, "InStr of empty text"
    AssertEqual InStr(10, "abc", "a"), 0, "InStr start past the end"
    AssertEqual InStrRev("hello", "l"), 4, "InStrRev"
    AssertEqual InStrRev("hello", "l", 3), 3, "InStrRev with start"
    AssertEqual Replace("a-b-c", "-", "+"), "a+b+c", "Replace"
    AssertEqual Replace("a-b-c", "-", "+", 1, 1), "a+b-c", "Replace with count"
    AssertEqual Replace("a-b-c", "-", "+", 3), "b+c", "Replace with start drops the text before it"
    AssertEqual Replace("aAa", "a", "x", 1, -1, vbTextCompare), "xxx", "Replace text compare"
    Dim parts
    parts = Split("a,b,c,d", ",", 2)
    AssertEqual UBound(parts), 1, "Split with a limit"
    AssertEqual parts(1), "b,c,d", "the last part holds the rest"
    parts = Split("a b  c")
    AssertEqual UBound(parts), 3, "Split on blanks keeps empty parts"
    parts = Split("")
    AssertEqual UBound(parts), -1, "Split of empty text"
    parts = Split("aXbxc", "x", -1, vbTextCompare)
    AssertEqual Join(parts, "|"), "a|b|c", "Split text compare"
    AssertEqual Join(Array(1, 2, 3)), "1 2 3", "Join with the default blank"
    AssertEqual UCase("MiXed"), "MIXED", "UCase"
    AssertEqual LCase("MiXed"), "mixed", "LCase"
    AssertEqual Trim("  x  "), "x", "Trim"
    AssertEqual LTrim("  x  "), "x  ", "LTrim"
    AssertEqual RTrim("  x  "), "  x", "RTrim"
    AssertEqual Space(3), "   ", "Space"
    AssertEqual String(3, "ab"), "aaa", "String takes the first character"
    AssertEqual String(2, 65), "AA", "String with a character code"
    AssertEqual StrComp("a", "B"), 1, "StrComp binary"
    AssertEqual StrComp("a", "B", vbTextCompare), -1, "StrComp text"
    AssertEqual StrComp("x", "x"), 0, "StrComp equal"
    AssertEqual StrReverse("abc"), "cba", "StrReverse"
    AssertEqual Chr(65), "A", "Chr"
    AssertEqual Asc("A"), 65, "Asc"
    AssertEqual ChrW(8364), "€", "ChrW"
    AssertEqual AscW("€"), 8364, "AscW"
    AssertEqual Chr(128), "€", "Chr uses the Windows code page"
    AssertEqual "say ""hi""", "say " & Chr(34) & "hi" & Chr(34), "doubled quotes"
    Dim f
    f = Filter(Array("apple", "banana", "cherry"), "an")
    AssertEqual Join(f, ","), "banana", "Filter"
    AssertEqual FormatNumber(1234.567), "1,234.57", "FormatNumber"
    AssertEqual FormatNumber(1234.5, 0), "1,235", "FormatNumber without decimals"
    AssertEqual FormatNumber(-0.5, 1, 0), "-.5", "FormatNumber without the leading zero"
    AssertEqual FormatPercent(0.256), "25.60%", "FormatPercent"
    AssertEqual Escape("a b&c/ä€"), "a%20b%26c/%E4%u20AC", "Escape"
    AssertEqual Unescape("a%20b%26c/%E4%u20AC"), "a b&c/ä€", "Unescape"
    On Error Resume Next
    Dim x
    x = Mid("abc", 0)
    AssertEqual Err.Number, 5, "Mid start 0 is an invalid argument"
    Err.Clear
    x = Left("abc", -1)
    AssertEqual Err.Number, 5, "negative length"
    Err.Clear
    x = Asc("")
    AssertEqual Err.Number, 5, "Asc of empty text"
End Sub

Sub Growing()
    Dim s, t, i
    s = ""
    For i = 1 To 3
        s = s + "ab"
        s = s & i
    Next
    AssertEqual s, "ab1ab2ab3", "a string grown with + and &"
    t = s
    s = s & "!"
    AssertEqual t, "ab1ab2ab3", "growing one variable leaves a copy alone"
    s = "5"
    s = s + 1
    AssertEqual s, CDbl(6), "a numeric string plus a number still adds"
    s = "x"
    s = s & s & s
    AssertEqual s, "xxx", "appending the variable to itself"
End Sub
