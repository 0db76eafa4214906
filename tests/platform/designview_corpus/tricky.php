<?php require 'rows.php'; ?>
<!DOCTYPE html>
<html>
<head>
  <meta charset="utf-8">
  <title>Rows of <?= $name ?></title>
</head>
<body>
  <h2 id="heading">Report</h2>
  <p id="target">Some text about the rows below.</p>
  <table id="grid" border=1>
    <tr id="static"><td>first</td><td>fixed row</td></tr>
    <?php foreach ($rows as $r): ?><tr><td><?= $r ?></td></tr><?php endforeach; ?>
  </table>
  <p><a title='<?= "a>b" ?>' href="next.php">next page</a></p>
</body></html>
