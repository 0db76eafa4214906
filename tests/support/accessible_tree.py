#!/usr/bin/python3
# The accessible tree of a program, as a screen reader sees it on the
# accessibility bus.
#   accessible_tree.py PID                 one line per object that is showing:
#                                          two blanks of indent per level, then
#                                          "role | name", and for an object with
#                                          text " | " and its first 300 characters
#                                          (line ends as "\\n")
#   accessible_tree.py PID --find ROLE NAME
#                                          "x y width height" on the screen of the
#                                          first showing object with that role and
#                                          name; exit code 1 when there is none
#   accessible_tree.py PID --do ROLE NAME ACTION
#                                          runs the action (its name compared
#                                          without regard to case) of the first
#                                          showing object with that role and name,
#                                          as a screen reader does; exit code 1
#                                          when there is no such object or action
#   accessible_tree.py PID --do-any ROLE NAME ACTION
#                                          the same for the first object with that
#                                          role and name whether it shows or not
#                                          (an item of a closed menu), as a screen
#                                          reader reaches it through the tree
#   ... --do ROLE NAME ACTION WITHIN_ROLE WITHIN_NAME
#                                          (either action) the object looked for
#                                          only below the first showing object with
#                                          the role and name WITHIN_ (a dialog)
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

LIMIT = 4000
warnings.simplefilter("ignore", DeprecationWarning)


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return None
    count = Atspi.Text.get_character_count(text)
    return Atspi.Text.get_text(text, 0, min(count, 300)).replace("\n", "\\n")


def showing_nodes(node, depth, seen, hidden_too=False):
    """Yields (depth, node) for the node and every showing object below it
    (every object below it with hidden_too)."""
    if seen[0] >= LIMIT:
        return
    try:
        if depth > 1 and not hidden_too and not node.get_state_set().contains(Atspi.StateType.SHOWING):
            return
        seen[0] += 1
        yield depth, node
        for index in range(node.get_child_count()):
            child = node.get_child_at_index(index)
            if child is not None:
                yield from showing_nodes(child, depth + 1, seen, hidden_too)
    except GLib.Error:
        return


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(index)
        try:
            if candidate is not None and candidate.get_process_id() == pid:
                return candidate
        except GLib.Error:
            continue
    return None


def first_showing(root, role, name, hidden_too=False):
    for _, node in showing_nodes(root, 0, [0], hidden_too):
        try:
            if node.get_role_name() == role and (node.get_name() or "") == name:
                return node
        except GLib.Error:
            continue
    return None


def do_action(node, wanted):
    """Runs the node's action of that name; False when it has none."""
    action = node.get_action_iface()
    if action is None:
        return False
    names = [Atspi.Action.get_action_name(action, i) for i in range(Atspi.Action.get_n_actions(action))]
    for index, name in enumerate(names):
        if name.lower() == wanted.lower():
            return Atspi.Action.do_action(action, index)
    print("no action", wanted, "among", names, file=sys.stderr)
    return False


def main():
    pid = int(sys.argv[1])
    root = application(pid)
    if root is None:
        return 0 if len(sys.argv) == 2 else 1
    if len(sys.argv) == 5 and sys.argv[2] == "--find":
        node = first_showing(root, sys.argv[3], sys.argv[4])
        if node is None:
            return 1
        try:
            box = node.get_extents(Atspi.CoordType.SCREEN)
        except GLib.Error:
            return 1
        print(box.x, box.y, box.width, box.height)
        return 0
    if len(sys.argv) in (6, 8) and sys.argv[2] in ("--do", "--do-any"):
        if len(sys.argv) == 8:
            root = first_showing(root, sys.argv[6], sys.argv[7])
            if root is None:
                return 1
        node = first_showing(root, sys.argv[3], sys.argv[4], sys.argv[2] == "--do-any")
        try:
            return 0 if node is not None and do_action(node, sys.argv[5]) else 1
        except GLib.Error as error:
            print(error, file=sys.stderr)
            return 1
    for depth, node in showing_nodes(root, 0, [0]):
        try:
            line = "  " * depth + node.get_role_name() + " | " + (node.get_name() or "")
            text = text_of(node)
            print(line if text is None else line + " | " + text)
        except GLib.Error:
            continue
    return 0


sys.exit(main())
