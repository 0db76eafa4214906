<%@ page contentType="text/html; charset=UTF-8" %>
<%@ taglib prefix="c" uri="http://java.sun.com/jsp/jstl/core" %>
<%-- the list of books, from the catalogue bean --%>
<html>
<head><title>Books</title></head>
<body>
<h2 id="heading">Catalogue</h2>
<p id="target">Every book we keep in stock is below.</p>
<table id="grid">
  <tr id="static"><td>Title</td><td>Price</td></tr>
  <% for (Book b : catalogue.getBooks()) { %>
  <tr><td><%= b.getTitle() %></td><td><%= b.getPrice() %></td></tr>
  <% } %>
</table>
<p>Served by <%= request.getServerName() %>.</p>
</body>
</html>
