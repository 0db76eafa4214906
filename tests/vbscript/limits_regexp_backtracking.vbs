' A pattern that backtracks without end on its text makes the regular
' expression library give up its search. The script then gets error 28 "Out
' of stack space" from Test, Execute or Replace, never an answer of "no
' match" that is not true.

Dim re

Function Outcome(member, text)
    Dim v
    On Error Resume Next
    Select Case member
        Case "Test": v = re.Test(text)
        Case "Execute": v = re.Execute(text).Count
        Case "Replace": v = re.Replace(text, "-")
    End Select
    If Err.Number <> 0 Then
        Outcome = "error " & Err.Number & " " & Err.Description
    Else
        Outcome = CStr(v)
    End If
End Function

Sub Main()
    Dim member, hopeless
    Set re = New RegExp
    re.Pattern = "^(\w+\s?)*$|Z"
    hopeless = String(40, "a") & "!Z"
    For Each member In Array("Test", "Execute", "Replace")
        re.Global = False
        AssertEqual Outcome(member, hopeless), "error 28 Out of stack space", member & " gives up"
        re.Global = True
        AssertEqual Outcome(member, hopeless), "error 28 Out of stack space", member & " gives up, all matches"
    Next

    ' A short text the search can finish: the answer is there.
    re.Global = False
    AssertEqual Outcome("Test", String(10, "a") & "!Z"), "True", "Test of a short text"
    AssertEqual Outcome("Execute", String(10, "a") & "!Z"), "1", "Execute of a short text"
    AssertEqual Outcome("Replace", String(10, "a") & "!Z"), String(10, "a") & "!-", "Replace of a short text"
    ' Matches found before the search gives up are no answer either; the
    ' first match alone is.
    re.Pattern = "Z|(\w+\s?)*;"
    re.Global = True
    AssertEqual Outcome("Execute", "Z" & String(40, "a")), "error 28 Out of stack space", "a match, then none"
    AssertEqual Outcome("Replace", "Z" & String(40, "a")), "error 28 Out of stack space", "a replacement, then none"
    re.Global = False
    AssertEqual Outcome("Execute", "Z" & String(40, "a")), "1", "the first match alone"
    AssertEqual Outcome("Replace", "Z" & String(40, "a")), "-" & String(40, "a"), "the first replacement alone"
    ' A plain miss is still a miss.
    re.Pattern = "^a+$"
    AssertEqual Outcome("Test", String(40, "a") & "!"), "False", "a plain miss"
End Sub
