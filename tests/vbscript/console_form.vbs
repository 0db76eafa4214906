Sub Main() 
assertequal "say ""hi""", "say " & Chr(34) & "hi" & Chr(34), "global member in lower case with doubled quotes"
ASSERTEQUAL UCASE("x"), "X", "keywords and names in any case"
End Sub