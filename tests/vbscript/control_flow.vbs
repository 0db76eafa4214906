' If, loops, Select Case and Exit.
Function Grade(n)
    If n >= 90 Then
        Grade = "A"
    ElseIf n >= 80 Then
        Grade = "B"
    ElseIf n >= 70 Then
        Grade = "C"
    Else
        Grade = "F"
    End If
End Function

Function Classify(v)
    Select Case v
        Case 1, 2, 3
            Classify = "small"
        Case 4 To 9
            Classify = "medium"
        Case Is >= 10
            Classify = "large"
        Case Else
            Classify = "other"
    End Select
End Function

Function ClassifyText(v)
    Select Case LCase(v)
        Case "x", "y"
            ClassifyText = "letter"
        Case "a" To "c"
            ClassifyText = "early"
        Case Else
            ClassifyText = "other"
    End Select
End Function

Sub Main()
    AssertEqual Grade(95), "A", "If"
    AssertEqual Grade(85), "B", "ElseIf"
    AssertEqual Grade(10), "F", "Else"
    Dim r
    If 1 = 1 Then r = "yes" Else r = "no"
    AssertEqual r, "yes", "single-line If"
    If 1 = 2 Then r = "a" : r = r & "b" Else r = "c" : r = r & "d"
    AssertEqual r, "cd", "single-line If with several statements"

    Dim i, total
    total = 0
    For i = 1 To 10
        total = total + i
    Next
    AssertEqual total, 55, "For"
    AssertEqual i, 11, "the counter passes the end"
    total = 0
    For i = 10 To 1 Step -2
        total = total + i
    Next
    AssertEqual total, 30, "For with negative Step"
    total = 0
    For i = 0 To 1 Step 0.25
        total = total + 1
    Next
    AssertEqual total, 5, "For with fractional Step"
    total = 0
    For i = 5 To 1
        total = total + 1
    Next
    AssertEqual total, 0, "For that never runs"
    For i = 1 To 100
        If i = 7 Then Exit For
    Next
    AssertEqual i, 7, "Exit For"

    Dim item, joined
    For Each item In Array("a", "b", "c")
        joined = joined & item
    Next
    AssertEqual joined, "abc", "For Each over an array"

    Dim n
    n = 0
    Do While n < 5
        n = n + 1
    Loop
    AssertEqual n, 5, "Do While"
    Do Until n = 0
        n = n - 1
    Loop
    AssertEqual n, 0, "Do Until"
    Do
        n = n + 1
    Loop While n < 3
    AssertEqual n, 3, "Loop While"
    Do
        n = n + 1
    Loop Until n >= 10
    AssertEqual n, 10, "Loop Until"
    Do
        n = n + 1
        If n = 15 Then Exit Do
    Loop
    AssertEqual n, 15, "Exit Do"
    While n > 0
        n = n - 5
    Wend
    AssertEqual n, 0, "While Wend"

    ' Nested loops: Exit leaves the inner one only.
    Dim outer, inner, count
    For outer = 1 To 3
        For inner = 1 To 3
            If inner = 2 Then Exit For
            count = count + 1
        Next
    Next
    AssertEqual count, 3, "Exit For leaves the inner loop"

    AssertEqual Classify(2), "small", "Case list"
    AssertEqual Classify(7), "medium", "Case range"
    AssertEqual Classify(50), "large", "Case Is"
    AssertEqual ClassifyText("Y"), "letter", "Case of text"
    AssertEqual ClassifyText("b"), "early", "Case range of text"
    AssertEqual ClassifyText("q"), "other", "Case Else of text"
    AssertEqual Classify("12"), "large", "a string compared with a numeric constant takes text order"
    AssertEqual Classify(-1), "other", "Case Else"
    AssertEqual EarlyExit(), "before", "Exit Function"
    Dim a : a = 1 : Dim b : b = 2
    AssertEqual a + b, 3, "colon separates statements"
    AssertEqual 1 + _
                2, 3, "line continuation"
    Rem a comment statement
    AssertEqual a, 1, "after Rem" ' trailing comment
End Sub

Function EarlyExit()
    EarlyExit = "before"
    Exit Function
    EarlyExit = "after"
End Function
