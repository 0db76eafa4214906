Sub Main 
    Dim s
    s = "a"
    s = s & "b" : s = s & "c"
    AssertEqual s, "abc", "CR LF line ends"
End Sub
