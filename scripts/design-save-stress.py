#!/usr/bin/python3
# Words typed in the design view, each saved by File > Save Document's
# accessible action (as a screen reader saves), then the editor ended by
# SIGTERM at a random moment: run after run on a private desktop (Xvfb, the
# session and accessibility buses, openbox), the editor and two busy loops
# pinned to the same two cores. Each run checks that
#   - every word saved while the editor ran is in the file within 10 s,
#   - after SIGTERM the editor ended without a crash (no fatal signal, no
#     crash.log) and every word typed is in the file or its autosave copy.
# Prints one line per run and the counts at the end; exit code 1 when a run
# failed.
#
#   scripts/design-save-stress.py [--runs N] [--words N] [--cores 0,1]
#                                 [--busy N] [--build build] [--keep]
import argparse
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PAGE = ('<!DOCTYPE html>\n<html>\n<head><title>Stress</title></head>\n'
        '<body style="background:#d04080">\n<p class="first">Hello there</p>\n'
        '<P>Second</P>\n</body>\n</html>\n')
CEILING = 60.0


def wait_for(check, ceiling=CEILING, step=0.05):
    end = time.monotonic() + ceiling
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


class Desktop:
    def __init__(self, runtime, cores):
        self.cores = cores
        self.runtime = runtime
        self.children = []
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', '1', '-screen', '0', '1280x800x24', '-nolisten', 'tcp',
                                 '-noreset'], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.children.append(xvfb)
        self.display = ':' + xvfb.stdout.readline().decode().strip()
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=runtime)
        bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.children.append(bus)
        self.bus = bus.stdout.readline().decode().strip()
        wm = subprocess.Popen(['openbox', '--sm-disable'], env=self.env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.children.append(wm)
        if not wait_for(lambda: b'window id' in subprocess.run(['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'],
                                                               env=self.env(), capture_output=True).stdout):
            raise RuntimeError('the window manager did not start')

    def env(self, extra=None):
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM='xcb', DBUS_SESSION_BUS_ADDRESS=self.bus,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', DALVEX_CRASH_BACKTRACE='1')
        env.pop('WAYLAND_DISPLAY', None)
        env.pop('QTWEBENGINE_DISABLE_SANDBOX', None)
        env.update(extra or {})
        return env

    def run(self, arguments, timeout=CEILING):
        try:
            done = subprocess.run(['taskset', '-c', self.cores] + arguments, env=self.env(), capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout.decode(errors='replace') if done.returncode == 0 else None

    def end(self):
        for child in reversed(self.children):
            child.terminate()
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()


def one_run(desktop, build, number, words, keep):
    home = tempfile.mkdtemp(prefix='design-stress-%d-' % number)
    folders = {name: os.path.join(home, name) for name in ('home', 'program', 'config', 'data', 'runtime')}
    for folder in folders.values():
        os.makedirs(folder, mode=0o700)
    page = os.path.join(home, 'page%d.html' % number)
    with open(page, 'w') as file:
        file.write(PAGE)
    env = desktop.env({'HOME': folders['home'], 'DALVEX_HOME': folders['program'],
                       'XDG_CONFIG_HOME': folders['config'], 'XDG_DATA_HOME': folders['data'],
                       'XDG_RUNTIME_DIR': folders['runtime']})
    output = open(os.path.join(home, 'editor.log'), 'wb')
    editor = subprocess.Popen(['taskset', '-c', desktop.cores, os.path.join(build, 'bin', 'Dalvex'), page], env=env,
                              stdout=output, stderr=subprocess.STDOUT)
    tree = ['/usr/bin/python3', os.path.join(build, 'bin', 'accessible_tree.py'), str(editor.pid)]
    problems = []
    typed = []

    def running():
        return editor.poll() is None

    def find(role, name):
        found = desktop.run(tree + ['--find', role, name])
        return [int(n) for n in found.split()] if found else None

    def step(what, done):
        if done is None or done is False:
            problems.append(what + ('' if running() else ' (the editor ended: %s)' % editor.returncode))
            raise StopIteration
        return done

    try:
        step('no window', wait_for(lambda: desktop.run(['xdotool', 'search', '--onlyvisible', '--name',
                                                        re.escape(os.path.basename(page))])))
        box = step('no Design tab', wait_for(lambda: find('page tab', 'Design')))
        desktop.run(['xdotool', 'mousemove', str(box[0] + box[2] // 2), str(box[1] + box[3] // 2), 'click', '1'])
        box = step('no page', wait_for(lambda: find('document web', '')))
        time.sleep(1.0)
        step('no click', desktop.run(['xdotool', 'mousemove', str(box[0] + 40), str(box[1] + 17), 'click', '1',
                                      'key', '--clearmodifiers', 'End']))
        for index in range(words):
            word = 'w%dx%d' % (number, index)
            step('not typed', desktop.run(['xdotool', 'type', '--delay', '40', ' ' + word]))
            typed.append(word)
            time.sleep(random.uniform(0.3, 1.2))
            step('no save', desktop.run(tree + ['--do-any', 'menu item', 'Save Document', 'press']) if running()
                 else None)
            last = index == words - 1
            if not last:
                step('"%s" not in the file 10 s after its save' % word,
                     wait_for(lambda: word in open(page, errors='replace').read(), 10.0))
        time.sleep(random.uniform(0.0, 3.0))
    except StopIteration:
        pass
    if running():
        editor.send_signal(signal.SIGTERM)
    try:
        editor.wait(CEILING)
    except subprocess.TimeoutExpired:
        problems.append('the editor did not end after SIGTERM')
        editor.kill()
        editor.wait()
    output.close()
    if editor.returncode not in (0, None):
        problems.append('ended with %s' % (('signal %d' % -editor.returncode) if editor.returncode < 0
                                            else 'status %d' % editor.returncode))
    crash = os.path.join(folders['program'], 'crash.log')
    if os.path.exists(crash):
        problems.append('crash.log: ' + open(crash, errors='replace').read().strip())
    kept = [page] + glob.glob(page + '*.auto') + glob.glob(os.path.join(os.path.dirname(page), '.*.auto')) \
        + glob.glob(os.path.join(folders['program'], 'temp', 'autosave', '**'), recursive=True)
    texts = [open(path, errors='replace').read() for path in kept if os.path.isfile(path)]
    missing = [word for word in typed if not any(word in text for text in texts)]
    if missing:
        problems.append('in no file and no autosave copy: ' + ', '.join(missing))
    if problems and keep:
        problems.append('kept: ' + home)
    else:
        shutil.rmtree(home, ignore_errors=True)
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=20)
    parser.add_argument('--words', type=int, default=4)
    parser.add_argument('--cores', default='0,1')
    parser.add_argument('--busy', type=int, default=2)
    parser.add_argument('--build', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'build'))
    parser.add_argument('--keep', action='store_true', help='keep the folders of failed runs')
    options = parser.parse_args()
    runtime = tempfile.mkdtemp(prefix='design-stress-desktop-')
    os.chmod(runtime, 0o700)
    busy = [subprocess.Popen(['taskset', '-c', options.cores, 'sh', '-c', 'while :; do :; done'])
            for _ in range(options.busy)]
    desktop = None
    failed = 0
    try:
        desktop = Desktop(runtime, options.cores)
        for number in range(1, options.runs + 1):
            problems = one_run(desktop, os.path.abspath(options.build), number, options.words, options.keep)
            failed += bool(problems)
            print('run %d: %s' % (number, '; '.join(problems) if problems else 'ok'), flush=True)
    finally:
        for loop in busy:
            loop.terminate()
            loop.wait()
        if desktop:
            desktop.end()
        shutil.rmtree(runtime, ignore_errors=True)
    print('%d runs, %d failed' % (options.runs, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
