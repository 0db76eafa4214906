' Classes: fields, properties, methods, events of creation and release, With.
Dim log

Class Counter
    Private m_count
    Public Name

    Private Sub Class_Initialize()
        m_count = 0
        log = log & "init;"
    End Sub

    Private Sub Class_Terminate()
        log = log & "term " & Name & ";"
    End Sub

    Public Property Get Count()
        Count = m_count
    End Property

    Public Property Let Count(value)
        If value < 0 Then Err.Raise 5
        m_count = value
    End Property

    Public Function Increment(by)
        m_count = m_count + by
        Set Increment = Me
    End Function

    Public Sub Reset()
        Count = 0
    End Sub
End Class

Class Bag
    Private m_items
    Private Sub Class_Initialize()
        Set m_items = CreateObject("Scripting.Dictionary")
    End Sub
    Public Default Property Get Item(key)
        Item = m_items(key)
    End Property
    Public Property Let Item(key, value)
        m_items(key) = value
    End Property
    Public Property Get Size()
        Size = m_items.Count
    End Property
End Class

Class Holder
    Private m_target
    Public Property Set Target(obj)
        Set m_target = obj
    End Property
    Public Property Get Target()
        Set Target = m_target
    End Property
    Public list(2)
End Class

Sub Main()
    LongChain
    Dim c
    Set c = New Counter
    AssertEqual log, "init;", "Class_Initialize runs at New"
    c.Name = "first"
    AssertEqual c.Count, 0, "Property Get"
    c.Count = 5
    AssertEqual c.Count, 5, "Property Let"
    c.Increment(2).Increment 3
    AssertEqual c.Count, 10, "methods returning Me chain"
    c.Reset
    AssertEqual c.Count, 0, "a method using its own property"
    AssertEqual TypeName(c), "Counter", "TypeName of an instance"
    On Error Resume Next
    c.Count = -1
    AssertEqual Err.Number, 5, "an error raised in a property"
    Err.Clear
    x = c.Missing
    AssertEqual Err.Number, 438, "an unknown member"
    Err.Clear
    x = c.m_count
    AssertEqual Err.Number, 438, "a private field is hidden from outside"
    Err.Clear
    On Error GoTo 0
    Set c = Nothing
    AssertEqual log, "init;term first;", "Class_Terminate runs at the last release"

    Dim b
    Set b = New Bag
    b("a") = 1
    b("b") = 2
    AssertEqual b("b"), 2, "default property with an argument"
    AssertEqual b.Size, 2, "another property"

    Dim h, other
    Set h = New Holder
    Set other = New Bag
    Set h.Target = other
    AssertEqual h.Target Is other, True, "Property Set"
    h.list(1) = "x"
    AssertEqual h.list(1), "x", "an array field"

    With New Counter
        .Name = "with"
        .Count = 7
        AssertEqual .Count, 7, "With on a new object"
    End With
    AssertEqual Right(log, 10), "term with;", "the With object is released after End With"

    Dim c2
    Set c2 = New Counter
    With c2
        .Increment 1
        With .Increment(1)
            .Increment 1
        End With
    End With
    AssertEqual c2.Count, 3, "nested With"
End Sub
Dim x

Class Node
    Public NextNode
End Class

Sub LongChain()
    Dim head, n, i, d, inner
    Set head = Nothing
    For i = 1 To 200000
        Set n = New Node
        Set n.NextNode = head
        Set head = n
    Next
    Set n = Nothing
    Set head = Nothing
    Set d = CreateObject("Scripting.Dictionary")
    Set inner = d
    For i = 1 To 100000
        Set n = CreateObject("Scripting.Dictionary")
        inner.Add "next", n
        Set inner = n
    Next
    Set inner = Nothing
    Set n = Nothing
    Set d = Nothing
    AssertEqual IsObject(d), True, "a long chain of objects is released without running out of stack"
End Sub
