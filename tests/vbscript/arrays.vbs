' Arrays: fixed and dynamic, several dimensions, ReDim Preserve, Erase.
Sub Main()
    DeepNesting
    Dim a(3)
    AssertEqual UBound(a), 3, "Dim a(3) has four elements"
    AssertEqual LBound(a), 0, "LBound"
    a(0) = "x"
    a(3) = 5
    AssertEqual a(0) & a(3), "x5", "element access"

    Dim m(2, 3)
    AssertEqual UBound(m, 1), 2, "UBound of the first dimension"
    AssertEqual UBound(m, 2), 3, "UBound of the second dimension"
    Dim i, j
    For i = 0 To 2
        For j = 0 To 3
            m(i, j) = i * 10 + j
        Next
    Next
    AssertEqual m(2, 3), 23, "two-dimensional element"
    AssertEqual m(1, 2), 12, "another element"

    Dim d()
    ReDim d(2)
    d(0) = "a" : d(1) = "b" : d(2) = "c"
    ReDim Preserve d(4)
    AssertEqual UBound(d), 4, "ReDim Preserve grows"
    AssertEqual d(2), "c", "ReDim Preserve keeps elements"
    AssertEqual IsEmpty(d(4)), True, "new elements are Empty"
    ReDim Preserve d(1)
    AssertEqual Join(d, ","), "a,b", "ReDim Preserve shrinks"
    ReDim d(1)
    AssertEqual IsEmpty(d(0)), True, "ReDim without Preserve clears"

    Dim g
    ReDim g(1, 2)
    g(1, 2) = "keep"
    ReDim Preserve g(1, 5)
    AssertEqual g(1, 2), "keep", "ReDim Preserve of the last dimension"

    ' Assigning an array copies it.
    Dim src, copy
    src = Array(1, 2, 3)
    copy = src
    copy(0) = 99
    AssertEqual src(0), 1, "arrays are copied on assignment"
    AssertEqual copy(0), 99, "the copy changed"

    Dim total, v
    For Each v In Array(1, 2, 3, 4)
        total = total + v
    Next
    AssertEqual total, 10, "For Each over Array()"

    Dim e
    e = Array()
    AssertEqual UBound(e), -1, "an empty array"

    Erase a
    AssertEqual IsEmpty(a(0)), True, "Erase clears a fixed array"
    AssertEqual UBound(a), 3, "and keeps its size"

    On Error Resume Next
    ReDim a(10)
    AssertEqual Err.Number, 10, "a fixed array cannot be resized"
    Err.Clear
    x = m(3, 0)
    AssertEqual Err.Number, 9, "subscript out of range in two dimensions"
    Err.Clear
    Erase d
    x = UBound(d)
    AssertEqual Err.Number, 9, "Erase frees a dynamic array"
    Err.Clear
End Sub
Dim x

Sub DeepNesting()
    Dim a, i
    a = Array()
    For i = 1 To 100000
        a = Array(a)
    Next
    a = Empty
    AssertEqual IsEmpty(a), True, "deeply nested arrays are freed without running out of stack"
End Sub
