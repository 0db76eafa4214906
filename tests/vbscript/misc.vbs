' Random numbers, nested arrays, default functions, deep recursion.
Class Greeter
    Public Default Function Greet(name)
        Greet = "Hello " & name
    End Function
    Public Property Get Shout()
        Shout = "quiet"
        If True Then Exit Property
        Shout = "LOUD"
    End Property
    Public Function Self()
        Set Self = Me
    End Function
End Class

Function Deep(n)
    Deep = Deep(n + 1)
End Function

Sub Main()
    Constants
    Dim r, i, ok
    ok = True
    For i = 1 To 1000
        r = Rnd
        If r < 0 Or r >= 1 Then ok = False
    Next
    AssertEqual ok, True, "Rnd stays in [0, 1)"
    AssertEqual TypeName(Rnd), "Single", "Rnd gives Single"
    Dim a, b
    Rnd -1
    Randomize 42
    a = Rnd & "," & Rnd
    Rnd -1
    Randomize 42
    b = Rnd & "," & Rnd
    AssertEqual a, b, "Rnd -1 then Randomize repeats the sequence"
    AssertEqual Rnd(0), Rnd(0), "Rnd(0) repeats the last number"

    Dim nested
    nested = Array(Array(1, 2), Array(3, 4))
    AssertEqual nested(1)(0), 3, "an array inside an array"
    AssertEqual UBound(nested(0)), 1, "UBound of an inner array"

    Dim g
    Set g = New Greeter
    AssertEqual g("Ann"), "Hello Ann", "a default function"
    AssertEqual g.Shout, "quiet", "Exit Property"
    AssertEqual g.Self() Is g, True, "Me"

    On Error Resume Next
    r = Deep(1)
    AssertEqual Err.Number, 28, "endless recursion runs out of stack space"
    Err.Clear
    Dim m
    ReDim m(2, 2)
    ReDim Preserve m(3, 2)
    AssertEqual Err.Number, 9, "ReDim Preserve may change only the last dimension"
End Sub

Const Limit = 10
Sub Constants()
    Const Local = "fixed"
    AssertEqual Limit + 1, 11, "a global constant"
    AssertEqual Local, "fixed", "a local constant"
    On Error Resume Next
    Limit = 5
    AssertEqual Err.Number, 501, "assigning to a constant"
    Err.Clear
    Local = "other"
    AssertEqual Err.Number, 501, "assigning to a local constant"
    Err.Clear
    AssertEqual Limit, 10, "the constant kept its value"
    Bump Limit
    AssertEqual Limit, 10, "a constant passed by reference stays"
End Sub
Sub Bump(n)
    n = n + 1
End Sub
