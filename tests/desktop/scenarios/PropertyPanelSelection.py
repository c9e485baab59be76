"""The property panel and the selection: two fields and none show the panel's empty texts, a new field taken
back by undo or deleted leaves the panel and "Aktuelles Objekt", and a collapsed panel ignores selections and shows the
current field when it is expanded again."""
from desktop import Scenario, new_layout, start
import PropertyPanel as panel


def body(s):
    s.step("start", start)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a text field: its dialog folds the panel away, closing it brings the panel back", panel.first_field)
    s.step("two fields and none show their empty texts", panel.selections)
    s.step("an undone new field leaves the panel", panel.undone_field)
    s.step("a deleted field leaves the panel and the status line", panel.deleted_field)
    s.step("a collapsed panel ignores selections and shows the current field on expanding", panel.collapsed_panel)


Scenario().run(body)
