"""Prints what a screen reader finds in the player's window over AT-SPI, one
control a line: role|name|description|value|state|labelled by (a + between).
With "set NAME VALUE" it first sets the value of the slider NAME, as a
screen reader does."""
import sys

import pyatspi


def player():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tarnwick Audio Player":
            return app
    sys.exit("the player is not on the accessibility bus")


def controls(node):
    for child in node:
        if child is None:
            continue
        if child.getRole() in (pyatspi.ROLE_SLIDER, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LABEL):
            yield child
        yield from controls(child)


def value(node):
    try:
        return "%g" % node.queryValue().currentValue
    except NotImplementedError:
        return ""


def labels(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return "+".join(names)


def line(node):
    checked = "checked" if node.getState().contains(pyatspi.STATE_CHECKED) else ""
    return "|".join([node.getRoleName(), node.name, node.description, value(node), checked, labels(node)])


found = list(controls(player()))
if sys.argv[1:2] == ["set"]:
    slider = next(node for node in found if node.getRole() == pyatspi.ROLE_SLIDER and node.name == sys.argv[2])
    slider.queryValue().currentValue = float(sys.argv[3])
else:
    for node in found:
        print(line(node))
