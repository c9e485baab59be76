"""The object overview beside the work area as a person uses it: text fields drawn on two layers show under
their kind in the tree, a click selects a field and makes its layer the active one, a double click opens its
dialog; nodes of fields off the active layer are grey and Ctrl+click on another layer's field while a field is
selected changes nothing; on the page "Ebenen" a new layer comes and goes again with undo, a rename to another
layer's name is refused, and "Führungslinien bearbeiten" opens the guide-line dialog."""
import re

from desktop import (Scenario, StepFailed, click, drag, extents, find, find_all, gone, key, type_text, wait_until,
                     window, windows)
import desktop
from desktop import BUTTON, answer_questions, main_window, new_layout, page_point, start

TEXT_DIALOG = "Eigenschaften des Textes:"
TREE = "Objekte der Seite"
ITEM = ["tree item", "list item", "table cell"]


def page(s, caption):
    tab = find(main_window(s), "page tab", caption)
    click(tab)
    # The row of tabs is named after its current tab.
    wait_until(lambda: tab.getState().contains(desktop.pyatspi.STATE_SELECTED) or desktop.name(tab.parent) == caption,
               "the page %r shown" % caption)


def layer_button(s, hint):
    return find(main_window(s), BUTTON, hint)


def layer_rows(s):
    """The names of the layer rows, top layer first, and the active one."""
    names, active = [], None
    for l in find_all(main_window(s), "label", re.compile("^Ebene ")):
        n = desktop.name(l)[len("Ebene "):]
        names.append((extents(l)[1], n))
        if l.description == "aktive Ebene":
            active = n
    return [n for _, n in sorted(names)], active


def draw_text(s, text, mm_x, mm_y):
    """A text field of 30 x 10 mm drawn with the mouse on the label, its text typed into its dialog."""
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, mm_x, mm_y), *page_point(s, mm_x + 30, mm_y + 10))
    d = window(s.program, TEXT_DIALOG)
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    type_text(text)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, TEXT_DIALOG)


def fields_on_two_layers(s):
    page(s, "Ebenen")
    names, active = layer_rows(s)
    if len(names) != 1:
        raise StepFailed("a new page shows %r as its layers" % names)
    first = active
    draw_text(s, "Alpha", 5, 5)
    click(layer_button(s, "Neue Ebene hinzufügen"))
    names, active = wait_until(lambda: (lambda r: r if len(r[0]) == 2 else None)(layer_rows(s)), "a second layer")
    if active == first or active not in names:
        raise StepFailed("the new layer is not the active one: %r, active %r" % (names, active))
    s.layers = (first, active)
    draw_text(s, "Beta", 30, 22)
    desktop.screenshot("two-layers")


def node(s, caption):
    return find(find(main_window(s), None, TREE), ITEM, caption)


def tree_shows_the_kind(s):
    page(s, "Objektübersicht")
    tree = find(main_window(s), None, TREE)
    items = [desktop.name(i) for i in find_all(tree, ITEM)]
    for want in ("Texte", "Alpha", "Beta"):
        if want not in items:
            raise StepFailed("the tree shows %r, not %r" % (items, want))
    if items.index("Texte") > min(items.index("Alpha"), items.index("Beta")):
        raise StepFailed("the fields stand before their kind: %r" % items)


def click_selects_and_activates(s):
    # "Alpha" lies on the first layer, the second one is active.
    click(node(s, "Alpha"))

    def selected():
        if not node(s, "Alpha").getState().contains(desktop.pyatspi.STATE_SELECTED):
            raise StepFailed("the clicked field's node is not selected")
        if node(s, "Beta").getState().contains(desktop.pyatspi.STATE_SELECTED):
            raise StepFailed("the other field stays selected")
    desktop.until_holds(selected, "the clicked field's node selected")
    page(s, "Ebenen")
    _, active = layer_rows(s)
    if active != s.layers[0]:
        raise StepFailed("the active layer is %r, not the field's layer %r" % (active, s.layers[0]))


def text_ink(s, caption):
    """The pixels of a node's caption that stand out from the row, from a screenshot (the kind's picture left of
    the caption is cut off)."""
    x, y, w, h = extents(node(s, caption))
    return desktop.Picture(desktop.screenshot("node-" + caption)).ink((x + 22, y, w - 22, h), inset=1)


def other_layer_is_grey(s):
    # The first layer is active: "Beta" lies on the other one and is drawn in grey, "Texte" in black.
    page(s, "Objektübersicht")

    def painted():
        grey, black = text_ink(s, "Beta"), text_ink(s, "Texte")
        if not grey or not black:
            raise StepFailed("no caption found in the screenshot")
        darkest = lambda ink: min(max(c) for _, _, c in ink)
        if not 100 <= darkest(grey) <= 150:
            raise StepFailed("the other layer's field is not grey: darkest %d" % darkest(grey))
        if darkest(black) > 80:
            raise StepFailed("the kind's caption is not black: darkest %d" % darkest(black))
    desktop.until_holds(painted, "the tree painted")


