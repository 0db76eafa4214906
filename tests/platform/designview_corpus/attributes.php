<!DOCTYPE html>
<html lang="<?= $lang ?>">
<head><title>Profile</title>
<link rel=stylesheet href='<?php echo $theme; ?>/site.css'>
</head>
<body class='<?= $bodyClass ?>'>
<h2 id="heading" data-id="<?= (int)$user['id'] ?>">Profile of <?= htmlspecialchars($user['name']) ?></h2>
<p id="target" title='Said "<?= $quote ?>"'>The user writes about their days here.</p>
<img src="<?= $avatar ?>" alt='<?php echo "avatar of $name"; ?>'>
<table id="grid">
<tr id="static"><td>Member since</td><td>2019</td></tr>
<tr><td>Mail</td><td><a href="mailto:<?= $user['mail'] ?>">write</a> or call <?= $user['phone'] ?></td></tr>
</table>
<input type="checkbox" name="news" <?php if ($user['news']) echo 'checked'; ?>>
</body>
</html>
