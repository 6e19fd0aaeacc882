// The controls of the card view and their places; the handlers are in CardViewPage.cpp.
#include "CardViewPage.h"

#include "AppFonts.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DBText.h"
#include "LocaleText.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace zanvoro {
namespace {

// The card picture's size in pixels. The frame around it is two pixels larger, and every elide
// width below is measured against kCardWidth.
constexpr int kCardWidth = 300;
constexpr int kCardHeight = 172;
// The title stands here beside a short name, and further right beside a long one.
constexpr int kTitleLeft = 150;
// The gap kept between the right edge of the drawn name and the title when a long name pushes the
// title past kTitleLeft.
constexpr int kTitleGap = 12;

// Wide enough for a note's whole date and time as the system writes them, at their widest (two-digit
// month, day and hour).
int noteDateWidth(const QWidget& grid) {
    // The sample is formatted through LocaleText, so the measured width follows the system's own
    // date format rather than a fixed pattern.
    const QString widest = LocaleText::dateTime(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)));
    // The style's focus-frame margin plus one pixel is taken as the cell's text padding on each
    // side. It is asked of the grid itself, so a style set on that widget is honoured.
    const int textMargin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    // Example: a 120-pixel text with a margin of 3 gives 120 + 2 × 3 + 6 = 132 pixels.
    return grid.fontMetrics().horizontalAdvance(widest) + 2 * textMargin + 6;
}

// Draws a 14-pixel envelope on a transparent background: an outlined rectangle with a V-shaped
// flap running from its top corners to its middle.
QIcon envelopeIcon() {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 1.2));
    painter.setBrush(QColor(0xf4, 0xf4, 0xff));
    painter.drawRect(QRectF(1.5, 3.5, 11, 8));
    painter.drawPolyline(QPolygonF{QPointF(1.5, 3.5), QPointF(7, 8), QPointF(12.5, 3.5)});
    return QIcon(pixmap);
}

// Draws a 14-pixel globe: an outer circle, a narrower ellipse inside it as a meridian, and a
// horizontal line across the middle.
QIcon globeIcon() {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x60, 0x40), 1.2));
    painter.setBrush(QColor(0xe0, 0xf4, 0xe8));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    painter.drawEllipse(QRectF(4.5, 1.5, 5, 11));
    painter.drawLine(QPointF(1.5, 7), QPointF(12.5, 7));
    return QIcon(pixmap);
}

// Creates a DBText child of the card at an absolute position. Its colour is set through the
// palette's WindowText role. The card has no layout, so the position given here is where the text
// stays.
DBText* cardText(QWidget* card, const QFont& font, const QColor& colour, int x, int y) {
    auto* text = new DBText(card);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, colour);
    text->setPalette(palette);
    text->move(x, y);
    return text;
}

// A fixed caption on the card. The translucent background lets the card picture show behind the
// text. Nothing refers to it later, so it is not returned.
void cardLabel(QWidget* card, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, card);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(x, y);
}

// Every push button of the page gets this one fixed 75×24 size, so its caption must fit that
// width.
QPushButton* button(const QString& caption, QWidget* parent) {
    auto* result = new QPushButton(caption, parent);
    result->setFixedSize(75, 24);
    return result;
}

} // namespace

