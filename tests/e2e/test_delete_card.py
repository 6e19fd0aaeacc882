"""Deleting a card: asked first, then the card goes with its notes."""

from e2e import Scenario, grid_column

CARDS_AND_NOTES = """
    insert into NameCard (ID, Name, Company) values (1, '张三', 'ACME'), (2, '李四', '星河贸易'),
        (3, '王五', 'Bolt');
    insert into NoteCard (Card_ID, Note_date, Note_Txt) values
        (1, '2026-01-05 00:00:00', 'one'), (2, '2026-01-05 00:00:00', '第一次见面'),
        (2, '2026-02-01 00:00:00', '再电话联系'), (3, '2026-02-01 00:00:00', 'three');
"""


class DeleteCard(Scenario):
    def test_a_card_picked_in_the_list_is_deleted_with_its_notes_once_confirmed(self):
        self.seed(CARDS_AND_NOTES)
        app, main = self.start_logged_in()
        grid = main.find("table", "名片列表")

        self.delete_card(app, main, 1, "李四", "No")
        self.assertEqual(grid_column(grid, 0), ["张三", "李四", "王五"])

        self.delete_card(app, main, 1, "李四")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "王五"], "the list without 李四")
        self.assertEqual(app.query("select ID from NameCard order by ID"), [(1,), (3,)])
        self.assertEqual(app.query("select Card_ID, Note_Txt from NoteCard order by Card_ID"),
                         [(1, "one"), (3, "three")])
