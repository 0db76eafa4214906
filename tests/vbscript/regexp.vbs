' The built-in RegExp class.
Sub Main()
    Dim re, matches, m, found
    Set re = New RegExp
    re.Pattern = "(\w+)@(\w+)\.com"
    AssertEqual re.Test("mail ann@example.com now"), True, "Test"
    AssertEqual re.Test("no address"), False, "Test without a match"
    re.Global = True
    Set matches = re.Execute("ann@one.com, bob@two.com")
    AssertEqual matches.Count, 2, "Execute finds every match with Global"
    AssertEqual matches(1).Value, "bob@two.com", "Match.Value"
    AssertEqual matches(1).FirstIndex, 13, "Match.FirstIndex counts from 0"
    AssertEqual matches(0).SubMatches(1), "one", "SubMatches"
    For Each m In matches
        found = found & m.SubMatches(0) & ";"
    Next
    AssertEqual found, "ann;bob;", "For Each over matches"
    AssertEqual re.Replace("ann@one.com", "$2:$1"), "one:ann", "Replace with groups"
    re.Pattern = "a"
    re.Global = False
    AssertEqual re.Replace("banana", "o"), "bonana", "Replace the first match only"
    re.Global = True
    AssertEqual re.Replace("banana", "o"), "bonono", "Replace every match"
    re.IgnoreCase = True
    AssertEqual re.Replace("BANANA", "[$&]"), "B[A]N[A]N[A]", "IgnoreCase and $&"
    re.Pattern = "^x"
    re.Multiline = True
    AssertEqual re.Execute("x1" & vbLf & "x2").Count, 2, "Multiline anchors"
    On Error Resume Next
    re.Pattern = "("
    found = re.Test("x")
    AssertEqual Err.Number, 5017, "an invalid pattern"
End Sub