// Row 0 holds the card and the basic-information box side by side. Rows 1 and 2 hold the
// other-information box and the button row, each spanning both columns. Only row 1 stretches, so
// extra height goes to the memo and the notes.
void CardViewPage::buildPage() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(buildCard(), 0, 0);
    layout->addWidget(buildInfo(), 0, 1);
    layout->addWidget(buildOther(), 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes the four buttons against the right edge.
    buttons->addStretch(1);
    btnQrCode = button(QStringLiteral("二维码"), this);
    btnQrCode->setObjectName(QStringLiteral("btnQrCode"));
    RzBtnCardEdit = button(QStringLiteral("编辑名片"), this);
    RzBtnCardEdit->setObjectName(QStringLiteral("RzBtnCardEdit"));
    RzBtnCardSave = button(QStringLiteral("保存修改"), this);
    RzBtnCardSave->setObjectName(QStringLiteral("RzBtnCardSave"));
    RzBtnCardCancel = button(QStringLiteral("取  消"), this);
    RzBtnCardCancel->setObjectName(QStringLiteral("RzBtnCardCancel"));
    for (QPushButton* b : {btnQrCode, RzBtnCardEdit, RzBtnCardSave, RzBtnCardCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
}

// The card is a sunken frame holding a scaled picture. On the picture sit the name, the title, the
// company, a rule and four rows of contact fields, each at a fixed pixel position and bound to a
// field of m_cardList.
QWidget* CardViewPage::buildCard() {
    grpCard = new QGroupBox(QStringLiteral("名片显示"), this);
    grpCard->setObjectName(QStringLiteral("grpCard"));
    auto* layout = new QVBoxLayout(grpCard);
    layout->setContentsMargins(6, 4, 6, 6);
    auto* frame = new QFrame(grpCard);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // The frame is two pixels larger in each direction, leaving room for its one-pixel line around
    // the picture placed at (1, 1).
    frame->setFixedSize(kCardWidth + 2, kCardHeight + 2);
    layout->addWidget(frame);

    cardPicture = new QLabel(frame);
    cardPicture->setObjectName(QStringLiteral("cardPicture"));
    cardPicture->setGeometry(1, 1, kCardWidth, kCardHeight);
    cardPicture->setPixmap(QPixmap(QStringLiteral(":/pictures/card.jpg")));
    // Any picture file is scaled to exactly the 300×172 area the text positions are laid out for.
    cardPicture->setScaledContents(true);
    // The texts are children of the picture label itself, so they are drawn over the picture and
    // move with it.
    QWidget* card = cardPicture;

    const QColor navy(0, 0, 128);
    const QColor blue(0, 0, 255);
    dbtxtName = cardText(card, AppFonts::li(24, true), navy, 14, 8);
    dbtxtName->setObjectName(QStringLiteral("dbtxtName"));
    // The title and the company use the page's own text colour, not navy or blue. The title's x
    // here is only a starting point; placeTitle replaces it.
    dbtxtPost = cardText(card, AppFonts::song(13), palette().color(QPalette::WindowText), kTitleLeft, 22);
    dbtxtPost->setObjectName(QStringLiteral("dbtxtPost"));
    dbtxtCompany = cardText(card, AppFonts::song(16, true), palette().color(QPalette::WindowText), 14, 46);
    dbtxtCompany->setObjectName(QStringLiteral("dbtxtCompany"));
    auto* rule = new QFrame(card);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // A rule 280 pixels long, with a 10-pixel margin on each side, separates the header from the
    // contact rows.
    rule->setGeometry(10, 70, kCardWidth - 20, 2);

    const QFont value = AppFonts::song(13);
    // There are two label columns, at x 12 and x 158, and each value starts 40 pixels after its
    // label. For example, the mobile value starts at 158 + 40 = 198.
    constexpr int left = 12;
    constexpr int right = 158;
    constexpr int valueOffset = 40;
    // The four contact rows are 21 pixels apart.
    const int rows[] = {80, 101, 122, 143};
    cardLabel(card, QStringLiteral("地址："), left, rows[0]);
    dbtxtAddress = cardText(card, value, blue, left + valueOffset, rows[0]);
    dbtxtAddress->setObjectName(QStringLiteral("dbtxtAddress"));
    cardLabel(card, QStringLiteral("电话："), left, rows[1]);
    dbtxtTelephone = cardText(card, value, blue, left + valueOffset, rows[1]);
    dbtxtTelephone->setObjectName(QStringLiteral("dbtxtTelephone"));
    cardLabel(card, QStringLiteral("手机："), right, rows[1]);
    dbtxtMobile = cardText(card, value, blue, right + valueOffset, rows[1]);
    dbtxtMobile->setObjectName(QStringLiteral("dbtxtMobile"));
    cardLabel(card, QStringLiteral("Email："), left, rows[2]);
    // The Email caption is wider than the others, so its value starts 6 pixels further right, at
    // 12 + 40 + 6 = 58.
    dbtxtEmail = cardText(card, value, blue, left + valueOffset + 6, rows[2]);
    dbtxtEmail->setObjectName(QStringLiteral("dbtxtEmail"));
    cardLabel(card, QStringLiteral("传真："), right, rows[2]);
    dbtxtFax = cardText(card, value, blue, right + valueOffset, rows[2]);
    dbtxtFax->setObjectName(QStringLiteral("dbtxtFax"));
    cardLabel(card, QStringLiteral("网址："), left, rows[3]);
    dbtxtHttp = cardText(card, value, blue, left + valueOffset, rows[3]);
    dbtxtHttp->setObjectName(QStringLiteral("dbtxtHttp"));
    cardLabel(card, QStringLiteral("邮编："), right, rows[3]);
    dbtxtZip = cardText(card, value, blue, right + valueOffset, rows[3]);
    dbtxtZip->setObjectName(QStringLiteral("dbtxtZip"));

    // Each text is paired with the m_cardList column it shows. The names must match the columns as
    // written.
    const std::pair<DBText*, const char*> bindings[] = {
        {dbtxtName, "Name"},           {dbtxtPost, "Post"},
        {dbtxtCompany, "Company"},     {dbtxtAddress, "Address"},
        {dbtxtTelephone, "Telephone"}, {dbtxtMobile, "Mobile"},
        {dbtxtEmail, "Email"},         {dbtxtFax, "Fax"},
        {dbtxtHttp, "Http"},           {dbtxtZip, "Zip"}};
    for (const auto& [text, field] : bindings)
        text->bind(m_cardList, QString::fromLatin1(field));
    // A long value on the left half is cut at the label of the right half, the others at the card's
    // edge; the title follows the name as drawn.
    for (DBText* text : {dbtxtTelephone, dbtxtEmail, dbtxtHttp})
        text->setElideWidth(right - text->x() - 6);
    // Example: the zip text at x 198 gets 300 − 198 − 6 = 96 pixels, and the telephone text at x
    // 52 got 158 − 52 − 6 = 100 in the loop above.
    for (DBText* text : {dbtxtName, dbtxtCompany, dbtxtAddress, dbtxtMobile, dbtxtFax, dbtxtZip})
        text->setElideWidth(kCardWidth - text->x() - 6);
    // The name's drawn width decides where the title may start, so the title is placed again each
    // time the name shows a new value.
    connect(dbtxtName, &DBText::textShown, this, &CardViewPage::placeTitle);
    // Placed once now as well, before any value has been shown.
    placeTitle();
    return grpCard;
}

// The title goes to kTitleLeft or to 12 pixels after the name's right edge, whichever is further
// right. Its elide width shrinks to what is left of the card. Example: a name ending at x 200 puts
// the title at 212 with 300 − 212 − 6 = 82 pixels. A name ending at x 100 leaves it at 150 with
// 144 pixels.
void CardViewPage::placeTitle() {
    const int x = std::max(dbtxtName->geometry().right() + kTitleGap, kTitleLeft);
    dbtxtPost->move(x, dbtxtPost->y());
    // The max with 1 keeps the width positive when a very long name pushes x to 294 or beyond.
    dbtxtPost->setElideWidth(std::max(kCardWidth - x - 6, 1));
}

// Nine DBEdit boxes are bound to the same fields the card shows. Each has a buddy label, and they
// sit in a five-column grid.
QWidget* CardViewPage::buildInfo() {
    grpInfo = new QGroupBox(QStringLiteral("基本信息"), this);
    grpInfo->setObjectName(QStringLiteral("grpInfo"));
    auto* grid = new QGridLayout(grpInfo);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const char* const fields[] = {"Name", "Post",  "Company", "Telephone", "Mobile",
                                  "Fax",  "Email", "Http",    "Address"};
    // Pointers to the members, so the loop can create each box and store it in its member. The
    // order matches fields[] index for index.
    DBEdit** targets[] = {&dbedt1, &dbedt2, &dbedt3, &dbedt4, &dbedt5, &dbedt6, &dbedt7, &dbedt8, &dbedt9};
    // The count 9 is the length of both fields[] and targets[].
    for (int i = 0; i < 9; ++i) {
        *targets[i] = new DBEdit(grpInfo);
        (*targets[i])->setObjectName(QStringLiteral("dbedt%1").arg(i + 1));
        (*targets[i])->setFixedHeight(20);
        (*targets[i])->bind(m_cardList, QString::fromLatin1(fields[i]));
    }
    // Each box is named by its label, for the accessibility tools.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* result = new QLabel(text, grpInfo);
        result->setBuddy(buddy);
        return result;
    };
    grid->addWidget(label(QStringLiteral("姓名："), dbedt1), 0, 0);
    grid->addWidget(dbedt1, 0, 1);
    grid->addWidget(label(QStringLiteral("职称："), dbedt2), 0, 2);
    // The title box spans columns 3 and 4, so the first row ends at the same edge as the rows
    // below it.
    grid->addWidget(dbedt2, 0, 3, 1, 2);
    const std::pair<const char*, DBEdit*> lines[] = {
        {"公司：", dbedt3},  {"电话：", dbedt4}, {"手机：", dbedt5}, {"传真：", dbedt6},
        {"E-mail:", dbedt7}, {"主页：", dbedt8}, {"地址：", dbedt9}};
    // Rows 1 to 7 follow the name row. The email and homepage boxes land on rows 5 and 6, where
    // btn1 and btn2 are placed in column 4.
    int row = 1;
    for (const auto& [caption, box] : lines) {
        grid->addWidget(label(QString::fromUtf8(caption), box), row, 0);
        // These two boxes span three columns instead of four, leaving column 4 free for their tool
        // button.
        const bool withButton = box == dbedt7 || box == dbedt8;
        grid->addWidget(box, row, 1, 1, withButton ? 3 : 4);
        ++row;
    }
    btn1 = new QToolButton(grpInfo);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setIcon(envelopeIcon());
    btn1->setToolTip(QStringLiteral("点击发送邮件"));
    btn2 = new QToolButton(grpInfo);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setIcon(globeIcon());
    btn2->setToolTip(QStringLiteral("点击浏览主页"));
    for (QToolButton* b : {btn1, btn2}) {
        b->setFixedSize(22, 20);
        // NoFocus keeps the tool buttons out of the tab chain, so Tab moves through the boxes
        // only.
        b->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(btn1, 5, 4);
    grid->addWidget(btn2, 6, 4);
    // The boxes are chained in grid order from top to bottom. The test i + 1 < 9 stops at the last
    // pair, dbedt8 to dbedt9.
    for (int i = 0; i + 1 < 9; ++i)
        setTabOrder(*targets[i], *targets[i + 1]);
    return grpInfo;
}

// The memo sits on the left with 2 parts of the width. The notes group sits on the right with 3
// parts, holding a grid bound to tblNote and three note buttons.
QWidget* CardViewPage::buildOther() {
    auto* other = new QGroupBox(QStringLiteral("其他信息"), this);
    auto* layout = new QHBoxLayout(other);
    layout->setContentsMargins(6, 0, 6, 2);
    auto* memoColumn = new QVBoxLayout;
    auto* memoLabel = new QLabel(QStringLiteral("名片备注："), other);
    memoColumn->addWidget(memoLabel);
    dbmmo1 = new DBMemo(other);
    dbmmo1->setObjectName(QStringLiteral("dbmmo1"));
    memoLabel->setBuddy(dbmmo1);
    dbmmo1->bind(m_cardList, QStringLiteral("CardMemo"));
    // Stretch factor 1 lets the memo take all spare height below its caption.
    memoColumn->addWidget(dbmmo1, 1);
    layout->addLayout(memoColumn, 2);

    auto* notes = new QGroupBox(QStringLiteral("相关记事"), other);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(4, 0, 4, 2);
    notesLayout->setSpacing(2);
    DBGridNote = new DBGrid(notes);
    DBGridNote->setObjectName(QStringLiteral("DBGridNote"));
    // The date width depends on the grid's own font and style. It is therefore measured after the
    // grid exists and before the columns are bound.
    const int dateWidth = noteDateWidth(*DBGridNote);
    DBGridNote->bind(tblNote, {{QStringLiteral("Note_date"), QStringLiteral("日期"), dateWidth},
                               {QStringLiteral("Note_Txt"), QStringLiteral("记事"), 250}});
    // The note text column takes any width beyond its 250 pixels.
    DBGridNote->horizontalHeader()->setStretchLastSection(true);
    DBGridNote->setAccessibleName(QStringLiteral("相关记事"));
    // Room for both columns side by side, never scrolled sideways out of sight of the date.
    DBGridNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum adds the row header, both columns, the frame on both sides and a vertical scroll
    // bar. With the horizontal bar switched off, both columns still stay fully visible when the
    // vertical bar appears.
    DBGridNote->setMinimumWidth(DBGridNote->verticalHeader()->width() + dateWidth + 250 +
                                2 * DBGridNote->frameWidth() +
                                DBGridNote->verticalScrollBar()->sizeHint().width());
    notesLayout->addWidget(DBGridNote, 1);
    auto* buttons = new QHBoxLayout;
    RzBtnNoteNew = button(QStringLiteral("新增记事"), notes);
    RzBtnNoteNew->setObjectName(QStringLiteral("RzBtnNoteNew"));
    RzBtnNoteEdit = button(QStringLiteral("编辑记事"), notes);
    RzBtnNoteEdit->setObjectName(QStringLiteral("RzBtnNoteEdit"));
    RzBtnNoteDel = button(QStringLiteral("删除记事"), notes);
    RzBtnNoteDel->setObjectName(QStringLiteral("RzBtnNoteDel"));
    for (QPushButton* b : {RzBtnNoteNew, RzBtnNoteEdit, RzBtnNoteDel})
        buttons->addWidget(b);
    notesLayout->addLayout(buttons);
    layout->addWidget(notes, 3);
    return other;
}

} // namespace zanvoro
