' On Error Resume Next, the Err object and the engine's own error numbers.
Function Divide(a, b)
    Divide = a / b
End Function

Function Guarded()
    On Error Resume Next
    Dim x
    x = 1 / 0
    Guarded = Err.Number
End Function

Sub Main()
    OutOfMemory
    On Error Resume Next
    Dim x, arr(2), o
    x = 1 / 0
    AssertEqual Err.Number, 11, "division by zero"
    AssertEqual Err.Description, "Division by zero", "its text"
    AssertEqual Err.Source, "Microsoft VBScript runtime error", "its source"
    If Err Then x = "Err alone is its number"
    AssertEqual x, "Err alone is its number", "Err's default member"
    Err.Clear
    AssertEqual Err.Number, 0, "Err.Clear"
    AssertEqual Err.Description, "", "Err.Clear empties the text"

    x = arr(5)
    AssertEqual Err.Number, 9, "subscript out of range"
    Err.Clear
    x = o.Name
    AssertEqual Err.Number, 424, "object required"
    Err.Clear
    Set o = CreateObject("Scripting.Dictionary")
    x = o.NoSuchMember
    AssertEqual Err.Number, 438, "no such member"
    Err.Clear
    x = CInt(Null)
    AssertEqual Err.Number, 94, "invalid use of Null"
    Err.Clear
    x = "a" * 2
    AssertEqual Err.Number, 13, "type mismatch"
    Err.Clear
    Set o = CreateObject("Some.Unknown")
    AssertEqual Err.Number, 429, "CreateObject of an unknown class"
    Err.Clear

    ' An error in a procedure without a handler ends that procedure; the caller resumes.
    x = "unchanged"
    x = Divide(1, 0)
    AssertEqual x, "unchanged", "the failing assignment is skipped"
    AssertEqual Err.Number, 11, "the callee's error reaches the caller"
    Err.Clear
    AssertEqual Guarded(), 11, "a handler inside the callee"

    Err.Raise 1000, "MySource", "My text"
    AssertEqual Err.Number, 1000, "Err.Raise number"
    AssertEqual Err.Source, "MySource", "Err.Raise source"
    AssertEqual Err.Description, "My text", "Err.Raise text"
    Err.Clear
    Err.Raise 9
    AssertEqual Err.Description, "Subscript out of range", "Err.Raise with a known number"
    Err.Clear
    Err.Raise vbObjectError + 5
    AssertEqual Err.Number, vbObjectError + 5, "vbObjectError"
    Err.Clear

    ' On Error GoTo 0 lets errors stop the script again.
    On Error GoTo 0
    AssertEqual Err.Number, 0, "On Error GoTo 0 clears Err"
    AssertEqual StillRaises(), 11, "errors raise again after On Error GoTo 0"
End Sub

Function StillRaises()
    On Error Resume Next
    Inner
    StillRaises = Err.Number
End Function

Sub Inner()
    On Error Resume Next
    On Error GoTo 0
    Dim y
    y = 1 / 0
    StillRaises = "not reached"
End Sub

Sub OutOfMemory()
    On Error Resume Next
    Dim s
    s = Space(2000000000)
    AssertEqual Err.Number, 14, "a string too long is an error, not a crash"
    AssertEqual IsEmpty(s), True, "the variable keeps its value"
End Sub
