' Inserts the date and time at the caret.
Sub Main()
    ExecInsertCode CStr(Now())
End Sub
