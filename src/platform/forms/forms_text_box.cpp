#include "platform/forms/forms_text_box.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {
int firstDifference(const QString& a, const QString& b)
{
    const auto ends = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<int>(ends.first - a.begin());
}
}

// QLineEdit::setText repaints the whole box. With updates blocked for the
// moment of the change, the box takes the text and its layout as ever, and
// only what can have changed is marked to be repainted. The cursor, after
// the text as setText leaves it, tells where the text ends without laying it
// out again: at the same place before and after, the text is as wide.
void FormsTextBox::showText(const QString& text)
{
    const QString shown = this->text();
    if (text == shown)
        return;
    if (!isVisible() || !updatesEnabled()) {
        setText(text);
        return;
    }
    const bool mayStay = staysInPlace(shown);
    const int endBefore = cursorRect().x();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const bool inPlace = mayStay && !text.isEmpty() && cursorRect().x() == endBefore;
    update(inPlace ? changedCharacters(shown, text) : contentsArea());
}

// Qt's line edit places its text at each paint from the text's width, the
// cursor's place and where the last paint put it, so a text may move between
// two paints of the same text; the cursor's rectangle follows that place.
void FormsTextBox::paintEvent(QPaintEvent* event)
{
    const int cursorBefore = cursorRect().x();
    QLineEdit::paintEvent(event);
    placeSettled_ = cursorRect().x() == cursorBefore;
}

// Where the text is drawn: the frame around it does not depend on it.
QRect FormsTextBox::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
}

// Where the last paint did not move the text, the next one places a text as
// wide at the same place. A selection, which the change takes away, may lie
// anywhere.
bool FormsTextBox::staysInPlace(const QString& shown) const
{
    return placeSettled_ && !shown.isEmpty() && cursorPosition() == shown.size() && !hasSelectedText()
        && echoMode() == Normal && inputMask().isEmpty();
}

// From the first changed character to the end of the text, which is where
// it was: the changed characters' advances back from the cursor after them,
// widened by how far their glyphs reach beyond their advances and a pixel for
// smoothing. Measured a character at a time, as laying the text out again
// costs more than its repaint.
QRect FormsTextBox::changedCharacters(const QString& from, const QString& to) const
{
    const QFontMetricsF metrics(font(), this);
    const int first = firstDifference(from, to);
    qreal changedWidth = 0, leftReach = 0, rightReach = 0;
    for (qsizetype i = first; i < to.size(); ++i)
        changedWidth += metrics.horizontalAdvance(to.at(i));
    for (const QString* text : {&from, &to})
        for (qsizetype i = first; i < text->size(); ++i) {
            leftReach = std::min(leftReach, metrics.leftBearing(text->at(i)));
            rightReach = std::min(rightReach, metrics.rightBearing(text->at(i)));
        }
    const QRect cursor = cursorRect();
    const qreal textEnd = (cursor.left() + cursor.right() + 1) / 2.0;
    const int left = static_cast<int>(std::floor(textEnd - changedWidth + leftReach)) - 1;
    const int right = static_cast<int>(std::ceil(textEnd - rightReach)) + 1;
    const QRect contents = contentsArea();
    return QRect(QPoint(left, contents.top()), QPoint(right, contents.bottom())) & contents;
}
