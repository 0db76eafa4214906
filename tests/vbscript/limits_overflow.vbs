' Sizes and dates past the engine's limits are errors a script can handle,
' never a crash.
Sub ExpectError(number, label)
    AssertEqual Err.Number, number, label
    Err.Clear
End Sub

Sub Main()
    On Error Resume Next
    Dim a, b(), d
    ReDim a(2147483647)
    ExpectError 7, "ReDim to the largest Long is out of memory"
    AssertEqual IsArray(a), False, "the variable keeps its value"
    ReDim a(3000000000)
    ExpectError 6, "a bound past the Long range overflows"
    ReDim a(100000, 100000)
    ExpectError 7, "ten billion elements are out of memory"
    ReDim b(2)
    b(2) = "kept"
    ReDim Preserve b(2147483647)
    ExpectError 7, "ReDim Preserve to the largest Long"
    AssertEqual b(2), "kept", "the array keeps its elements"

    d = DateSerial(2147483647, 1, 1)
    ExpectError 5, "DateSerial of the largest year"
    d = DateSerial(-2147483647, 1, 1)
    ExpectError 5, "DateSerial of the smallest year"
    d = DateSerial(2026, 2147483647, 1)
    ExpectError 5, "DateSerial of the largest month"
    d = DateSerial(2026, 1, 2147483647)
    ExpectError 5, "DateSerial of the largest day"
    d = DateSerial(10000, 1, 1)
    ExpectError 5, "DateSerial past the year 9999"
    d = DateAdd("yyyy", 2147483647, Now)
    ExpectError 5, "DateAdd of the largest count of years"
    d = DateAdd("q", 1e9, Now)
    ExpectError 5, "DateAdd of a billion quarters"
    d = DateAdd("m", -2147483647, Now)
    ExpectError 5, "DateAdd of the smallest count of months"
    d = DateAdd("d", 1e300, Now)
    ExpectError 5, "DateAdd of too many days"
    d = DateAdd("s", 1e300, Now)
    ExpectError 5, "DateAdd of too many seconds"
    d = Year(1e300)
    ExpectError 6, "Year of a number no date can hold"
    On Error GoTo 0

    AssertEqual CStr(DateSerial(9999, 12, 31)), "12/31/9999", "the last date"
    AssertEqual CStr(DateSerial(100, 1, 1)), "1/1/100", "the first date"
    AssertEqual CStr(DateAdd("yyyy", -1, DateSerial(2026, 1, 1))), "1/1/2025", "DateAdd back a year"
    AssertEqual CStr(DateAdd("q", 4, DateSerial(2026, 1, 1))), "1/1/2027", "DateAdd four quarters"
    ReDim a(1000)
    AssertEqual UBound(a), 1000, "an ordinary ReDim"
End Sub
