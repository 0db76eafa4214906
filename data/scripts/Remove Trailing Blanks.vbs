' Removes the blanks and tabs at the ends of the active document's lines;
' the line ends stay as they are.
Sub Main()
    If Not ExecIfDocument() Then Exit Sub
    Dim re, text
    text = ExecGetText()
    Set re = New RegExp
    re.Global = True
    re.Pattern = "[ \t]+(\r\n|\r|\n)"
    text = re.Replace(text, "$1")
    re.Pattern = "[ \t]+$"
    text = re.Replace(text, "")
    If text <> ExecGetText() Then ExecSetText text
End Sub
