' Nesting deeper than the stack can hold is the engine's error 28, which a
' script can handle; long chains of one operator are no nesting and just work.
Function Twice(x)
    Twice = x * 2
End Function

Function Endless(n)
    Endless = Endless(n + 1)
End Function

' text repeated n times
Function Repeat(text, n)
    Repeat = Replace(Space(n), " ", text)
End Function

Sub ExpectOutOfStack(label)
    AssertEqual Err.Number, 28, label
    AssertEqual Err.Description, "Out of stack space", label & ": its text"
    Err.Clear
    AssertEqual Eval("1 + 1"), 2, label & ": the engine still works afterwards"
End Sub

Sub Main()
    On Error Resume Next
    Dim x
    x = Eval(Repeat("(", 20000) & "1" & Repeat(")", 20000))
    ExpectOutOfStack "20,000 nested parentheses"
    x = Eval(Repeat("Twice(", 20000) & "1" & Repeat(")", 20000))
    ExpectOutOfStack "20,000 nested calls"
    x = Eval(Repeat("Not ", 100000) & "True")
    ExpectOutOfStack "100,000 Not"
    x = Eval(Repeat("-", 100000) & "1")
    ExpectOutOfStack "100,000 signs"
    Execute Repeat("If True Then" & vbCrLf, 20000) & "x = 1" & vbCrLf & Repeat("End If" & vbCrLf, 20000)
    ExpectOutOfStack "20,000 nested If blocks"
    x = Endless(0)
    ExpectOutOfStack "endless recursion"
    On Error GoTo 0

    ' Shallow nesting is no problem.
    AssertEqual Eval(Repeat("(", 200) & "7" & Repeat(")", 200)), 7, "200 nested parentheses"
    AssertEqual Eval(Repeat("Twice(", 20) & "1" & Repeat(")", 20)), 1048576, "20 nested calls"

    ' Flat chains of one operator, however long.
    AssertEqual Eval("0" & Repeat(" + 1", 200000)), 200000, "a 200,000-term sum"
    AssertEqual Eval("2" & Repeat(" ^ 1", 50000)), CDbl(2), "50,000 powers"
    AssertEqual Eval("100000" & Repeat(" - 1", 100000)), 0, "100,000 differences"
    AssertEqual Eval("True" & Repeat(" And True", 100000)), True, "100,000 Ands"
    AssertEqual Eval("1" & Repeat(" * 1", 100000)), 1, "100,000 products"
    Execute "x = 0" & Repeat(" _" & vbCrLf & "+ 1", 50000)
    AssertEqual x, 50000, "50,000 line continuations"
    ' The operators still apply left to right.
    AssertEqual Eval("10 - 3 - 2"), 5, "subtraction is left-associative"
    AssertEqual Eval("2 ^ 3 ^ 2"), CDbl(64), "powers are left-associative"
    AssertEqual Eval("1 + 2 * 3 - 4 / 2"), CDbl(5), "precedence across a chain"
End Sub
