' Statement forms: colons, single-line blocks, continuation, literals, parameters.
Dim a: a = Array(1,2)
Private Const PX = 5
Const CA = 1, CB = "x"
Public Function PF(ByVal q, ByRef r)
  r = q * 2
  PF = r + 1
End Function
Sub TakesArray(arr())
  arr(0) = "changed"
End Sub
Sub Main()
  Dim x, y, z, d, k, i, s, b, c, obj
  y = 3
  x = -y
  AssertEqual x, -3, "neg"
  x = Not y
  AssertEqual x, -4, "not"
  Set d = CreateObject("Scripting.Dictionary"): d.Add "k", "v"
  For Each k In d.Keys: s = s & k: Next
  AssertEqual s, "k", "single line for each"
  i = 0
  Do While i < 10: i = i + 1: Loop
  AssertEqual i, 10, "single line do"
  Select Case i: Case 1: y = 1: Case Else: y = 2: End Select
  AssertEqual y, 2, "single line select"
  b = 1: c = 1
  x = b = c
  AssertEqual x, True, "comparison assign"
  x = "a" & vbCrLf & _
      "b"
  AssertEqual Len(x), 4, "continuation"
  AssertEqual 1.5E+3, CDbl(1500), "exp"
  AssertEqual .5, 0.5, "leading dot"
  AssertEqual &HFF&, 255, "hex long"
  x = ((1 + 2) * 3)
  AssertEqual x, 9, "parens"
  :
  AssertEqual PF(2, z), 5, "byval byref fn"
  AssertEqual z, 4, "byref out"
  TakesArray a
  AssertEqual a(0), "changed", "array param"
  AssertEqual PX + CA, 6, "consts"
  If IsObject(d) Then Set obj = d Else obj = d
  AssertEqual TypeName(obj), "Dictionary", "single if set"
  Call d.RemoveAll()
  d.RemoveAll()
  AssertEqual d.Count, 0, "empty parens statement"
  Call Helper
  Helper()
  AssertEqual CStr(Join(Array("a","b"), ", ")), "a, b", "join"
  If d.Count = 0 Then Exit Sub
  AssertEqual 1, 2, "not reached"
End Sub
Sub Helper()
End Sub
