' Arithmetic, logic, concatenation and comparison as the language defines them.
Sub Main()
    ' Integer arithmetic keeps the narrowest subtype that holds the result.
    AssertEqual TypeName(1 + 2), "Integer", "Integer + Integer"
    AssertEqual TypeName(32767 + 1), "Long", "Integer overflow widens to Long"
    AssertEqual TypeName(2147483647 + 1), "Double", "Long overflow widens to Double"
    AssertEqual 7 / 2, 3.5, "/ divides as Double"
    AssertEqual TypeName(6 / 2), "Double", "/ always gives Double"
    AssertEqual 7 \ 2, 3, "\ divides whole numbers"
    AssertEqual -7 \ 2, -3, "\ truncates toward zero"
    AssertEqual 7 Mod 3, 1, "Mod"
    AssertEqual -7 Mod 3, -1, "Mod keeps the dividend's sign"
    AssertEqual 5.5 \ 2, 3, "\ rounds 5.5 to 6 first (half to even)"
    AssertEqual 4.5 \ 1, 4, "\ rounds 4.5 to 4 (half to even)"
    AssertEqual 6.5 Mod 4, 2, "Mod rounds 6.5 to 6"
    AssertEqual 2 ^ 10, CDbl(1024), "^ is power"
    AssertEqual TypeName(2 ^ 2), "Double", "^ gives Double"
    AssertEqual -2 ^ 2, CDbl(-4), "unary minus binds looser than ^"
    AssertEqual 2 + 3 * 4, 14, "precedence of * over +"
    AssertEqual 10 - 2 - 3, 5, "left to right"

    ' + adds numbers and numeric strings, joins two strings.
    AssertEqual "1" + 2, CDbl(3), "numeric string + number"
    AssertEqual "a" + "b", "ab", "string + string joins"
    AssertEqual 1 & 2, "12", "& joins numbers as text"
    AssertEqual "x" & Null, "x", "& treats Null as empty"
    AssertEqual True + True, -2, "True is -1"
    AssertEqual TypeName(Empty + 1), "Integer", "Empty counts as 0"
    On Error Resume Next
    Dim r
    r = "abc" + 1
    AssertEqual Err.Number, 13, "non-numeric string + number is a type mismatch"
    Err.Clear
    r = 1 / 0
    AssertEqual Err.Number, 11, "division by zero"
    Err.Clear
    r = 5 Mod 0
    AssertEqual Err.Number, 11, "Mod by zero"
    Err.Clear
    On Error GoTo 0

    ' Null propagates through arithmetic and comparisons.
    AssertEqual IsNull(Null + 1), True, "Null + 1"
    AssertEqual IsNull(Null = Null), True, "Null = Null"
    AssertEqual IsNull(-Null), True, "-Null"

    ' Logical operators are bitwise on numbers and never short-circuit.
    AssertEqual Not 0, -1, "Not 0"
    AssertEqual Not 1, -2, "Not 1"
    AssertEqual Not True, False, "Not True"
    AssertEqual 12 And 10, 8, "And is bitwise"
    AssertEqual 12 Or 3, 15, "Or is bitwise"
    AssertEqual 12 Xor 10, 6, "Xor is bitwise"
    AssertEqual True Eqv False, False, "Eqv"
    AssertEqual False Imp False, True, "Imp"
    AssertEqual (Null And False), False, "Null And False"
    AssertEqual IsNull(Null And True), True, "Null And True"
    AssertEqual (Null Or True), True, "Null Or True"
    calls = 0
    If Touch(False) And Touch(True) Then calls = calls + 100
    AssertEqual calls, 2, "And evaluates both sides"

    ' Comparisons.
    AssertEqual 1 < 2, True, "1 < 2"
    AssertEqual "a" < "b", True, "strings compare"
    AssertEqual "B" < "a", True, "string compare is binary"
    AssertEqual 10 = "10", True, "a string literal takes the number's type"
    Dim s, n
    s = "10"
    n = 10
    AssertEqual s = n, False, "a string variable never equals a number variable"
    AssertEqual n < s, True, "a number variable is less than a string variable"
    AssertEqual s = 10, True, "a numeric literal takes the string's type"
    AssertEqual Empty = 0, True, "Empty = 0"
    AssertEqual Empty = "", True, "Empty = empty string"
    AssertEqual 1 = 1.0, True, "Integer = Double"
    AssertEqual #1/2/2020# < #1/3/2020#, True, "dates compare"
    Dim o1, o2
    Set o1 = CreateObject("Scripting.Dictionary")
    Set o2 = o1
    AssertEqual o1 Is o2, True, "Is compares references"
    AssertEqual o1 Is Nothing, False, "Is Nothing"
    AssertEqual Not o1 Is Nothing, True, "Not x Is Nothing"
    AssertEqual &HFF, 255, "hex literal"
    AssertEqual &HFFFF, -1, "&HFFFF is Integer -1"
    AssertEqual &O17, 15, "octal literal"
End Sub

Dim calls
Function Touch(v)
    calls = calls + 1
    Touch = v
End Function
