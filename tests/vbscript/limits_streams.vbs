' Text streams are read as the script asks, so an endless device or a large
' file costs only what the script takes.
Sub Main()
    Dim fso, f, s, i, n, path
    Set fso = CreateObject("Scripting.FileSystemObject")

    Set f = fso.OpenTextFile("/dev/zero")
    AssertEqual f.AtEndOfStream, False, "an endless stream has no end"
    s = f.Read(10)
    AssertEqual Len(s), 10, "Read(10) of an endless stream"
    AssertEqual s, String(10, Chr(0)), "its characters"
    f.Close

    ' A file larger than is read at once, with a character of several bytes
    ' on every line, so some fall across the pieces it is read in.
    path = "limits_streams.txt"
    Set f = fso.CreateTextFile(path, True)
    For i = 1 To 200000
        f.WriteLine "line " & i & " " & ChrW(8364) & " end"
    Next
    f.Close
    Set f = fso.OpenTextFile(path)
    n = 0
    Do Until f.AtEndOfStream
        s = f.ReadLine
        n = n + 1
        If s <> "line " & n & " " & ChrW(8364) & " end" Then
            AssertEqual s, "line " & n & " " & ChrW(8364) & " end", "line " & n
            Exit Do
        End If
    Loop
    AssertEqual n, 200000, "every line of a large file, in order"
    AssertEqual f.Line, 200001, "the line count"
    f.Close

    Set f = fso.OpenTextFile(path)
    s = f.ReadLine
    s = f.Read(7)
    AssertEqual s, "line 2 ", "Read after ReadLine"
    s = f.ReadAll
    AssertEqual Left(s, 5), ChrW(8364) & " end", "ReadAll takes the rest"
    AssertEqual Right(s, 19), "line 200000 " & ChrW(8364) & " end" & vbCrLf, "ReadAll reaches the end"
    AssertEqual UBound(Split(s, vbCrLf)), 199999, "ReadAll's lines"
    AssertEqual f.AtEndOfStream, True, "nothing is left"
    f.Close
    fso.DeleteFile path
End Sub
