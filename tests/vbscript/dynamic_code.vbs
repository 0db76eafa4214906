' Execute, ExecuteGlobal and Eval.
Dim shared

Sub Main()
    Dim local
    local = 5
    AssertEqual Eval("local * 2"), 10, "Eval sees local variables"
    AssertEqual Eval("1 + 2 = 3"), True, "Eval of a comparison"
    Execute "local = local + 1"
    AssertEqual local, 6, "Execute runs in the current scope"
    ExecuteGlobal "Function Added(x) : Added = x * 3 : End Function"
    AssertEqual Added(2), 6, "ExecuteGlobal defines procedures"
    ExecuteGlobal "shared = ""set globally"""
    AssertEqual shared, "set globally", "ExecuteGlobal sets globals"
    On Error Resume Next
    Execute "x = "
    AssertEqual Err.Number, 1023, "a syntax error in Execute is a run-time error"
End Sub