def ctrl_click_on_another_layer(s):
    # "Alpha" is selected on the active layer; Ctrl+click on "Beta" of the other layer changes nothing.
    selected = lambda c: node(s, c).getState().contains(desktop.pyatspi.STATE_SELECTED)
    if not selected("Alpha"):
        raise StepFailed("the field clicked before is no longer selected")
    x, y = desktop.centre(node(s, "Beta"))
    desktop.xdo("keydown", "ctrl")
    try:
        desktop.click_at(x, y)
    finally:
        desktop.xdo("keyup", "ctrl")
    # Nothing is to happen: the program has its time to do it wrong.
    desktop.pause(0.5)
    if selected("Beta") or not selected("Alpha"):
        raise StepFailed("Ctrl+click on another layer's field changed the selection")
    page(s, "Ebenen")
    _, active = layer_rows(s)
    if active != s.layers[0]:
        raise StepFailed("Ctrl+click made %r the active layer" % active)


def double_click_opens_the_dialog(s):
    page(s, "Objektübersicht")
    click(node(s, "Beta"), double=True)
    d = window(s.program, TEXT_DIALOG)
    texts = " ".join(desktop.text_of(t) for t in find_all(d, ["text", "paragraph", "document text"]))
    if "Beta" not in texts:
        raise StepFailed("the dialog shows %r, not the field's text" % texts)
    click(find(d, BUTTON, re.compile("^Verwerfen und")))
    answer_questions(s, ["Ja"], wait=1.0)
    gone(s.program, TEXT_DIALOG)
    page(s, "Ebenen")
    _, active = layer_rows(s)
    if active != s.layers[1]:
        raise StepFailed("the double click left %r active, not %r" % (active, s.layers[1]))


def layer_list_items(s):
    """The captions of the fields in the layer rows' lists (the page "Ebenen" is the one shown)."""
    return [desktop.name(i) for i in find_all(main_window(s), "list item")]


def changed_text_names_the_field(s):
    # "Beta" becomes "Gamma" in its dialog: the layer's list names it by its new text at once, as the tree does.
    page(s, "Objektübersicht")
    click(node(s, "Beta"), double=True)
    d = window(s.program, TEXT_DIALOG)
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    key("ctrl+a")
    type_text("Gamma")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, TEXT_DIALOG)
    node(s, "Gamma")
    page(s, "Ebenen")
    items = wait_until(lambda: (lambda i: i if "Gamma" in i else None)(layer_list_items(s)),
                       "the layer's list to name the field by its new text", timeout=3)
    if "Beta" in items or not {"Alpha", "Gamma"} <= set(items):
        raise StepFailed("the layers' lists show %r" % items)


def new_layer_and_undo(s):
    page(s, "Ebenen")
    before, active = layer_rows(s)
    click(layer_button(s, "Neue Ebene hinzufügen"))
    after = wait_until(lambda: (lambda r: r if len(r[0]) == len(before) + 1 else None)(layer_rows(s)), "a new layer")
    added = [n for n in after[0] if n not in before]
    if len(added) != 1 or after[1] != added[0]:
        raise StepFailed("the layers are %r, active %r" % after)
    main_window(s)
    key("ctrl+z")
    undone = wait_until(lambda: (lambda r: r if len(r[0]) == len(before) else None)(layer_rows(s)), "the undo")
    if undone != (before, active):
        raise StepFailed("after undo the layers are %r, active %r; before %r, active %r" % (*undone, before, active))


def rename_to_another_name(s):
    page(s, "Ebenen")
    _, active = layer_rows(s)
    other = [n for n in s.layers if n != active][0]
    click(layer_button(s, "Name der Ebene ändern"))
    d = window(s.program, "Ebenenname ändern")
    key("ctrl+a")
    type_text(other)
    key("Return")
    a = window(s.program, "Doppelter Name!")
    click(find(a, BUTTON, "OK"))
    # Asked again; Cancel leaves the name alone.
    d = window(s.program, "Ebenenname ändern")
    click(find(d, BUTTON, re.compile("^Abbrechen")))
    gone(s.program, "Ebenenname ändern")
    names, now = layer_rows(s)
    if now != active or names.count(other) != 1:
        raise StepFailed("after Cancel the layers are %r, active %r" % (names, now))


def guide_line_dialog(s):
    desktop.menu(s.program, "Werkzeuge", "Führungslinien bearbeiten")
    d = window(s.program, "Führungslinien bearbeiten:")
    find(d, BUTTON, "Neue Linie")
    click(find(d, BUTTON, "Verwerfen"))
    gone(s.program, "Führungslinien bearbeiten:")


def body(s):
    s.step("start", start)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("text fields on two layers", fields_on_two_layers)
    s.step("the tree shows them under their kind", tree_shows_the_kind)
    s.step("a click selects a field and activates its layer", click_selects_and_activates)
    s.step("fields off the active layer are grey", other_layer_is_grey)
    s.step("Ctrl+click on another layer's field changes nothing", ctrl_click_on_another_layer)
    s.step("a double click opens its dialog", double_click_opens_the_dialog)
    s.step("a changed text names its field in the layers' lists at once", changed_text_names_the_field)
    s.step("a new layer, gone again with undo", new_layer_and_undo)
    s.step("renaming to another layer's name is refused", rename_to_another_name)
    s.step("the guide-line dialog opens from its command", guide_line_dialog)


Scenario().run(body)
