"""Deleting a card: asked first, then the card goes with its notes."""

from e2e import CARDS_WITH_NOTES, Scenario, grid_column


class DeleteCard(Scenario):
    def test_a_card_picked_in_the_list_is_deleted_with_its_notes_once_confirmed(self):
        self.seed(CARDS_WITH_NOTES)
        app, main = self.start_logged_in()
        grid = main.find("table", "名片列表")

        self.delete_card(app, main, 1, "李四", "No")
        self.assertEqual(grid_column(grid, 0), ["张三", "李四", "王五"])

        self.delete_card(app, main, 1, "李四")
        self.assertEventually(lambda: grid_column(grid, 0), ["张三", "王五"], "the list without 李四")
        self.assertEqual(app.query("select ID from NameCard order by ID"), [(1,), (3,)])
        self.assertEqual(app.query("select Card_ID, Note_Txt from NoteCard order by Card_ID"),
                         [(1, "one"), (3, "three")])
