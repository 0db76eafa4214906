' The scripting run time's Dictionary and file-system object.
Sub Main()
    Dim d
    Set d = CreateObject("Scripting.Dictionary")
    d.Add "one", 1
    d.Add "two", 2
    d("three") = 3
    AssertEqual d.Count, 3, "Count"
    AssertEqual d("two"), 2, "reading by key"
    AssertEqual d.Item("one"), 1, "Item"
    AssertEqual d.Exists("one"), True, "Exists"
    AssertEqual d.Exists("ONE"), False, "keys compare exactly"
    AssertEqual Join(d.Keys, ","), "one,two,three", "Keys keep their order"
    AssertEqual Join(d.Items, ","), "1,2,3", "Items"
    Dim k, s
    For Each k In d
        s = s & k
    Next
    AssertEqual s, "onetwothree", "For Each walks the keys"
    AssertEqual IsEmpty(d("missing")), True, "reading a missing key gives Empty"
    AssertEqual d.Exists("missing"), True, "and adds it"
    d.Remove "missing"
    AssertEqual d.Count, 3, "Remove"
    d.Key("one") = "uno"
    AssertEqual d("uno"), 1, "renaming a key"
    On Error Resume Next
    d.Add "two", 22
    AssertEqual Err.Number, 457, "adding a key twice"
    Err.Clear
    d.Remove "nothing here"
    AssertEqual Err.Number, 32811, "removing a missing key"
    Err.Clear
    On Error GoTo 0
    d.RemoveAll
    AssertEqual d.Count, 0, "RemoveAll"
    Dim t
    Set t = CreateObject("Scripting.Dictionary")
    t.CompareMode = vbTextCompare
    t("Key") = 1
    AssertEqual t.Exists("KEY"), True, "text compare mode"
    d(1) = "number"
    AssertEqual d.Exists("1"), False, "a number key differs from a text key"

    Dim fso, folder, path, f, text
    Set fso = CreateObject("Scripting.FileSystemObject")
    folder = fso.GetAbsolutePathName("fso_" & fso.GetTempName())
    fso.CreateFolder folder
    AssertEqual fso.FolderExists(folder), True, "CreateFolder"
    path = fso.BuildPath(folder, "notes.txt")
    AssertEqual fso.FileExists(path), False, "no file yet"
    Set f = fso.CreateTextFile(path, True)
    f.WriteLine "first"
    f.Write "second"
    f.Close
    AssertEqual fso.FileExists(path), True, "CreateTextFile"
    Set f = fso.OpenTextFile(path, 8)
    f.WriteLine ""
    f.WriteLine "third"
    f.Close
    Set f = fso.OpenTextFile(path)
    AssertEqual f.ReadLine, "first", "ReadLine"
    AssertEqual f.AtEndOfStream, False, "not at the end"
    AssertEqual f.ReadLine, "second", "the appended line"
    AssertEqual f.ReadLine, "third", "last line"
    AssertEqual f.AtEndOfStream, True, "at the end"
    f.Close
    Set f = fso.OpenTextFile(path, 1)
    text = f.ReadAll
    f.Close
    AssertEqual text, "first" & vbCrLf & "second" & vbCrLf & "third" & vbCrLf, "ReadAll"
    AssertEqual fso.GetFileName(path), "notes.txt", "GetFileName"
    AssertEqual fso.GetExtensionName(path), "txt", "GetExtensionName"
    AssertEqual fso.GetBaseName(path), "notes", "GetBaseName"
    AssertEqual fso.GetFileName("C:\dir\file.vbs"), "file.vbs", "GetFileName with backslashes"
    Dim file
    Set file = fso.GetFile(path)
    AssertEqual file.Name, "notes.txt", "File.Name"
    AssertEqual file.Size, 22, "File.Size"
    Dim count, item
    For Each item In fso.GetFolder(folder).Files
        count = count + 1
    Next
    AssertEqual count, 1, "For Each over Folder.Files"
    On Error Resume Next
    Set f = fso.OpenTextFile(fso.BuildPath(folder, "absent.txt"))
    AssertEqual Err.Number, 53, "opening a missing file"
    Err.Clear
    On Error GoTo 0
    AssertEqual fso.FolderExists(fso.GetSpecialFolder(2).Path), True, "the temporary folder"
    AssertEqual fso.FileExists("C:" & Replace(path, "/", "\")), True, "a path written with a drive and backslashes"
    fso.DeleteFile path
    AssertEqual fso.FileExists(path), False, "DeleteFile"
    fso.DeleteFolder folder
    AssertEqual fso.FolderExists(folder), False, "DeleteFolder"
End Sub
