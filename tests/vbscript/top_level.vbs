' Top-level statements run when the code is added; Main runs after them.
Dim order
order = "top;"
Sub Main()
    order = order & "main;"
    AssertEqual order, "top;main;", "top-level code runs before Main"
    AssertEqual QuoteTest(), "say ""hi""", "doubled quotes in a literal"
End Sub
Function QuoteTest()
    QuoteTest = "say ""hi"""
End Function
