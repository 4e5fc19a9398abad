"""What a screen reader finds in the player over AT-SPI, for the benchmarks
that drive its window:
  accessible.py centre ROLE NAME   the screen position of the middle of the
                                   first control of that role and name
  accessible.py maximum ROLE NAME  the maximum of the first control of that
                                   role and name (a slider's Max)
  accessible.py filters TITLE      the file type filters of the player's file
                                   dialog of that title, one a line"""
import sys

import pyatspi


def player():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tarnwick Audio Player":
            return app
    sys.exit("the player is not on the accessibility bus")


def found(node, wanted):
    for child in node:
        if child is None:
            continue
        if wanted(child):
            yield child
        yield from found(child, wanted)


def control(role, name):
    wanted = next(found(player(), lambda n: n.getRoleName() == role and n.name == name), None)
    if wanted is None:
        sys.exit("no %s named %s" % (role, name))
    return wanted


def centre(role, name):
    box = control(role, name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x + box.width // 2, box.y + box.height // 2)


def maximum(role, name):
    print("%g" % control(role, name).queryValue().maximumValue)


def filters(title):
    dialog = next((w for w in player() if w is not None and w.name == title), None)
    if dialog is None:
        sys.exit("no dialog titled " + title)
    # The file type box is the dialog's last combo box (the first is where it looks).
    box = list(found(dialog, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX))[-1]
    for item in found(box, lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM):
        print(item.name)


if sys.argv[1:2] == ["centre"] and len(sys.argv) == 4:
    centre(sys.argv[2], sys.argv[3])
elif sys.argv[1:2] == ["maximum"] and len(sys.argv) == 4:
    maximum(sys.argv[2], sys.argv[3])
elif sys.argv[1:2] == ["filters"] and len(sys.argv) == 3:
    filters(sys.argv[2])
else:
    sys.exit(__doc__)
