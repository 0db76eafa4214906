' vbsrun-expect: option_explicit.vbs(7, 5) Variable is undefined: 'undeclared'
Option Explicit
Dim declared
declared = 1

Sub Main()
    undeclared = 2
End Sub
