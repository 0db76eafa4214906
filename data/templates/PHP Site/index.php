<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>My PHP Site</title>
</head>
<body>
<h1><?php echo "Hello from PHP"; ?></h1>
<p>Today is <?php echo date("l, j F Y"); ?>.</p>
</body>
</html>
