<%@ Language="VBScript" %>
<% Option Explicit
Dim rs : Set rs = GetOrders() %>
<html>
<head>
<title>Orders - <%= Session("Shop") %></title>
</head>
<body bgcolor="#FFFFFF">
<h2 id="heading">Open orders</h2>
<p id="target">Orders that wait for the warehouse are listed here.</p>
<table id="grid" border="1" cellpadding="2">
<tr id="static"><th>Number</th><th>Client</th></tr>
<% Do While Not rs.EOF %>
<tr><td><%= rs("Number") %></td><td><%= Server.HTMLEncode(rs("Client")) %></td></tr>
<% rs.MoveNext : Loop %>
</table>
<p>Printed <%= Now() %></p>
</body>
</html>
