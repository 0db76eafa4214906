' Procedures, arguments by reference and by value, recursion.
Dim counter

Sub Increment(n)
    n = n + 1
End Sub

Sub IncrementByVal(ByVal n)
    n = n + 1
End Sub

Function Fib(n)
    If n < 2 Then
        Fib = n
    Else
        Fib = Fib(n - 1) + Fib(n - 2)
    End If
End Function

Function Twice(x)
    Twice = Helper(x) * 2
End Function

Function Helper(x)
    Helper = x + 1
End Function

Sub SetBoth(a, b)
    a = "A"
    b = "B"
End Sub

Function NoArgs()
    NoArgs = "called"
End Function

Sub Main()
    Dim v
    v = 1
    Increment v
    AssertEqual v, 2, "ByRef by default"
    IncrementByVal v
    AssertEqual v, 2, "ByVal copies"
    Increment (v)
    AssertEqual v, 2, "extra parentheses pass by value"
    Call Increment(v)
    AssertEqual v, 3, "Call passes by reference"
    Increment v + 0
    AssertEqual v, 3, "an expression is passed by value"
    Dim arr(2)
    arr(1) = 10
    Increment arr(1)
    AssertEqual arr(1), 11, "an array element passes by reference"
    counter = 5
    Increment counter
    AssertEqual counter, 6, "a global passes by reference"
    Dim p, q
    SetBoth p, q
    AssertEqual p & q, "AB", "two ByRef arguments"

    AssertEqual Fib(15), 610, "recursion"
    AssertEqual Twice(4), 10, "procedures call one another"
    AssertEqual NoArgs(), "called", "empty parentheses"
    AssertEqual NoArgs, "called", "no parentheses"
    AssertEqual LaterDefined(), "later", "a procedure defined further down"

    Dim f
    Set f = GetRef("Helper")
    AssertEqual f(1), 2, "GetRef"

    On Error Resume Next
    Helper
    AssertEqual Err.Number, 450, "wrong number of arguments"
    Err.Clear
    NotDefinedAnywhere 1
    AssertEqual Err.Number, 13, "calling an unknown name"
End Sub

Function LaterDefined()
    LaterDefined = "later"
End Function
