' vbsrun-timeout: 3000
' UCase and LCase map each character to its own case, one character for one,
' so the text keeps its length; a character whose other case is more than
' one character ("ß", whose capital would be "SS") stays as it is. The work
' is linear: two million such characters take well under the time-out.

Sub Main()
    Dim s, t, d
    ' Characters without a one-character other case keep their place.
    AssertEqual UCase("straße"), "STRAßE", "UCase of a sharp s"
    AssertEqual Len(UCase(ChrW(223))), 1, "the sharp s keeps its length"
    AssertEqual UCase(ChrW(&H149)), ChrW(&H149), "n preceded by an apostrophe"
    AssertEqual UCase(ChrW(&HFB01)), ChrW(&HFB01), "the fi ligature"
    AssertEqual Len(LCase(ChrW(&H130))), 1, "LCase of a dotted capital I keeps its length"
    AssertEqual LCase(ChrW(&H1E9E)), ChrW(223), "the capital sharp s has a small one"
    ' Ordinary letters, in and beyond the first plane.
    AssertEqual UCase("abc Ä é ω"), "ABC Ä É Ω", "UCase"
    AssertEqual LCase("ABC Ä É Ω"), "abc ä é ω", "LCase"
    AssertEqual UCase(ChrW(&HD801) & ChrW(&HDC28)), ChrW(&HD801) & ChrW(&HDC00), "a Deseret letter"
    AssertEqual LCase(ChrW(&HD801) & ChrW(&HDC00)), ChrW(&HD801) & ChrW(&HDC28), "a Deseret capital"
    AssertEqual UCase(ChrW(&HD801)), ChrW(&HD801), "a lone half of a pair"
    AssertEqual IsNull(UCase(Null)), True, "UCase of Null"

    ' Long texts whose full case mapping would grow them.
    s = String(2000000, ChrW(223))
    t = UCase(s)
    AssertEqual Len(t), 2000000, "UCase of two million sharp s"
    AssertEqual t = s, True, "the sharp s are all still there"
    s = String(2000000, ChrW(&H130))
    t = LCase(s)
    AssertEqual Len(t), 2000000, "LCase of two million dotted capital I"
    AssertEqual Len(LCase(String(2000000, ChrW(&H1F80)) & "A")), 2000001, "LCase of two million Greek letters"
    AssertEqual Len(UCase(String(2000000, ChrW(&H1F80)) & "a")), 2000001, "UCase of two million Greek letters"

    ' A dictionary that compares text keys its keys the same way.
    Set d = CreateObject("Scripting.Dictionary")
    d.CompareMode = 1
    d.Add String(1000000, ChrW(&H130)) & "A", 1
    AssertEqual d.Exists(String(1000000, ChrW(&H130)) & "a"), True, "a long text key"
    AssertEqual d.Count, 1, "one key"
End Sub
